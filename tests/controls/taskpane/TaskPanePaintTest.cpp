/*
 * Paints panes under substitute styles and compares pixels of the pane's own image with the
 * colours each look should give. The styles give the system colours distinct values, so a pixel
 * tells which role or drawing path produced it. A style is installed before the pane is created,
 * the groups are added, and sample points are then taken from the laid-out rectangles. Flat areas
 * are compared exactly, gradients and styled parts with a tolerance, and text by searching an area
 * for its colour. The last tests cover the colour helpers, the cursor test and the design-time
 * preview.
 */
#include "PaneFixture.h"

#include "controls/taskpane/imgbuttons.h"
#include "platform/ui/PictureBox.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPainter>

using namespace pixmoor;
using pixmoor::test::PaneHost;
using pixmoor::test::ScopedTheme;

namespace {

// A style with system colours that tell the roles apart.
template <class Base>
struct Tinted : Base {
    using Base::Base;
    // These five roles differ from each other, so (220, 220, 200) in a header can be recognised as
    // the button face. Other indexes keep the base style's colour.
    QColor GetSysColor(int i) const override {
        switch (i) {
            case COLOR_WINDOW:
                return QColor(250, 250, 250);
            case COLOR_BTNFACE:
                return QColor(220, 220, 200);
            case COLOR_BTNTEXT:
                return QColor(0, 0, 128);
            case COLOR_HIGHLIGHT:
                return QColor(200, 0, 0);
            case COLOR_HIGHLIGHTTEXT:
                return QColor(255, 255, 0);
            default:
                return Base::GetSysColor(i);
        }
    }
};

// A style that cannot draw one part of the explorer bar.
struct FailsPart : Tinted<VisualStyle> {
    int part;
    explicit FailsPart(int p) : Tinted<VisualStyle>("NormalColor"), part(p) {}
    bool DrawThemeBackground(QPainter& p, const QString& c, int pt, int st, const QRect& r,
                             const QRect& clip) override {
        // The refused part returns false before the base class is called, so nothing of it is
        // drawn. Only the part number is compared, whatever class name is passed.
        return pt != part && VisualStyle::DrawThemeBackground(p, c, pt, st, r, clip);
    }
};

QColor px(const zuZudozodiDid& p, int x, int y) {
    return p.image().pixelColor(x, y);
}

// The tolerance holds per channel: 211 against 214 fails with the default of 2 and passes with 4.
bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Whether any pixel of `r` has exactly the colour `c`.
bool anyPixel(const zuZudozodiDid& p, const QRect& r, const QColor& c) {
    // QRect's bottom and right are the last pixels inside, so the inclusive loops cover exactly
    // the rectangle, and an empty one gives false.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (p.image().pixelColor(x, y) == c)
                return true;
    return false;
}

// The special and normal groups have one link each, with captions short enough to leave the
// sampled points at the right free.
void build(zuZudozodiDid& p) {
    p.AddSpecialGroup("Generate Document");
    p.AddItem("Special Group", "save", "Save as image document");
    p.AddGroup("Dialog", "Task Options");
    p.AddItem("Dialog", "a", "Alpha");
    p.AddDetailsGroup("Details", "Title", "Text");
}

::testing::AssertionResult stripCellAt(const zuZudozodiDid& p, int x, int y, int column, int row) {
    // Cells are 17 pixels square, so column 3 in row 1 starts at (51, 17) in the strip.
    const QImage cell = imgbuttons().copy(column * 17, row * 17, 17, 17);
    // QImage treats images of different formats as unequal, so the pane's copy is converted before
    // the comparison.
    if (p.image().copy(x, y, 17, 17).convertToFormat(cell.format()) == cell)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "strip cell " << column << "," << row;
}

}  // namespace

