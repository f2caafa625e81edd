// The task pane's painting: background, headers with chevrons, bodies, links, details and the
// background of hosted widgets, in the four looks.
#include "controls/taskpane/zuZudozodiDid.h"

#include "controls/taskpane/PaneDc.h"
#include "controls/taskpane/imgbuttons.h"
#include "controls/theme/ThemeProvider.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PictureBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPaintEvent>
#include <QRadioButton>

#include <cmath>

namespace pixmoor {

namespace {

// Draws the whole pane into the off-screen m_image, from which paintEvent copies the exposed part
// to the screen. UserControl_Paint runs the layout first, then paints the background, the special
// group, the normal groups and the details group in that order. The drawing methods share one
// painter, the text state in m_bold, m_underline and m_textColor, and the request record
// m_ThemeDraw, whose fields persist from one call to the next. Where bDrawn is false after a theme
// step, plain system-colour drawing takes over. Hosted child widgets get their background as an
// image or a palette instead.
const QString kMetallic = QStringLiteral("Metallic");
const QString kHomeStead = QStringLiteral("HomeStead");
const QString kClassic = QStringLiteral("Classic");
const QString kHomePage = QStringLiteral("https://korrin-imaging.example/zuZudozodiDid");

// Passed to drawHeader as an int. Details differs from Normal only in the caption indent of the
// plain fallback.
enum HeaderKind { Special, Normal, Details };

// A one-pixel line from its first point up to, but not including, its second point.
void gdiLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c) {
    // The longer axis sets the number of points. From (9,11) to (13,7), n is 4 and the points are
    // (9,11), (10,10), (11,9) and (12,8). Equal end points give n = 0, so the loop is skipped and
    // nothing is divided by zero.
    const int n = qMax(std::abs(x2 - x1), std::abs(y2 - y1));
    p.setPen(QPen(c, 1));
    for (int k = 0; k < n; ++k)
        p.drawPoint(x1 + int(std::lround(double(k) * (x2 - x1) / n)),
                    y1 + int(std::lround(double(k) * (y2 - y1) / n)));
}

// Converts widget coordinates to image pixels and rounds outwards, so partly covered pixels are
// included. At a ratio of 1.5, a 10 by 10 rectangle at (1,1) becomes 16 by 16 at (1,1).
QRect physical(const QRect& r, qreal dpr) {
    return QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toAlignedRect();
}

}  // namespace

QColor zuZudozodiDid::sys(int index) const {
    return ThemeProvider::current().GetSysColor(index);
}

// Dereferences m_painter without a check, so a Dc must be open in the caller or further up the
// call chain.
QPainter& zuZudozodiDid::painter() {
    return *m_painter;
}

// Uses the same bold and underline flags as MeasureTextHeight, so drawn text matches its measured
// height. The painter keeps its own copy of font and pen, so this must be called again after a
// flag or m_textColor changes.
void zuZudozodiDid::applyDcFont(QPainter& p) const {
    QFont f = font();
    f.setBold(m_bold);
    f.setUnderline(m_underline);
    p.setFont(f);
    p.setPen(m_textColor);
}

// The corners may come in either order, and both are included in the fill: 8 to 107 covers 100
// columns. Callers therefore pass left + width - 1 for the right edge.
void zuZudozodiDid::fillBox(QPainter& p, int l, int t, int r, int b, const QColor& c) {
    p.fillRect(QRect(QPoint(qMin(l, r), qMin(t, b)), QPoint(qMax(l, r), qMax(t, b))), c);
}

// A one-pixel pen makes drawRect cover one pixel more than the given width and height, so the
// frame includes both corners, just as fillBox does.
void zuZudozodiDid::outlineBox(QPainter& p, int l, int t, int r, int b, const QColor& c) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(qMin(l, r), qMin(t, b), std::abs(r - l), std::abs(b - t));
    p.restore();
}

void zuZudozodiDid::invalidate(const QRect& r) {
    update(r);
}

