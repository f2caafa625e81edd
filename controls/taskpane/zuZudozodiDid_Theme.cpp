// The task pane's drawing primitives: visual-style lookup and part painter, colour routines,
// the hand pointer, the cursor test and the two reporters.
#include "controls/taskpane/zuZudozodiDid.h"

#include "controls/taskpane/PaneDc.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/vb/MsgBox.h"

#include <QCursor>
#include <QLinearGradient>
#include <QLoggingCategory>

#include <cmath>
#include <optional>

namespace pixmoor {

namespace {
// The threshold is warning, so the debug lines from DebugMessage stay silent until a logging rule
// enables this category.
Q_LOGGING_CATEGORY(lcTaskPane, "pixmoor.controls.taskpane", QtWarningMsg)
}

// Stores the scheme name that DrawThemePart tests later: "Classic" when the provider offers no
// ExplorerBar class, otherwise the provider's own name. It is a stored copy, so it has to be read
// again after the provider changes.
void zuZudozodiDid::ReadThemeScheme() {
    ThemeProvider& theme = ThemeProvider::current();
    if (!theme.OpenThemeData(QStringLiteral("ExplorerBar"))) {
        m_sColorScheme = QStringLiteral("Classic");
        return;
    }
    QString file, colour;
    theme.GetCurrentThemeName(&file, &colour);
    m_sThemeFile = file;
    m_sColorScheme = colour;
}

// Takes its input from m_ThemeDraw and reports in two ways. bDrawn tells whether the part's
// background was painted, while the result turns false on any failed step: a failed parent
// background under a good part leaves bDrawn true and returns false.
bool zuZudozodiDid::DrawThemePart() {
    tThemeDraw& t = m_ThemeDraw;
    if (m_sColorScheme == QLatin1String("Classic")) {
        t.bDrawn = false;
        return false;
    }
    ThemeProvider& theme = ThemeProvider::current();
    if (!theme.OpenThemeData(t.sClass) || !t.hDC || t.hDC->isNull()) {
        DebugMessage(QStringLiteral("No theme data for class '") + t.sClass +
                     QStringLiteral("'.  - 0"));
        t.bDrawn = false;
        return false;
    }
    bool result = true;
    t.bDrawn = true;
    const QRect R(t.lLeft, t.lTop, t.lWidth, t.lHeight);
    std::optional<Dc> dc;
    std::optional<QPainter> local;
    QPainter* p;
    // Qt allows one active painter on a device, so the pane's own image goes through the shared
    // m_painter, read after the Dc is set up. Another device gets a local painter that ends with
    // this call.
    if (t.hDC == &m_image) {
        dc.emplace(this);
        p = m_painter;
    } else {
        local.emplace(t.hDC);
        p = &*local;
    }
    const QString ids = QStringLiteral("', partId=") + QString::number(t.lPart) +
                        QStringLiteral(", stateId=") + QString::number(t.lState);
    // Comes before the part because a part need not cover all of R: the rounded corners of a group
    // head show what is painted here.
    if (!theme.DrawThemeParentBackground(t.hWnd, *p, R)) {
        result = false;
        DebugMessage(QStringLiteral("Failed to parent draw background for class '") + t.sClass +
                     ids);
    }
    if (!theme.DrawThemeBackground(*p, t.sClass, t.lPart, t.lState, R, R)) {
        result = false;
        t.bDrawn = false;
        DebugMessage(QStringLiteral("Failed to draw background for class '") + t.sClass + ids);
    }
    if (!t.sText.isEmpty()) {
        QRect content = R;
        if (!theme.GetThemeBackgroundContentRect(t.sClass, t.lPart, t.lState, R, &content)) {
            result = false;
            content = R;
        }
        // Only the left edge follows the content rectangle. With R starting at 10 and 200 wide,
        // content starting at 22 and indents of 4 and 5, the text runs from 26 to 204, since
        // R.right() is 209.
        const QRect T(QPoint(content.left() + t.lTextIndent, R.top()),
                      QPoint(R.right() - t.lTextRightIndent, R.bottom()));
        bool ok;
        if (m_bUseUxThemeText) {
            QFont f = font();
            f.setBold(m_bold);
            f.setUnderline(m_underline);
            p->setFont(f);
            ok = theme.DrawThemeText(*p, t.sClass, t.lPart, t.lState, t.sText, t.lTextFlags, T);
        } else {
            const QColor highlight = sys(COLOR_HIGHLIGHT);
            if (t.lPart == 12)
                m_textColor = sys(COLOR_HIGHLIGHTTEXT);
            else
                m_textColor =
                    t.lState == 1 ? highlight : colorFromRGB(SoftColor(rgbFromColor(highlight)));
            applyDcFont(*p);
            drawTextFlags(*p, T, t.sText, t.lTextFlags);
            // Sets the button text colour, not the previous value, so a caller that relies on its
            // own m_textColor must set it again.
            m_textColor = sys(COLOR_BTNTEXT);
            ok = true;
        }
        if (!ok)
            result = false;
    }
    // For another widget, R is taken in that widget's own coordinates.
    if (t.hWnd == this)
        invalidate(R);
    else if (t.hWnd)
        t.hWnd->update(R);
    return result;
}

// Lightens each channel by an amount that shrinks in steps of 19 as the channel grows: 0 becomes
// 76, 128 becomes 166 and 255 stays 255. Results stay within 0 to 255, so RGB masks nothing off.
quint32 zuZudozodiDid::SoftColor(quint32 lColor) {
    quint8 r, g, b;
    Long2RGB(lColor, r, g, b);
    auto soft = [](int x) { return x + 76 - 19 * ((x + 32) / 64); };
    return RGB(soft(r), soft(g), soft(b));
}

// A DrawHorVer of 1 runs the colours from top to bottom, any other value from left to right. An
// empty area counts as success.
bool zuZudozodiDid::DoGradient(quint32 FromColor, quint32 ToColor, int DrawHorVer, qint32 Left,
                               qint32 Top, qint32 Width, qint32 Height) {
    quint8 r1, g1, b1, r2, g2, b2;
    Long2RGB(FromColor, r1, g1, b1);
    Long2RGB(ToColor, r2, g2, b2);
    if (Width <= 0 || Height <= 0)
        return true;
    Dc dc(this);
    QLinearGradient grad = DrawHorVer == 1 ? QLinearGradient(0, Top, 0, Top + Height)
                                           : QLinearGradient(Left, 0, Left + Width, 0);
    grad.setColorAt(0, QColor(r1, g1, b1));
    grad.setColorAt(1, QColor(r2, g2, b2));
    painter().fillRect(QRect(Left, Top, Width, Height), grad);
    return true;
}

// Red is the low byte: 0x00FF8040 gives 64, 128, 255. The top byte is ignored, so system colour
// indexes must be translated first.
void zuZudozodiDid::Long2RGB(quint32 nColor, quint8& r, quint8& g, quint8& b) {
    r = quint8(nColor & 0xFF);
    g = quint8((nColor >> 8) & 0xFF);
    b = quint8((nColor >> 16) & 0xFF);
}

void zuZudozodiDid::SetHandCur(bool Hand) {
    if (Hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// Compares positions only, so a widget covered by another one still counts as containing the
// cursor.
bool zuZudozodiDid::IsCursorInside(const QWidget* w) {
    if (!w)
        return false;
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    const QPoint c = QCursor::pos(w->screen());
    // The window rectangle with all four edges included.
    return c.x() >= origin.x() && c.x() <= origin.x() + w->width() && c.y() >= origin.y() &&
           c.y() <= origin.y() + w->height();
}

void zuZudozodiDid::ShowError(const QString& text) {
    vb::MsgBox(QStringLiteral("An Error has ocurred!\r\n") + text, vb::vbCritical,
               QStringLiteral("zuZudozodiDid"));
}

void zuZudozodiDid::DebugMessage(const QString& text) {
    qCDebug(lcTaskPane) << text;
}

}  // namespace pixmoor