TEST(TaskPanePaint, EachLookDrawsWithItsColours) {
    // Headers have two samples because they may be gradients: Metallic runs from 255 down to 214
    // in red, while Classic is the same at both ends.
    struct Case {
        const char* scheme;
        QColor background, header, headerRight, body, special;
    };
    const Case cases[] = {
        {"Classic", QColor(250, 250, 250), QColor(220, 220, 200), QColor(220, 220, 200),
         QColor(250, 250, 250), QColor(200, 0, 0)},
        {"Metallic", QColor(177, 179, 200), QColor(255, 255, 255), QColor(214, 215, 224),
         QColor(240, 241, 245), QColor(119, 119, 146)},
        // HomeStead: own normal headers and bodies, the special header from the style.
        {"HomeStead", QColor(165, 189, 132), QColor(255, 252, 236), QColor(224, 231, 184),
         QColor(246, 246, 236), QColor(119, 140, 64)},
        {"NormalColor", QColor(99, 117, 214), QColor(255, 255, 255), QColor(198, 211, 247),
         QColor(214, 223, 247), QColor(0, 73, 181)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        std::unique_ptr<ThemeProvider> style;
        if (QString(c.scheme) == "Classic")
            style = std::make_unique<Tinted<NoVisualStyle>>();
        else
            style = std::make_unique<Tinted<VisualStyle>>(QString(c.scheme));
        // The style must be in place before the pane exists, since adding the groups already
        // paints. Being declared earlier, it also outlives the pane.
        ScopedTheme theme(std::move(style));
        PaneHost h(220, 400);
        build(*h.pane);
        const zuZudozodiDid& p = *h.pane;
        EXPECT_EQ(p.colorScheme(), c.scheme);
        EXPECT_TRUE(near(px(p, 2, 398), c.background)) << px(p, 2, 398).name().toStdString();
        const RECT& g = p.group(1).rcHeader;
        EXPECT_TRUE(near(px(p, g.Left + 3, g.Top + 20), c.header));
        // At a width of 220 a strip chevron covers x = 192 to 208 and this sample is at 209, just
        // clear of it.
        EXPECT_TRUE(near(px(p, g.Right - 3, g.Top + 20), c.headerRight, 4));
        // This point is just below the header and far to the right of the short caption "Alpha",
        // so it shows the bare body.
        EXPECT_TRUE(near(px(p, g.Right - 4, g.Bottom + 4), c.body));
        const RECT& s = p.specialGroup().rcHeader;
        EXPECT_TRUE(near(px(p, s.Left + 3, s.Top + 20), c.special, 4));
    }
}

TEST(TaskPanePaint, StripChevronsAndTheirRows) {
    {
        ScopedTheme theme(std::make_unique<VisualStyle>("Metallic"));
        PaneHost h(220, 400);
        build(*h.pane);
        const int W = h.pane->innerWidth();
        // The row follows the scheme, 0 for Metallic and 1 for HomeStead. Column 3 is an expanded
        // normal group, 2 a collapsed one and 1 the expanded special group.
        EXPECT_TRUE(stripCellAt(*h.pane, W - 28, h.pane->group(1).rcHeader.Top + 4, 3, 0));
        EXPECT_TRUE(stripCellAt(*h.pane, W - 28, h.pane->specialGroup().rcHeader.Top + 4, 1, 0));
        h.pane->ExpandGroup("Dialog", false);
        EXPECT_TRUE(stripCellAt(*h.pane, W - 28, h.pane->group(1).rcHeader.Top + 4, 2, 0));
    }
    {
        // The first pane and its style are gone by now, so nothing painted for Metallic can pass
        // for HomeStead.
        ScopedTheme theme(std::make_unique<VisualStyle>("HomeStead"));
        PaneHost h(220, 400);
        build(*h.pane);
        const int W = h.pane->innerWidth();
        EXPECT_TRUE(stripCellAt(*h.pane, W - 28, h.pane->group(1).rcHeader.Top + 4, 3, 1));
        EXPECT_TRUE(stripCellAt(*h.pane, W - 28, h.pane->detailsGroup().rcHeader.Top + 4, 3, 1));
        // The special group's chevron comes from the style, not from the strip.
        EXPECT_FALSE(stripCellAt(*h.pane, W - 28, h.pane->specialGroup().rcHeader.Top + 4, 1, 1));
    }
}

TEST(TaskPanePaint, AFailedPartFallsBackToItsClassicFormAlone) {
    ScopedTheme theme(std::make_unique<FailsPart>(8));  // normal group heads
    PaneHost h(220, 400);
    build(*h.pane);
    const zuZudozodiDid& p = *h.pane;
    const RECT& g = p.group(1).rcHeader;
    // The classic box is flat, so the colour must match exactly. The details header below uses the
    // same part and falls back as well.
    EXPECT_EQ(px(p, g.Left + 3, g.Top + 20), QColor(220, 220, 200));  // classic box
    const RECT& d = p.detailsGroup().rcHeader;
    EXPECT_EQ(px(p, d.Left + 3, d.Top + 20), QColor(220, 220, 200));
    const RECT& s = p.specialGroup().rcHeader;
    EXPECT_TRUE(near(px(p, s.Left + 3, s.Top + 20), QColor(0, 73, 181), 4));  // still themed
    // Theme text off: the special caption is in the highlight-text colour.
    h.pane->setUseUxThemeText(false);
    // The area spans the caption and not the whole header. Smoothed glyph edges blend with the
    // background, so one pixel of the full text colour is enough.
    EXPECT_TRUE(anyPixel(p, QRect(s.Left + 36, s.Top, 60, 24), QColor(255, 255, 0)));
}

TEST(TaskPanePaint, TextColoursCarryOverAsTheClassicLookLeavesThem) {
    ScopedTheme theme(std::make_unique<Tinted<NoVisualStyle>>());
    PaneHost h(220, 400);
    build(*h.pane);
    zuZudozodiDid& p = *h.pane;
    // The classic special header leaves black, so its links are black; the normal header
    // leaves the button-text colour.
    const zuZudozodiDid::tItem& special = p.specialGroup().Items[0];
    // The caption starts 20 pixels right of the link's left edge, after the icon column: 20 + 20 =
    // 40. The search begins there so that it sees text only.
    const QRect specialText(special.rcLink.Left + 20, special.rcLink.Top, 100,
                            special.rcLink.Bottom - special.rcLink.Top);
    EXPECT_TRUE(anyPixel(p, specialText, Qt::black));
    const zuZudozodiDid::tItem& item = p.group(1).Items[0];
    const QRect text(item.rcLink.Left + 20, item.rcLink.Top, 60,
                     item.rcLink.Bottom - item.rcLink.Top);
    EXPECT_TRUE(anyPixel(p, text, QColor(0, 0, 128)));
    // Finding the right colour is not enough; the absence of black shows that the special group's
    // text colour did not carry on into this group.
    EXPECT_FALSE(anyPixel(p, text, Qt::black));

    // Hovering draws the link in the highlight colour; leaving redraws it clean.
    p.DrawItem(1, 1, 2);
    EXPECT_TRUE(anyPixel(p, text, QColor(200, 0, 0)));
    // DrawItem counts items from 1, so (1, 1) is Items[0]. State 2 is the hovered look and state 1
    // the normal one, which must also wipe out the red pixels.
    p.DrawItem(1, 1, 1);
    EXPECT_FALSE(anyPixel(p, text, QColor(200, 0, 0)));
    EXPECT_TRUE(anyPixel(p, text, QColor(0, 0, 128)));
}

TEST(TaskPanePaint, HostedWidgetFollowsItsGroupAndTakesTheBodyColour) {
    ScopedTheme theme(std::make_unique<VisualStyle>("Metallic"));
    PaneHost h(220, 500);
    zuZudozodiDid& p = *h.pane;
    // Declared after the host, the widget is destroyed before the pane. This order matters because
    // a Qt parent deletes its remaining children, which must not happen to an object on the stack.
    QWidget dialog;
    dialog.resize(50, 80);
    auto* label = new QLabel("Angle", &dialog);
    auto* check = new QCheckBox("Keep", &dialog);
    p.AddGroup("Dialog", "Task Options");
    p.SetGroupChild("Dialog", &dialog);
    const RECT& r = p.group(1).rcHeader;
    EXPECT_TRUE(dialog.isVisible());
    // The width of 50 is replaced by the header's, 212 - 8 = 204, while the height of 80 is kept
    // and becomes the body height.
    EXPECT_EQ(dialog.geometry(), QRect(r.Left, r.Bottom, r.Right - r.Left, 80));
    // Label and check box get the colour in their own palettes, so they blend into the body around
    // them.
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(240, 241, 245));
    EXPECT_EQ(check->palette().color(check->backgroundRole()), QColor(240, 241, 245));
    const QImage background = dialog.palette().brush(QPalette::Window).textureImage();
    // The background is a texture in the palette's window brush. Stop here if there is none,
    // because the pixel reads below need a real image.
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(background.pixelColor(10, 10), QColor(240, 241, 245));
    // Column 0 is the white border of the body, and the points further in have the fill colour.
    EXPECT_EQ(background.pixelColor(0, 10), QColor(Qt::white));

    // A picture box gets the background on its drawing surface.
    ui::PictureBox basket;
    basket.resize(30, 40);
    p.AddGroup("Editing", "Task Basket");
    p.SetGroupChild("Editing", &basket);
    EXPECT_EQ(basket.surface().pixelColor(10, 10), QColor(240, 241, 245));
    EXPECT_EQ(basket.surface().pixelColor(10, 0), QColor(Qt::white));

    // Collapsing hides the hosted widget and expanding shows it again; the group keeps it
    // meanwhile.
    p.ExpandGroup("Dialog", false);
    EXPECT_FALSE(dialog.isVisible());
    p.ExpandGroup("Dialog");
    EXPECT_TRUE(dialog.isVisible());

    // In the themed look the body colour is read back from the drawn background.
    ThemeProvider::setCurrent(std::make_unique<VisualStyle>("NormalColor"));
    // The refresh applies the new style at once, without waiting for events to be processed.
    p.Refresh();
    EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(214, 223, 247));
}