void zuZudozodiDid::resizeImage() {
    // The image must not be replaced while a painter is still working on it.
    if (m_painterDepth > 0)
        return;
    const qreal dpr = devicePixelRatioF();
    // At least one pixel each way, because an image of zero width or height would be null and
    // could not be painted on.
    const QSize logical(qMax(1, width()), qMax(1, height()));
    m_image = QImage((QSizeF(logical) * dpr).toSize(), QImage::Format_RGB32);
    // With the ratio set on the image, painters opened on it work in widget coordinates while it
    // holds the full number of physical pixels.
    m_image.setDevicePixelRatio(dpr);
    m_image.fill(sys(COLOR_WINDOW));
    m_underLink.clear();
}

void zuZudozodiDid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // The target rectangle is in widget coordinates, but the source rectangle counts image pixels,
    // hence the conversion.
    p.drawImage(e->rect(), m_image, physical(e->rect(), m_image.devicePixelRatio()));
}

void zuZudozodiDid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    resizeImage();
    UserControl_Paint();
}

void zuZudozodiDid::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Must be set before the call below, which returns at once while updates are disabled.
    m_bUpdatesEnabled = true;
    UserControl_Paint();
}

void zuZudozodiDid::UserControl_Paint() {
    if (!m_bUpdatesEnabled || m_painterDepth > 0)
        return;
    if (!m_userMode) {
        drawDesignPreview();
        update();
        return;
    }
    // Must come before any drawing, since the header, link and body measures and m_lInnerWidth are
    // read from here on.
    CalculateLayout();
    ReadThemeScheme();
    // Compared in physical pixels, so a changed device pixel ratio is noticed even when the widget
    // size is the same: 200 by 600 at 1.5 needs 300 by 900.
    if (m_image.size() !=
        (QSizeF(qMax(1, width()), qMax(1, height())) * devicePixelRatioF()).toSize())
        resizeImage();
    // The saved backgrounds belong to the previous picture. Drawing the links with state 0 below
    // stores new ones.
    m_underLink.clear();
    {
        Dc dc(this);
        // The class, target image and widget set here stay in force for drawBody, which fills in
        // only the part, state, text and position.
        tThemeDraw& t = m_ThemeDraw;
        t.sClass = QStringLiteral("Explorerbar");
        t.lPart = 1;
        t.lState = 1;
        t.hDC = &m_image;
        t.hWnd = this;
        t.lLeft = 0;
        t.lTop = 0;
        t.lWidth = width();
        t.lHeight = height();
        t.sText.clear();
        t.lTextIndent = 0;
        t.lTextRightIndent = 25;
        t.lTextFlags = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;
        if (m_sColorScheme != kClassic)
            DrawThemePart();
        if (m_sColorScheme == kClassic || !t.bDrawn)
            m_image.fill(sys(COLOR_WINDOW));

        if (m_bSpecialVisible) {
            DrawSpecialGroupHeader();
            if (m_SpecialGroup.bExpanded) {
                drawBody(m_SpecialGroup, 9, COLOR_HIGHLIGHT);
                if (m_imgSpecialBackground) {
                    const RECT& h = m_SpecialGroup.rcHeader;
                    QPainter& p = painter();
                    p.save();
                    // A bitwise AND keeps the body visible through the picture: white leaves the
                    // colour below unchanged and black gives black. The save and restore pair
                    // keeps this mode away from later drawing.
                    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
                    // Inset by one pixel on each side so the body's outline stays visible.
                    p.drawImage(QRect(h.Left + 1, h.Bottom + 1, h.Right - h.Left - 2,
                                      m_SpecialGroup.lBodyHeight - 2),
                                m_imgSpecialBackground->image());
                    p.restore();
                }
                for (int i = 1; i <= m_SpecialGroup.Items.size(); ++i)
                    DrawItem(-1, i, 0);
            }
        }

        for (int n = 1; n <= m_Groups.size(); ++n) {
            DrawGroupHeader(n);
            tGroup& g = m_Groups[n - 1];
            if (g.bExpanded && g.pChild) {
                PaintGroupBody(n);
            } else if (g.bExpanded) {
                drawBody(g, 5, COLOR_BTNFACE);
                for (int i = 1; i <= g.Items.size(); ++i)
                    DrawItem(n, i, 0);
            } else if (g.pChild) {
                // A child widget lies above the pane's own picture, so a collapsed group has to
                // hide it explicitly.
                g.pChild->hide();
            }
        }

        if (m_bDetailsVisible) {
            DrawDetailsGroupHeader();
            if (m_DetailsGroup.bExpanded) {
                drawBody(m_DetailsGroup, 5, COLOR_BTNFACE);
                drawDetailsContent(m_DetailsGroup.rcHeader.Bottom);
            }
        }
    }
    update();
}

