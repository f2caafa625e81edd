// The layout pass: the preview container by arrangement, fit mode and JPEG toolbar, the
// arrangements read from the splitter wiring, the minimum window size, the browse tabs.
#include "controls/splitter/Splitter.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>

namespace pixmoor::test {
namespace {

class LayoutTest : public MainWindowTest {};

// The container's rectangle for each row of the table, at two pane sizes. H 25, J 28, Sv and
// Sh 17, E 235, I 45.
TEST(PreviewRect, TheTenRowsAtTwoPaneSizes) {
    const struct {
        int arrangement;  // 0 edit, 1 without metadata, 2 browse
        bool fit;
        bool jpeg;
        int x, y;
        int widthLess, heightLess;  // W - widthLess, Hp - heightLess
    } rows[] = {
        {0, true, true, 28, 25, 235 + 28, 25},
        {0, true, false, 0, 25, 235, 25},
        {0, false, true, 28, 25, 17 + 235 + 28, 25 + 17},
        {0, false, false, 0, 25, 17 + 235, 25 + 17},
        {1, true, false, 0, 25, 10, 25},
        {1, false, false, 0, 25, 17 + 10, 25 + 17},
        {2, true, true, 28, 26, 1 + 28, 25 + 2 + 45},
        {2, true, false, 1, 26, 1, 25 + 2 + 45},
        {2, false, true, 28, 26, 17 + 1 + 28, 25 + 17 + 2 + 45},
        {2, false, false, 1, 26, 17 + 1, 25 + 17 + 2 + 45},
    };
    for (const QSize pane : {QSize(640, 480), QSize(1013, 377)}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(testing::Message() << "arrangement " << r.arrangement << " fit " << r.fit
                                            << " jpeg " << r.jpeg << " pane " << pane.width());
            const QRect rect =
                frmMain::fncPreviewRect(r.arrangement, r.fit, r.jpeg, pane.width(), pane.height());
            EXPECT_EQ(rect, QRect(r.x, r.y, pane.width() - r.widthLess, pane.height() - r.heightLess));
        }
    }
}

TEST_F(LayoutTest, TheArrangementFollowsTheSplitterWiringAlone) {
    auto w = start();
    w->resize(1000, 700);
    w->show();
    // Browse, no image: no scroll bars, no information strip, container 1 px inside the pane.
    w->subResize();
    EXPECT_EQ(w->fncArrangement(), 2);
    const int W = w->picView->width(), Hp = w->picView->height();
    EXPECT_EQ(w->PicViewImage->geometry(), QRect(1, 26, W - 1, Hp - 27));
    EXPECT_FALSE(w->vsbView->isVisible());
    EXPECT_FALSE(w->picInfo->isVisible());
    EXPECT_FALSE(w->CmdPreviewEdit->isEnabled());
    EXPECT_FALSE(w->eb->isVisible());
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("zoom")).Text(), QStringLiteral("100%"));

    // Without metadata: the preview pane fills its splitter.
    w->splView->setLeftOrTopControl(nullptr);
    w->splView->setRightOrBottomControl(nullptr);
    w->subResize();
    EXPECT_EQ(w->fncArrangement(), 1);
    EXPECT_EQ(w->picView->geometry(), QRect(0, 0, w->splView->width(), w->splView->height()));

    // Edit: the preview pane fills the client area above the status bar, the task pane beside
    // the container.
    w->splMain->setLeftOrTopControl(nullptr);
    w->splRight->setRightOrBottomControl(nullptr);
    w->subResize();
    EXPECT_EQ(w->fncArrangement(), 0);
    EXPECT_EQ(w->picView->size(), w->centralWidget()->size());
    EXPECT_TRUE(w->eb->isVisible());
    EXPECT_EQ(w->eb->width(), w->fncTaskPaneWidth());
    EXPECT_GE(w->fncTaskPaneWidth(), 235);
    close(w);
}

TEST_F(LayoutTest, AWindowShrunkBelowTheMinimumSpringsBackOnThatAxisOnly) {
    auto w = start();
    w->show();
    const int tpp = ui::twipsPerPixel();
    const int minimumWidth = (8000 + tpp - 1) / tpp;
    const int minimumHeight = (6000 + tpp - 1) / tpp;
    w->resize(300, 700);
    QApplication::processEvents();
    ASSERT_LT(w->minimumSizeHint().width(), minimumWidth);
    EXPECT_EQ(w->frameGeometry().width(), minimumWidth);
    EXPECT_EQ(w->height(), 700);
    w->resize(800, 200);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), 800);
    EXPECT_EQ(w->frameGeometry().height(), minimumHeight);
    close(w);
}

TEST_F(LayoutTest, DroppingASplitterBarLaysOutThePanesAgain) {
    auto w = start();
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    const int before = w->lvFolder->width();
    w->splLeft->picSplitter_MouseDown(1, 0, 0, 0);
    w->splLeft->picSplitter_MouseMove(1, 0, 3000, 10);
    EXPECT_EQ(w->lvFolder->width(), before);  // nothing moves while the bar is dragged
    w->splLeft->picSplitter_MouseUp(1, 0, 3000, 10);
    EXPECT_GT(w->lvFolder->width(), before);
    EXPECT_EQ(w->lvFolder->width(), w->picFolder->width() - 2);
    close(w);
}

TEST_F(LayoutTest, BothBrowseTabsShareOneRectangle) {
    auto w = start();
    w->resize(900, 700);
    w->show();
    w->subResize();
    EXPECT_TRUE(w->picFileSystem->isVisible());
    EXPECT_FALSE(w->lvEdit->isVisible());
    w->tbsBrowse->setCurrentIndex(1);
    EXPECT_FALSE(w->picFileSystem->isVisible());
    EXPECT_TRUE(w->lvEdit->isVisible());
    EXPECT_TRUE(w->picEditBar->isVisible());
    EXPECT_EQ(w->lbl[27]->text(), QStringLiteral("Task Basket"));
    EXPECT_EQ(w->lvEdit->geometry(), w->picFileSystem->geometry());
    w->tbsBrowse->setCurrentIndex(0);
    EXPECT_EQ(w->lbl[27]->text(), QStringLiteral("Browse File System"));
    close(w);
}

}  // namespace
}  // namespace pixmoor::test
