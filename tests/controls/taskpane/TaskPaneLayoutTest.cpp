#include "PaneFixture.h"

#include <QFontMetrics>
#include <QScrollBar>

using namespace pixmoor;
using pixmoor::test::PaneHost;

TEST(TaskPaneLayout, StacksHeadersItemsAndBodies) {
    PaneHost h(220, 600);
    zuZudozodiDid& p = *h.pane;
    EXPECT_TRUE(p.scrollBar()->isHidden());  // empty pane
    EXPECT_EQ(p.innerWidth(), 220);
    const qint32 W = 220;

    const QString longCaption =
        "A caption far too long to fit on one line of the pane, so that it wraps";
    p.AddSpecialGroup("Generate Document");
    p.AddItem("Special Group", "a", "Save");
    p.AddItem("Special Group", "sep", "");
    p.AddItem("Special Group", "b", longCaption);
    p.AddGroup("Dialog", "Task Options");
    p.ExpandGroup("Dialog", false);

    const auto& s = p.specialGroup();
    EXPECT_EQ(s.rcHeader, (RECT{8, 16, W - 8, 40}));
    const qint32 h1 = p.MeasureTextHeight(40, W - 16, "Save");
    const qint32 h3 = p.MeasureTextHeight(40, W - 16, longCaption);
    ASSERT_GT(h3, h1);  // the long caption wraps
    EXPECT_EQ(s.Items[0].rcLink.Top, 50);
    EXPECT_EQ(s.Items[0].rcLink.Bottom, 50 + h1);
    EXPECT_EQ(s.Items[0].rcLink.Left, 20);
    QFont regular = p.Font();
    EXPECT_EQ(s.Items[0].rcLink.Right, 40 + QFontMetrics(regular).horizontalAdvance("Save") + 1);
    // The separator has no height and takes only the gap.
    EXPECT_EQ(s.Items[1].rcLink.Top, 50 + h1 + 8);
    EXPECT_EQ(s.Items[1].rcLink.Bottom, s.Items[1].rcLink.Top);
    EXPECT_EQ(s.Items[2].rcLink.Top, 50 + h1 + 8 + 8);
    EXPECT_EQ(s.Items[2].rcLink.Right, W - 16);
    const qint32 sum = (h1 + 8) + 8 + (h3 + 8);
    EXPECT_EQ(s.lBodyHeight, 10 + sum + 8);
    EXPECT_EQ(p.group(1).rcHeader.Top, 40 + 10 + sum + 12 + 10);
    EXPECT_EQ(p.MeasureItemsHeight(-1), 24 + sum);

    // A collapsed special group advances by 16 + 24 + 6.
    p.ExpandGroup("Special Group", false);
    EXPECT_EQ(p.group(1).rcHeader.Top, 56);

    // An expanded group without items has a body of 22; a hosted widget gives its height, and
    // the next header starts 12 pixels below the body.
    p.HideSpecialGroup();
    p.ExpandGroup("Dialog");
    EXPECT_EQ(p.group(1).lBodyHeight, 22);
    QWidget hosted;
    hosted.resize(10, 100);
    p.AddGroup("Editing", "Task Basket");
    p.AddGroup("After", "After");
    p.SetGroupChild("Editing", &hosted);
    const RECT& eh = p.group(2).rcHeader;
    EXPECT_EQ(p.group(2).lBodyHeight, 100);
    EXPECT_EQ(p.group(3).rcHeader.Top, eh.Bottom + 100 + 12);
    EXPECT_EQ(hosted.geometry(), QRect(8, eh.Bottom, W - 16, 100));

    // The details text column runs from 20 to W - 24, below the bold title.
    p.AddDetailsGroup("Details", "Title", "Some text");
    const RECT& d = p.detailsTextRect();
    EXPECT_EQ(d.Left, 20);
    EXPECT_EQ(d.Right, W - 24);
    EXPECT_EQ(p.detailsGroup().rcHeader.Top, p.group(3).rcHeader.Bottom + 10 + 6 + 12 + 8);
}

TEST(TaskPaneLayout, ScrollBarFollowsTheContentHeight) {
    PaneHost h(200, 300);
    zuZudozodiDid& p = *h.pane;
    QWidget hosted;
    p.AddGroup("Dialog", "Task Options");
    // One group hosting a widget of height c takes c + 36 pixels.
    hosted.resize(10, 264);
    p.SetGroupChild("Dialog", &hosted);
    EXPECT_TRUE(p.scrollBar()->isHidden());  // exactly as tall as the pane
    EXPECT_EQ(p.scrollBar()->maximum(), 1);

    hosted.resize(10, 265);
    p.Refresh();
    EXPECT_FALSE(p.scrollBar()->isHidden());
    EXPECT_EQ(p.scrollBar()->maximum(), 1);
    EXPECT_EQ(p.scrollBar()->pageStep(), 300);
    EXPECT_EQ(p.scrollBar()->singleStep(), 4);
    EXPECT_EQ(p.innerWidth(), 200 - p.scrollBar()->width());
    EXPECT_EQ(p.group(1).rcHeader.Right, p.innerWidth() - 8);

    hosted.resize(10, 600);
    p.Refresh();
    EXPECT_EQ(p.scrollBar()->maximum(), 336);
    p.scrollBar()->setValue(100);
    EXPECT_EQ(p.scrollOffset(), 100);
    EXPECT_EQ(p.group(1).rcHeader.Top, 10 - 100);

    // A taller pane that fits the content hides the bar, resets the offset and uses the full
    // width again.
    p.resize(200, 700);
    EXPECT_TRUE(p.scrollBar()->isHidden());
    EXPECT_EQ(p.scrollOffset(), 0);
    EXPECT_EQ(p.group(1).rcHeader.Top, 10);
    EXPECT_EQ(p.innerWidth(), 200);

    // A hidden pane never shows the bar.
    p.hide();
    p.resize(200, 300);
    p.Refresh();
    EXPECT_TRUE(p.scrollBar()->isHidden());
}