// The body hangs directly under the header and takes its height from the last layout. The caller
// chooses the theme part and the outline colour used when no theme drew it.
void zuZudozodiDid::drawBody(const tGroup& g, int part, int classicOutline) {
    Dc dc(this);
    QPainter& p = painter();
    const int left = g.rcHeader.Left;
    const int top = g.rcHeader.Bottom;
    const int width = g.rcHeader.Right - g.rcHeader.Left;
    const int height = g.lBodyHeight;
    tThemeDraw& t = m_ThemeDraw;
    t.lPart = part;
    t.lState = 1;
    t.sText.clear();
    t.lLeft = left;
    t.lTop = top;
    t.lWidth = width;
    t.lHeight = height;
    // This branch makes no theme call, so bDrawn, tested below, still holds the result of an
    // earlier one.
    if (m_sColorScheme == kMetallic || m_sColorScheme == kHomeStead) {
        const QColor fill =
            m_sColorScheme == kMetallic ? QColor(240, 241, 245) : QColor(246, 246, 236);
        fillBox(p, left, top, left + width - 1, top + height, fill);
        outlineBox(p, left, top, left + width - 1, top + height, Qt::white);
    } else {
        DrawThemePart();
    }
    if (!t.bDrawn)
        outlineBox(p, left, top, left + width, top + height, sys(classicOutline));
}

void zuZudozodiDid::DrawSpecialGroupHeader() {
    drawHeader(m_SpecialGroup, Special);
}

// Groups are counted from 1, and an index outside the list is ignored.
void zuZudozodiDid::DrawGroupHeader(int i) {
    if (i >= 1 && i <= m_Groups.size())
        drawHeader(m_Groups[i - 1], Normal);
}

void zuZudozodiDid::DrawDetailsGroupHeader() {
    drawHeader(m_DetailsGroup, Details);
}

