// The task pane's layout pass: header, body and link rectangles and the scroll bar.
#include "controls/taskpane/zuZudozodiDid.h"

#include "controls/taskpane/PaneDc.h"
#include "platform/vb/DoEvents.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <limits>

namespace pixmoor {

// Turns the pane's size, scroll offset and contents into rectangles, and decides whether the
// scroll bar is needed. CalculateLayout carries a running y down through the special group, the
// normal groups and the details group, storing the header, link and body measures that painting
// reads later. Text heights depend on m_bold and m_underline as they stand, so callers set those
// flags before measuring. When the bar appears, disappears or its value moves, the layout runs
// again, because the inner width or the starting y has changed.
qint32 zuZudozodiDid::MeasureTextHeight(qint32 Left, qint32 Right, const QString& Text) {
    QFont f = font();
    f.setBold(m_bold);
    f.setUnderline(m_underline);
    return measureTextFlags(f, QRect(Left, 0, Right - Left, height()), Text, DT_WORDBREAK);
}

// Rect.Bottom is overwritten with the measured height, so the caller only has to supply the top
// and the two sides.
qint32 zuZudozodiDid::DrawWrappedText(RECT& Rect, const QString& Text) {
    Rect.Bottom = Rect.Top + MeasureTextHeight(Rect.Left, Rect.Right, Text);
    {
        Dc dc(this);
        QPainter& p = painter();
        applyDcFont(p);
        drawTextFlags(p, Rect.toQRect(), Text, DT_WORDBREAK);
    }
    invalidate(Rect.toQRect());
    return 0;
}

// Works from the link rectangles of the last layout pass, so CalculateLayout has to run first. An
// unknown group counts as a bare 24-pixel header.
qint32 zuZudozodiDid::MeasureItemsHeight(qint16 GroupIndex) {
    const tGroup* g = itemGroup(GroupIndex);
    if (!g)
        return 24;
    qint32 h = 24;
    for (const tItem& item : g->Items)
        h += 8 + MeasureTextHeight(item.rcLink.Left + 20,
                                   qMin(m_lInnerWidth - 12, item.rcLink.Right), item.sCaption);
    return h;
}

void zuZudozodiDid::layoutItems(tGroup& g, qint32& y, qint32 W) {
    QFont regular = font();
    regular.setBold(false);
    const QFontMetrics fm(regular);
    for (tItem& item : g.Items) {
        item.rcLink.Left = 20;
        item.rcLink.Top = y;
        const qint32 w = fm.horizontalAdvance(item.sCaption);
        // The link is as wide as its caption but stops at W - 16. With W = 200, a 100-pixel
        // caption ends at 141, and a 300-pixel one is cut to 40 + 144 = 184 and wraps.
        item.rcLink.Right = 40 + (w + 1 < W - 56 ? w + 1 : W - 56);
        item.rcLink.Bottom = y + MeasureTextHeight(40, W - 16, item.sCaption);
        y = item.rcLink.Bottom + 8;
    }
}

void zuZudozodiDid::placeScrollBar(int clientW, int clientH) {
    m_ScrollBar->setSingleStep(4);
    m_ScrollBar->setPageStep(clientH);
    const int barW = m_ScrollBar->sizeHint().width();
    m_ScrollBar->setGeometry(clientW - barW, 0, barW, clientH);
}

void zuZudozodiDid::CalculateLayout() {
    const int clientW = width();
    const int clientH = height();
    // Starting above zero by the scroll offset shifts every rectangle at once, so painting needs
    // no scroll arithmetic of its own.
    qint32 y = -m_iScrollOffset;
    m_bold = false;
    const qint32 W = clientW - (m_ScrollBar->isHidden() ? 0 : m_ScrollBar->width());
    m_lInnerWidth = W;

    if (m_bSpecialVisible) {
        tGroup& g = m_SpecialGroup;
        y += 16;
        g.rcHeader = {8, y, W - 8, y + 24};
        y += 24;
        const qint32 bodyTop = y;
        if (g.bExpanded) {
            y += 10;
            layoutItems(g, y, W);
            // With the header bottom at 40 and one 13-pixel link, the link spans 50 to 63, y
            // becomes 71 and the body height is 71 - 40 + 8 = 39.
            g.lBodyHeight = y - bodyTop + 8;
            y += 6;
        }
        y += 6;
    }

    for (tGroup& g : m_Groups) {
        y += 10;
        g.rcHeader = {8, y, W - 8, y + 24};
        y += 24;
        const qint32 bodyTop = y;
        if (g.bExpanded && g.pChild) {
            const qint32 h = g.pChild->height();
            y += h;
            g.lBodyHeight = h;
            y -= 10;
        } else if (g.bExpanded) {
            y += 10;
            layoutItems(g, y, W);
            g.lBodyHeight = y - bodyTop + 12;
            y += 6;
        }
        y += 12;
    }

    if (m_bDetailsVisible) {
        tGroup& g = m_DetailsGroup;
        y += 8;
        g.rcHeader = {8, y, W - 8, y + 24};
        y += 24;
        const qint32 bodyTop = y;
        if (g.bExpanded) {
            // The picture is a square of clientW - 128, the full width without deducting the
            // scroll bar, as in drawDetailsContent.
            if (m_imgDetails)
                y += 12 + (clientW - 128);
            // The title is drawn bold, so it must be measured bold; the flag is cleared again
            // before the description is measured.
            m_bold = true;
            const qint32 t1 = MeasureTextHeight(20, clientW - 32, m_sDetailsTitle);
            m_bold = false;
            const qint32 d = MeasureTextHeight(20, clientW - 32, m_sDetailsText);
            g.lBodyHeight = t1 + d + 24;
            m_bold = true;
            const qint32 t2 = MeasureTextHeight(20, W - 24, m_sDetailsTitle);
            m_rcDetailsText = {20, y + t2 + 12, W - 24, y + 20 + g.lBodyHeight};
            m_bold = false;
            y = m_rcDetailsText.Bottom;
            if (m_imgDetails)
                g.lBodyHeight = y - bodyTop - 12;
        }
    }

    // The content height minus the visible height.
    const qint32 overflow = y - clientH + m_iScrollOffset;
    auto resetScroll = [this] {
        m_iScrollOffset = 0;
        const QSignalBlocker block(m_ScrollBar);
        m_ScrollBar->setValue(0);
    };
    if (overflow == 0) {
        placeScrollBar(clientW, clientH);
        m_ScrollBar->setMaximum(1);
        if (!m_ScrollBar->isHidden()) {
            m_ScrollBar->hide();
            resetScroll();
            CalculateLayout();
        }
        resetScroll();
    } else if (overflow < 0) {
        if (!m_ScrollBar->isHidden()) {
            m_ScrollBar->hide();
            resetScroll();
            CalculateLayout();
        }
    } else {
        if (overflow > std::numeric_limits<qint16>::max()) {
            // The scroll bar's 16-bit range cannot hold it.
            DebugMessage(QStringLiteral("Couldn't Set ScrollBar Properties"));
            return;
        }
        placeScrollBar(clientW, clientH);
        {
            // Lowering the maximum can clamp the value. Signals stay blocked so that the
            // comparison below handles the change. With offset 300 and a new maximum of 200, the
            // value drops to 200 and the layout is repeated from there.
            const QSignalBlocker block(m_ScrollBar);
            m_ScrollBar->setMaximum(overflow);
        }
        if (m_ScrollBar->value() != m_iScrollOffset) {
            // A shorter range moved the thumb: follow it and lay out again.
            m_iScrollOffset = qint16(m_ScrollBar->value());
            CalculateLayout();
            return;
        }
        if (m_ScrollBar->isHidden()) {
            if (isHidden())
                return;
            // The visible bar narrows W, so captions may wrap differently and the rectangles must
            // be computed again.
            m_ScrollBar->show();
            vb::DoEvents();
            if (m_bUpdatesEnabled)
                CalculateLayout();
        }
    }
}

}  // namespace pixmoor