TEST(TaskPanePaint, ColourRoutines) {
    // Each channel is lightened on its own by an amount that falls in steps: 76 up to 31, 57 up to
    // 95, 38 up to 159, 19 up to 223, then 0. The inputs sit on both sides of these limits, so 31
    // gives 107 but 32 gives 89.
    const struct {
        quint32 in, out;
    } soft[] = {
        {RGB(0, 0, 128), RGB(76, 76, 166)},       {RGB(0, 0, 0), RGB(76, 76, 76)},
        {RGB(255, 255, 255), RGB(255, 255, 255)}, {RGB(31, 32, 95), RGB(107, 89, 152)},
        {RGB(96, 159, 160), RGB(134, 197, 179)},  {RGB(223, 224, 1), RGB(242, 224, 77)},
    };
    for (const auto& c : soft)
        EXPECT_EQ(zuZudozodiDid::SoftColor(c.in), c.out) << std::hex << c.in;

    quint8 r, g, b;
    // Red is in the lowest byte and blue in the third, so the hexadecimal digits read as blue,
    // green, red.
    zuZudozodiDid::Long2RGB(0x00123456, r, g, b);
    EXPECT_EQ(r, 0x56);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x12);

    ScopedTheme theme(std::make_unique<NoVisualStyle>());
    PaneHost h(100, 100);
    // Equal end colours must still fill the area. From (5, 5) with size 40 x 20 the last pixel is
    // (44, 24), and x = 45 is already outside.
    EXPECT_TRUE(h.pane->DoGradient(RGB(10, 20, 30), RGB(10, 20, 30), 0, 5, 5, 40, 20));
    for (QPoint pt : {QPoint(5, 5), QPoint(44, 24), QPoint(25, 15)})
        EXPECT_EQ(px(*h.pane, pt.x(), pt.y()), QColor(10, 20, 30));
    EXPECT_NE(px(*h.pane, 45, 15), QColor(10, 20, 30));
    // The dark end is at the left: this band is 100 wide and 10 high from y = 50, and row 55 runs
    // through its middle.
    h.pane->DoGradient(RGB(0, 0, 0), RGB(255, 255, 255), 0, 0, 50, 100, 10);
    EXPECT_LT(px(*h.pane, 1, 55).red(), px(*h.pane, 98, 55).red());

    // The cursor test includes the right and bottom edges.
    const QPoint o = h.pane->mapToGlobal(QPoint(0, 0));
    // The last pixel of a pane 100 wide is 99, yet 100 still counts as inside; 101 is the first
    // position outside.
    QCursor::setPos(o + QPoint(100, 100));
    EXPECT_TRUE(zuZudozodiDid::IsCursorInside(h.pane));
    QCursor::setPos(o + QPoint(101, 50));
    EXPECT_FALSE(zuZudozodiDid::IsCursorInside(h.pane));
}

TEST(TaskPanePaint, DesignTimePreview) {
    for (bool styled : {true, false}) {
        std::unique_ptr<ThemeProvider> style;
        if (styled)
            style = std::make_unique<Tinted<VisualStyle>>("NormalColor");
        else
            style = std::make_unique<Tinted<NoVisualStyle>>();
        ScopedTheme theme(std::move(style));
        PaneHost h(200, 150);
        // No group is added in this test, so a header at the sampled points can only come from the
        // preview that the false value switches on.
        h.pane->ReadProperties(PropertyBag(), AmbientProperties{false, QFont()});
        h.pane->Refresh();
        // The styled sample lies 2 pixels right of and 15 below the head's corner and gets a
        // tolerance. The classic one lies one pixel inside its box and must be exactly the
        // highlight colour.
        if (styled)  // the special head part at (3, 25)
            EXPECT_TRUE(near(px(*h.pane, 5, 40), QColor(0, 73, 181), 4));
        else  // the classic box from (6, 12)
            EXPECT_EQ(px(*h.pane, 7, 13), QColor(200, 0, 0));
    }
}
