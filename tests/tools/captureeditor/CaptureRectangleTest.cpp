// The capture rectangle editor on a known shot: its states, handles and hover test, the
// outline drawn into the shot and gone again, the crop, and the ways out.
#include "core/settings/SettingsRecords.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/shell/ShellWindows.h"
#include "tests/batch/support/OutputServices.h"
#include "tests/support/TestSupport.h"
#include "tests/tools/SideToolWindow.h"
#include "tools/ToolImageBox.h"
#include "tools/fCaptureRectangle.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>

using namespace pixmoor;
using Form = fCaptureRectangle;

namespace {

// Each test gets a fresh shot, folder and main window, while the editor itself is one shared
// default form. The destructor body runs before the members are destroyed, so the form is unloaded
// while main_ and folder_ still exist.
class CaptureRectangleTest : public ::testing::Test {
protected:
    // The shot is held as RGB32, the same format image() converts to, so comparing two images with
    // == is a matter of pixels and not of storage format.
    CaptureRectangleTest()
        : shot_(test::makePhoto(320, 200).convertToFormat(QImage::Format_RGB32)) {
        // The settings are global and may hold values from an earlier test, so they are set before
        // the form is shown.
        gCapture.folderPath = folder_.path();
        gCapture.GenericName = QStringLiteral("Captured");
        Form::ShowPicture(gdi::Picture::fromImage(shot_));
    }
    ~CaptureRectangleTest() override {
        Form::Unload();
        // Posted deletions normally wait for an event loop, which no test here runs. Delivering
        // them now keeps a form left for later deletion from reaching into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static Form& form() { return Form::Default(); }
    static QImage image() {
        return form().ImageBox1->Picture()->image().convertToFormat(QImage::Format_RGB32);
    }
    // A press, moves through the points and a release.
    static void drag(std::initializer_list<QPoint> points) {
        // The first point is the press and the others are moves; the release carries no position,
        // so the last point fixes the end. A single point gives a press and a release without a
        // move, and an empty list is not allowed because begin() is read at once.
        auto at = points.begin();
        form().ImageBox1_OnMouseDown(at->x(), at->y());
        for (++at; at != points.end(); ++at)
            form().ImageBox1_OnMouseMove(at->x(), at->y());
        form().ImageBox1_OnMouseUp();
    }
    // A move with no button down is what sets intHit and MousePointer, so the tests hover over a
    // spot before they press or double-click there.
    static void hover(int x, int y) { form().ImageBox1_OnMouseMove(x, y); }
    static int visibleHandles() {
        int count = 0;
        // Handles are numbered 1 to 8; slot 0 is left out of the count, matching an intHit of 0
        // for no handle.
        for (int i = 1; i <= 8; ++i)
            count += form().handles[std::size_t(i)].visible ? 1 : 0;
        return count;
    }

    test::SideToolWindow main_;
    test::ScratchDir folder_;
    QImage shot_;
};

TEST_F(CaptureRectangleTest, ADrawnRectangleIsCroppedFromTheCleanShotWhicheverCornerItStartsAt) {
    // The same two corners in both orders must give the same crop.
    const struct { QPoint from, to; } drags[] = {{{20, 30}, {120, 90}}, {{120, 90}, {20, 30}}};
    for (const auto& d : drags) {
        // The round before left a cropped picture and an idle form, so the full shot is shown
        // again to arm the editor.
        Form::ShowPicture(gdi::Picture::fromImage(shot_));
        EXPECT_EQ(form().intState, Form::stArmed);
        drag({d.from, QPoint(60, 60), d.to});
        EXPECT_EQ(form().intState, Form::stSelected);
        EXPECT_NE(image(), shot_) << "the outline and the handles are drawn into the shot";
        form().subCropToSelection();
        EXPECT_EQ(form().intState, Form::stIdle);
        // Both corner pixels belong to the crop: 120 - 20 + 1 = 101 wide and 90 - 30 + 1 = 61
        // high. Equality with the original shot also proves that no outline or handle pixel got
        // into the result.
        EXPECT_EQ(image(), shot_.copy(20, 30, 101, 61));
    }
}

TEST_F(CaptureRectangleTest, ButtonZeroWipesTheRectangleAndArmsANewOne) {
    drag({{10, 10}, {200, 150}});
    form().cmdBar_Click(0);
    EXPECT_EQ(form().intState, Form::stArmed);
    // The comparison covers the whole picture, so a single outline or handle pixel left behind
    // fails it.
    EXPECT_EQ(image(), shot_);
    EXPECT_EQ(visibleHandles(), 0);
    // A press without a move leaves a one-pixel rectangle, shown and wiped like any other.
    drag({{50, 50}});
    EXPECT_EQ(form().intState, Form::stSelected);
    form().subClearSelection();
    EXPECT_EQ(image(), shot_);
}

TEST_F(CaptureRectangleTest, MiddleHandlesShowFromSixteenPixels) {
    // Width and height are the distances between the corners, not pixel counts: 16 means x runs
    // from 40 to 56. At 15 wide two handles disappear and 6 remain, and when both sides are short
    // just the four corners are left.
    const struct {
        int width, height, visible;
        bool top, side;
    } rows[] = {{100, 60, 8, true, true},
                {15, 60, 6, false, true},
                {16, 60, 8, true, true},
                {100, 15, 6, true, false},
                {10, 10, 4, false, false}};
    for (const auto& r : rows) {
        // The old rectangle is wiped first; otherwise the editor would not be armed and the drag
        // would not draw a new one.
        form().cmdBar_Click(0);
        drag({{40, 40}, {40 + r.width, 40 + r.height}});
        EXPECT_EQ(visibleHandles(), r.visible) << r.width << "x" << r.height;
        EXPECT_EQ(form().handles[5].visible, r.top);
        EXPECT_EQ(form().handles[7].visible, r.side);
        // Handle 8 sits on the right edge at half height, rounded down: for a height of 15 that is
        // 40 + 7 = 47. Its position is checked even in the rows where it is hidden.
        EXPECT_EQ(form().handles[8].x, 40 + r.width);
        EXPECT_EQ(form().handles[8].y, 40 + r.height / 2);
    }
}

TEST_F(CaptureRectangleTest, HoverFindsTheLastHandleWithinThreePixelsOrTheHalfOpenInside) {
    // A rectangle 2 wide and 30 high puts left and right handles within reach of each other, which
    // makes the order of the search visible. It is also too narrow for the top middle handle, so
    // that one cannot win over handle 2 in the first row.
    drag({{10, 10}, {12, 40}});
    const struct {
        int x, y;
        std::int16_t hit;
        Qt::CursorShape pointer;
    } rows[] = {
        {11, 10, 2, Qt::SizeBDiagCursor},  // handles 1 and 2 both in reach: 2 wins
        {8, 12, 1, Qt::SizeFDiagCursor},
        {13, 40, 4, Qt::SizeFDiagCursor},
        {11, 25, 8, Qt::SizeHorCursor},
        {11, 20, Form::kHitInside, Qt::SizeAllCursor},
        {10, 32, Form::kHitInside, Qt::SizeAllCursor},
        {12, 32, 0, Qt::ArrowCursor},  // x2 itself is outside
        {30, 30, 0, Qt::ArrowCursor},
    };
    for (const auto& r : rows) {
        hover(r.x, r.y);
        EXPECT_EQ(form().intHit, r.hit) << r.x << "," << r.y;
        EXPECT_EQ(form().MousePointer, r.pointer) << r.x << "," << r.y;
    }
    // Drawn the other way the diagonal arrows swap.
    form().cmdBar_Click(0);
    drag({{100, 100}, {40, 40}});
    hover(100, 100);
    // The corner where the press began stays handle 1, although it is now the bottom right one.
    EXPECT_EQ(form().intHit, 1);
    EXPECT_EQ(form().MousePointer, Qt::SizeBDiagCursor);
}

TEST_F(CaptureRectangleTest, HandlesResizeTheirEdgesAndTheInsideMovesTheWholeRectangle) {
    drag({{40, 40}, {140, 100}});
    hover(140, 70);  // handle 8: the right edge
    ASSERT_EQ(form().intHit, 8);
    // The pointer also travels from y 70 to y 20, but a side handle changes its own edge alone, so
    // x2 becomes 180 and both y values stay.
    drag({{140, 70}, {180, 20}});
    EXPECT_EQ(std::vector<int>({form().x1, form().y1, form().x2, form().y2}),
              (std::vector<int>{40, 40, 180, 100}));

    hover(60, 60);
    ASSERT_EQ(form().intHit, Form::kHitInside);
    // The handlers are called one by one instead of through drag(), so that the state can be read
    // between press and release.
    form().ImageBox1_OnMouseDown(60, 60);
    EXPECT_EQ(form().intState, Form::stMoving);
    form().ImageBox1_OnMouseMove(70, 75);
    form().ImageBox1_OnMouseUp();
    // The move is the distance from the press, (10, 15), added to both corners: 40, 40 becomes 50,
    // 55 and 180, 100 becomes 190, 115.
    EXPECT_EQ(std::vector<int>({form().x1, form().y1, form().x2, form().y2}),
              (std::vector<int>{50, 55, 190, 115}));

    // A press outside resizes with no handle: nothing moves.
    hover(300, 190);
    form().ImageBox1_OnMouseDown(300, 190);
    EXPECT_EQ(form().intState, Form::stResizing);
    form().ImageBox1_OnMouseMove(250, 150);
    form().ImageBox1_OnMouseUp();
    EXPECT_EQ(std::vector<int>({form().x1, form().y1, form().x2, form().y2}),
              (std::vector<int>{50, 55, 190, 115}));
    form().subCropToSelection();
    // After a resize and a move the crop still matches the untouched shot, so redrawing left no
    // traces. The size is 190 - 50 + 1 = 141 by 115 - 55 + 1 = 61.
    EXPECT_EQ(image(), shot_.copy(50, 55, 141, 61));
}

TEST_F(CaptureRectangleTest, AcceptCropsIntoTheBasketAndNeedsARectangle) {
    main_.frmMain.show();
    form().cmdBar_Click(1);  // nothing drawn yet
    EXPECT_EQ(form().intState, Form::stArmed);
    EXPECT_TRUE(form().isVisible());
    // x1 equals x2 here, so the rectangle is refused although it is 50 high, and the basket stays
    // empty.
    drag({{30, 30}, {30, 80}});  // no width
    form().cmdBar_Click(1);
    EXPECT_EQ(main_.lvPages.listItems().Count(), 0);

    form().cmdBar_Click(0);
    drag({{30, 30}, {90, 70}});
    // The double click carries no position; it acts on the hit this hover leaves, here the inside.
    hover(50, 50);
    form().ImageBox1_OnDblClick();  // inside: accept
    EXPECT_FALSE(form().isVisible());
    // Accepting hides the form but keeps it loaded, unlike cancelling, which unloads it.
    EXPECT_TRUE(Form::Loaded());
    ASSERT_EQ(main_.lvPages.listItems().Count(), 1)
        << main_.reports.join(",").toStdString() << main_.prompts.join(",").toStdString();
    const QString path = main_.lvPages.listItems().Item(1)->Tag();
    EXPECT_TRUE(path.startsWith(folder_.path() + "/Captured_"));
    // The size text counts both edge pixels: 90 - 30 + 1 = 61 and 70 - 30 + 1 = 41.
    EXPECT_EQ(main_.lvPages.listItems().Item(1)->SubItems(1), QStringLiteral("61 X 41"));
    const QImage preview = main_.ibMain.Picture()->image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(preview, shot_.copy(30, 30, 61, 41));
    EXPECT_EQ(shell::fncWindowState(&main_.frmMain), shell::vbMaximized);
    EXPECT_TRUE(main_.frmMain.isVisible());
    EXPECT_EQ(main_.resizes, 1);
}

TEST_F(CaptureRectangleTest, DoubleClicksOutsideToggleTheToolBarAndOnTheFormCancel) {
    drag({{30, 30}, {90, 70}});
    hover(200, 150);
    // The tool bar's first state is not assumed; the test just requires that the double click
    // flips it.
    const bool shown = form().Toolbar1->isVisible();
    form().ImageBox1_OnDblClick();
    EXPECT_NE(form().Toolbar1->isVisible(), shown);
    // Moving near the top edge must leave the bar shown, whichever state the toggle left it in.
    form().Form_MouseMove(300, 4);
    EXPECT_TRUE(form().Toolbar1->isVisible());

    // The main window is hidden first so that finding it visible afterwards proves that cancelling
    // brought it back.
    main_.frmMain.hide();
    form().Form_DblClick();
    EXPECT_FALSE(Form::Loaded());
    EXPECT_EQ(shell::fncWindowState(&main_.frmMain), shell::vbMaximized);
    EXPECT_TRUE(main_.frmMain.isVisible());
    EXPECT_EQ(main_.lvPages.listItems().Count(), 0);
}

}  // namespace