// Draws the face and caption, then the chevron, then the special group's icon. It leaves the
// header's underline off and bold on only while the caption is drawn in the pane's own faces, then
// switches to the style used for links.
void zuZudozodiDid::drawHeader(tGroup& g, int kind) {
    Dc dc(this);
    QPainter& p = painter();
    const bool special = kind == Special;
    const bool metallic = m_sColorScheme == kMetallic;
    const bool homestead = m_sColorScheme == kHomeStead;
    const RECT r = g.rcHeader;
    const int width = r.Right - r.Left;
    const int height = r.Bottom - r.Top;
    const qint32 W = m_lInnerWidth;

    m_underline = false;
    m_bold = true;
    tThemeDraw& t = m_ThemeDraw;
    t.sClass = QStringLiteral("Explorerbar");
    t.hDC = &m_image;
    t.hWnd = this;
    t.lPart = special ? 12 : 8;
    t.lLeft = r.Left;
    t.lTop = r.Top;
    t.lWidth = width;
    t.lHeight = height;
    t.lState = g.iState;
    t.sText = g.sCaption;
    t.lTextIndent = special ? 36 : 0;
    t.lTextRightIndent = 25;
    t.lTextFlags = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;

    const unsigned captionFlags = DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS;
    // Own header faces: every header in Metallic, normal and details headers in HomeStead.
    if (metallic || (homestead && !special)) {
        quint32 from, to;
        QColor caption;
        if (special) {
            from = RGB(119, 119, 146);
            to = RGB(180, 182, 199);
            caption = sys(g.bHover ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT);
        } else if (metallic) {
            from = RGB(255, 255, 255);
            to = RGB(214, 215, 224);
            caption = sys(g.bHover ? COLOR_3DDKSHADOW : COLOR_BTNTEXT);
        } else {
            from = RGB(255, 252, 236);
            to = RGB(224, 231, 184);
            caption = sys(g.bHover ? COLOR_HIGHLIGHT : COLOR_3DDKSHADOW);
        }
        // Three overlapping gradients give the header rounded top corners. For a width of 184, the
        // first row is 180 pixels wide, the second 182, and the rows from the third on are the
        // full 184.
        DoGradient(from, to, 0, r.Left + 2, r.Top, width - 4, height);
        DoGradient(from, to, 0, r.Left + 1, r.Top + 1, width - 2, height - 1);
        DoGradient(from, to, 0, r.Left, r.Top + 2, width, height - 2);
        m_textColor = caption;
        applyDcFont(p);
        const int indent = special ? 36 : 12;
        // The text stops 25 pixels before the header's right edge, which is W - 33 for a header
        // ending at W - 8, so it stays clear of the chevron box starting at W - 32.
        drawTextFlags(p, QRect(r.Left + indent, r.Top, r.Right - 25 - (r.Left + indent), height),
                      g.sCaption, captionFlags);
        m_textColor = sys(COLOR_BTNTEXT);
        m_underline = true;
        m_bold = false;
    } else {
        DrawThemePart();
    }
    if (!t.bDrawn) {
        fillBox(p, r.Left, r.Top, r.Right, r.Bottom,
                sys(special ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        m_textColor = sys(special ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        m_bold = true;
        m_underline = false;
        applyDcFont(p);
        const int indent = special ? 36 : kind == Details ? 4 : 12;
        drawTextFlags(p, QRect(r.Left + indent, r.Top, r.Right - 25 - (r.Left + indent), height),
                      g.sCaption, captionFlags);
        m_textColor = special ? QColor(Qt::black) : sys(COLOR_BTNTEXT);
        m_underline = true;
        m_bold = false;
    }

    // The chevron button.
    const bool expanded = g.bExpanded;
    t.lPart = special ? (expanded ? 10 : 11) : (expanded ? 6 : 7);
    // Cleared so that the chevron request does not carry the header's caption and indent along.
    t.sText.clear();
    t.lTextIndent = 0;
    t.lLeft = W - 32;
    t.lTop = r.Top;
    t.lWidth = 24;
    t.lHeight = 24;
    t.lState = g.iState;
    if (metallic || (homestead && !special)) {
        // The button images sit in 17-pixel cells, with Metallic in the top row and HomeStead in
        // the second. An expanded normal group uses column 3, so its cell starts at x = 51.
        const int column = special ? (expanded ? 1 : 0) : (expanded ? 3 : 2);
        p.drawImage(QPoint(W - 28, r.Top + 4), imgbuttons(),
                    QRect(column * 17, metallic ? 0 : 17, 17, 17));
    } else {
        DrawThemePart();
    }
    if (!t.bDrawn)
        drawClassicChevron(W - 32, r.Top, expanded, g.iState, special);

    // The icon rises 8 pixels above the header, into the 16-pixel gap the layout leaves there. It
    // ends at x = 44, exactly where the caption starts with its indent of 36.
    if (special && m_imgSpecialIcon)
        p.drawImage(QRect(12, r.Top - 8, 32, 32), m_imgSpecialIcon->image());
    // The special header's area is extended upwards by 8 pixels to cover the protruding icon.
    invalidate(r.toQRect().adjusted(0, special ? -8 : 0, 0, 0));
}

// State 2 lights the upper left edges for a raised button, and state 3 swaps the colours for a
// pressed one. In other states the frame takes the fallback header's own fill colour and so
// disappears. It opens no Dc itself and relies on the one in drawHeader.
void zuZudozodiDid::drawClassicChevron(int x, int y, bool expanded, int state, bool special) {
    QPainter& p = painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QColor topLeft, bottomRight;
    if (state == 2) {
        topLeft = sys(COLOR_3DHIGHLIGHT);
        bottomRight = sys(COLOR_BTNSHADOW);
    } else if (state == 3) {
        topLeft = sys(COLOR_BTNSHADOW);
        bottomRight = sys(COLOR_3DHIGHLIGHT);
    } else {
        topLeft = bottomRight = sys(special ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    }
    gdiLine(p, x + 4, y + 20, x + 20, y + 20, bottomRight);
    gdiLine(p, x + 20, y + 4, x + 20, y + 20, bottomRight);
    gdiLine(p, x + 4, y + 4, x + 4, y + 20, topLeft);
    gdiLine(p, x + 4, y + 4, x + 20, y + 4, topLeft);
    p.restore();
    DrawChevronArrows(x, y, expanded, sys(special ? COLOR_WINDOW : COLOR_BTNTEXT));
}

void zuZudozodiDid::DrawChevronArrows(int x, int y, bool expanded, const QColor& c) {
    Dc dc(this);
    QPainter& p = painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Two identical arrows, 4 pixels apart, form the double chevron. Each side consists of two
    // neighbouring lines to make the stroke thicker.
    for (int dy : {0, 4}) {
        if (expanded) {
            // The lines leave out their end points, so the strokes starting at x + 9 and x + 15
            // meet at (x + 12, y + 8), which makes the tip point up.
            gdiLine(p, x + 9, y + 11 + dy, x + 13, y + 7 + dy, c);
            gdiLine(p, x + 10, y + 11 + dy, x + 13, y + 8 + dy, c);
            gdiLine(p, x + 15, y + 11 + dy, x + 11, y + 7 + dy, c);
            gdiLine(p, x + 14, y + 11 + dy, x + 11, y + 8 + dy, c);
        } else {
            gdiLine(p, x + 9, y + 8 + dy, x + 13, y + 12 + dy, c);
            gdiLine(p, x + 10, y + 8 + dy, x + 13, y + 11 + dy, c);
            gdiLine(p, x + 15, y + 8 + dy, x + 11, y + 12 + dy, c);
            gdiLine(p, x + 14, y + 8 + dy, x + 11, y + 11 + dy, c);
        }
    }
    p.restore();
}

// Groups and items are counted from 1, with -1 for the special group; -2 draws nothing. State 0 is
// the full paint, which records the background, while other states redraw a single link over that
// record.
void zuZudozodiDid::DrawItem(int group, int item, int state) {
    if (group == -2)
        return;
    tGroup* g = itemGroup(group);
    if (!g || item < 1 || item > g->Items.size())
        return;
    const tItem& it = g->Items[item - 1];
    Dc dc(this);
    QPainter& p = painter();
    switch (state) {
        case 1:
            m_textColor = sys(COLOR_BTNTEXT);
            break;
        case 2:
            m_textColor = sys(COLOR_HIGHLIGHT);
            break;
        case 3:
            m_textColor = sys(COLOR_GRADIENTACTIVECAPTION);
            break;
        case 4:
            m_textColor = sys(COLOR_GRAYTEXT);
            break;
        // State 0 sets no colour and uses m_textColor as earlier drawing left it.
        default:
            break;
    }
    m_underline = true;
    m_bold = false;

    // A redraw starts from what lay under the link, so old and new text do not blend.
    const QRect area(it.rcLink.Left, it.rcLink.Top, m_lInnerWidth - 12 - it.rcLink.Left,
                     qMax(it.rcLink.Bottom - it.rcLink.Top, 16));
    const QPair<int, int> key(group, item);
    if (state == 0) {
        // The copy has to be taken before the caption is drawn, otherwise later redraws would put
        // the old text back.
        if (!area.isEmpty())
            m_underLink.insert(
                key, {area.topLeft(), m_image.copy(physical(area, m_image.devicePixelRatio()))});
    } else {
        auto saved = m_underLink.constFind(key);
        // The position is compared too, so a background saved before the link moved is not pasted
        // in the wrong place.
        if (saved != m_underLink.constEnd() && saved->first == area.topLeft())
            p.drawImage(saved->first, saved->second);
    }

    // The text starts 20 pixels in, leaving room for the 16-pixel icon and a gap of 4. As r is a
    // local copy, the new bottom set by DrawWrappedText does not alter the stored link.
    RECT r{it.rcLink.Left + 20, it.rcLink.Top, m_lInnerWidth - 12, it.rcLink.Bottom};
    DrawWrappedText(r, it.sCaption);

    QImage icon;
    // Icon indexes start at 1. Another list kind, a missing list or an index out of range leaves
    // the icon null.
    if (m_iImageListKind == 1 && m_ImageList && it.iIconIndex >= 1 &&
        it.iIconIndex <= m_ImageList->listImages().Count())
        icon = m_ImageList->listImages().Item(it.iIconIndex)->image();
    if (icon.isNull()) {
        DebugMessage(QStringLiteral("No Defined Imagelist or invalid Image Index"));
        return;
    }
    p.drawImage(QRect(it.rcLink.Left, it.rcLink.Top, 16, 16), icon);
    invalidate(QRect(it.rcLink.Left, it.rcLink.Top, 16, 16));
    m_textColor = sys(COLOR_BTNTEXT);
}

void zuZudozodiDid::drawDetailsContent(qint32 bodyTop) {
    Dc dc(this);
    QPainter& p = painter();
    const int cw = width();
    m_underline = false;
    m_bold = true;
    applyDcFont(p);
    // With a picture, the title moves down by the picture's height. For a pane 200 wide, the
    // picture is 72 square and ends at bodyTop + 80, and the title starts at bodyTop + 83.
    const QRect title =
        m_imgDetails
            ? QRect(QPoint(m_rcDetailsText.Left, bodyTop + 11 + (cw - 128)),
                    QPoint(cw - 32, bodyTop + 11 + cw))
            : QRect(QPoint(m_rcDetailsText.Left, bodyTop + 11), QPoint(cw - 32, bodyTop + 68));
    drawTextFlags(p, title, m_sDetailsTitle, DT_WORDBREAK);
    m_bold = false;
    applyDcFont(p);
    drawTextFlags(p, m_rcDetailsText.toQRect(), m_sDetailsText, DT_WORDBREAK);
    invalidate(m_rcDetailsText.toQRect());
    if (m_imgDetails)
        p.drawImage(QRect(64, bodyTop + 8, cw - 128, cw - 128), m_imgDetails->image());
}

void zuZudozodiDid::drawDesignPreview() {
    if (m_image.isNull())
        return;
    Dc dc(this);
    QPainter& p = painter();
    const int cw = width();
    tThemeDraw& t = m_ThemeDraw;
    // Resetting the whole record removes positions and text left by earlier requests.
    t = tThemeDraw();
    t.sClass = QStringLiteral("Explorerbar");
    t.lPart = 1;
    t.lState = 1;
    t.hDC = &m_image;
    t.hWnd = this;
    t.lWidth = width();
    t.lHeight = height();
    DrawThemePart();
    t.lPart = 9;
    t.lLeft = 3;
    t.lTop = 48;
    t.lWidth = cw - 6;
    t.lHeight = 60;
    t.sText = kHomePage;
    t.lTextFlags = DT_CENTER | DT_WORD_ELLIPSIS;
    DrawThemePart();
    // The left edge and width carry over from the body request above; only the vertical position,
    // state and text change. The header ends at 49, overlapping the body's top at 48 by one pixel.
    t.lPart = 12;
    t.lState = 2;
    t.lTop = 25;
    t.lHeight = 24;
    t.sText = QStringLiteral("zuZudozodiDid");
    t.lTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
    DrawThemePart();
    if (t.bDrawn)
        return;
    m_image.fill(sys(COLOR_WINDOW));
    fillBox(p, 6, 12, cw - 12, 34, sys(COLOR_HIGHLIGHT));
    m_textColor = sys(COLOR_HIGHLIGHTTEXT);
    m_bold = true;
    m_underline = false;
    applyDcFont(p);
    drawTextFlags(p, QRect(QPoint(8, 12), QPoint(width() - 24, 34)),
                  QStringLiteral("zuZudozodiDid"), DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    outlineBox(p, 6, 35, cw - 12, 88, sys(COLOR_HIGHLIGHT));
    m_textColor = sys(COLOR_BTNTEXT);
    m_bold = false;
    applyDcFont(p);
    // Searching from position 8 skips the slashes of the scheme prefix, so the text breaks at the
    // slash that ends the host name.
    const int split = kHomePage.indexOf(QLatin1Char('/'), 8);
    drawTextFlags(p, QRect(QPoint(8, 35), QPoint(width() - 24, 88)),
                  kHomePage.left(split) + QLatin1Char('\n') + kHomePage.mid(split),
                  DT_WORD_ELLIPSIS);
}

void zuZudozodiDid::PaintGroupBody(int n) {
    if (n < 1 || n > m_Groups.size())
        return;
    const tGroup& g = m_Groups[n - 1];
    if (!g.bExpanded || !g.pChild)
        return;
    QWidget* c = g.pChild;
    const RECT& r = g.rcHeader;
    // The child is fitted to the header's width but keeps its own height, the same height the
    // layout reserved for this group.
    c->setGeometry(r.Left, r.Bottom, r.Right - r.Left, c->height());
    c->show();

    const int w = c->width();
    const int h = c->height();
    if (w <= 0 || h <= 0)
        return;
    QImage body(w, h, QImage::Format_RGB32);
    body.fill(sys(COLOR_WINDOW));
    tThemeDraw& t = m_ThemeDraw;
    // Theme drawing is redirected into the child's background image. That image is local, so the
    // record must point back at m_image before the method ends.
    t.hDC = &body;
    t.hWnd = c;
    t.lLeft = 0;
    t.lTop = 0;
    t.lWidth = w;
    t.lHeight = h;
    t.lPart = 5;
    t.lState = 1;
    t.sText.clear();
    QColor bodyColour;
    if (m_sColorScheme == kMetallic || m_sColorScheme == kHomeStead || m_sColorScheme == kClassic) {
        const bool classic = m_sColorScheme == kClassic;
        bodyColour = classic                       ? sys(COLOR_WINDOW)
                     : m_sColorScheme == kMetallic ? QColor(240, 241, 245)
                                                   : QColor(246, 246, 236);
        QPainter p(&body);
        fillBox(p, 0, 0, w - 1, h, bodyColour);
        outlineBox(p, 0, 0, w - 1, h - 1, classic ? sys(COLOR_BTNFACE) : QColor(Qt::white));
    } else {
        DrawThemePart();
        // Takes a pixel a little inside the border as the flat colour for the labels and buttons
        // below. The limits keep the position inside very small images.
        bodyColour = body.pixelColor(qMin(4, w - 1), qMin(4, h - 1));
    }
    if (!t.bDrawn) {
        QPainter p(&body);
        outlineBox(p, 0, 0, w, h, sys(COLOR_BTNFACE));
    }
    if (auto* box = qobject_cast<ui::PictureBox*>(c)) {
        // A picture box keeps the background on its persistent drawing surface.
        box->setBackColor(bodyColour);
        // The temporary painter ends with this statement, so the surface is free again before
        // Refresh.
        QPainter(&box->surface()).drawImage(0, 0, body);
        box->Refresh();
    } else {
        QPalette pal = c->palette();
        pal.setBrush(QPalette::Window, QBrush(body));
        c->setPalette(pal);
        // Without automatic filling, Qt would not paint the background brush set in the palette.
        c->setAutoFillBackground(true);
    }
    // Only direct children of these three kinds are recoloured, so that their own backgrounds
    // blend into the body.
    for (QObject* o : c->children()) {
        if (qobject_cast<QRadioButton*>(o) || qobject_cast<QLabel*>(o) ||
            qobject_cast<QCheckBox*>(o)) {
            auto* child = static_cast<QWidget*>(o);
            QPalette cp = child->palette();
            cp.setColor(child->backgroundRole(), bodyColour);
            child->setPalette(cp);
            child->setAutoFillBackground(true);
        }
    }
    // Later steps such as drawBody do not set the target themselves and would otherwise draw
    // through a pointer to the destroyed image.
    t.hDC = &m_image;
    t.hWnd = this;
}

}  // namespace pixmoor
