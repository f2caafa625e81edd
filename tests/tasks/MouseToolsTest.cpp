// The mouse tools on the preview: the crop frame's states, handles and pointers, the crop points
// of a zoomed view, the red-eye ellipse, the position and back-colour picks, and the "File"
// popup of the right button.
#include "tests/tasks/TaskEditingFixture.h"

#include "core/helpers/SelectionFrame.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <optional>

namespace pixmoor::test {
namespace {

// The pointer the whole application shows (the arrow when nothing overrides it).
Qt::CursorShape pointer() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

TEST(SelectionFrameTest, HandlesShowOnlyOnEdgesLongEnough) {
    struct Case {
        SelectionFrame frame;
        bool middleOfY;  // handles 5 and 6
        bool middleOfX;  // handles 7 and 8
    };
    for (const Case& c : {Case{{0, 0, 15, 40}, false, true}, Case{{0, 0, 40, 15}, true, false},
                          Case{{40, 30, 24, 14}, true, true}, Case{{0, 0, 0, 0}, false, false}}) {
        const auto h = c.frame.fncHandles();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(h[std::size_t(i)].blnVisible);
        EXPECT_EQ(h[4].blnVisible, c.middleOfY);
        EXPECT_EQ(h[5].blnVisible, c.middleOfY);
        EXPECT_EQ(h[6].blnVisible, c.middleOfX);
        EXPECT_EQ(h[7].blnVisible, c.middleOfX);
    }
    // Middles truncate towards zero; corners stay as dragged.
    const auto h = SelectionFrame{-5, 0, 2, 31}.fncHandles();
    EXPECT_EQ(h[4].intX, -1);
    EXPECT_EQ(h[6].intY, 15);
    EXPECT_EQ(h[1].intX, 2);
}

TEST(SelectionFrameTest, HitTestTakesTheHighestHandleThenTheInside) {
    const SelectionFrame frame{10, 10, 50, 40};
    auto handles = frame.fncHandles();
    // A corner and a middle handle both within reach: the middle one (higher index) wins.
    handles[4] = {11, 11, true};
    EXPECT_EQ(frame.fncHitTest(handles, 10, 10), 5);
    handles[4].blnVisible = false;
    EXPECT_EQ(frame.fncHitTest(handles, 12, 12), 1);
    EXPECT_EQ(frame.fncHitTest(handles, 13, 10), SelectionFrame::kInside);  // 3 away
    EXPECT_EQ(frame.fncHitTest(handles, 9, 30), 0);

    // Dragged up and left: inside is X2 < x <= X1 and Y2 < y <= Y1.
    const SelectionFrame back{50, 40, 10, 10};
    const auto none = std::array<tSelectionHandle, 8>{};
    struct Probe {
        int x, y;
        std::int16_t hit;
    };
    for (const Probe& p :
         {Probe{50, 40, 9}, Probe{11, 11, 9}, Probe{10, 20, 0}, Probe{30, 10, 0}, Probe{51, 20, 0}})
        EXPECT_EQ(back.fncHitTest(none, p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST(SelectionFrameTest, PointerResizeAndMove) {
    const SelectionFrame ordered{10, 10, 50, 40}, back{50, 40, 10, 10};
    struct Case {
        std::int16_t hit;
        Qt::CursorShape forOrdered, forBack;
    };
    for (const Case& c : {Case{1, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
                          Case{4, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
                          Case{2, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
                          Case{3, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
                          Case{5, Qt::SizeVerCursor, Qt::SizeVerCursor},
                          Case{8, Qt::SizeHorCursor, Qt::SizeHorCursor},
                          Case{9, Qt::SizeAllCursor, Qt::SizeAllCursor},
                          Case{0, Qt::ArrowCursor, Qt::ArrowCursor}}) {
        EXPECT_EQ(ordered.fncPointer(c.hit), c.forOrdered) << c.hit;
        EXPECT_EQ(back.fncPointer(c.hit), c.forBack) << c.hit;
    }
    struct Resize {
        std::int16_t hit;
        SelectionFrame expected;
    };
    for (const Resize& r :
         {Resize{0, {10, 20, 30, 40}}, Resize{1, {99, 88, 30, 40}}, Resize{2, {10, 88, 99, 40}},
          Resize{3, {99, 20, 30, 88}}, Resize{4, {10, 20, 99, 88}}, Resize{5, {10, 88, 30, 40}},
          Resize{6, {10, 20, 30, 88}}, Resize{7, {99, 20, 30, 40}}, Resize{8, {10, 20, 99, 40}}}) {
        SelectionFrame f{10, 20, 30, 40};
        f.subResize(r.hit, 99, 88);
        EXPECT_EQ(std::tie(f.X1, f.Y1, f.X2, f.Y2),
                  std::tie(r.expected.X1, r.expected.Y1, r.expected.X2, r.expected.Y2))
            << r.hit;
    }
    SelectionFrame f{50, 40, 10, 10};
    f.subMove(70, 45, 5, 5);  // grabbed 5, 5 right of and below (X1, Y1)
    EXPECT_EQ(std::tie(f.X1, f.Y1, f.X2, f.Y2), std::make_tuple(65, 40, 25, 10));
}

class MouseToolsTest : public TaskEditingTest {
protected:
    void SetUp() override {
        TaskEditingTest::SetUp();
        loadImage(320, 240);
        w->CmdPreviewEdit_Click();
        gCurrentTask.functionID = tfCrop;
        w->subLoadFilters();
        view(320, 240);
        ib().Set_AutoZoom(false);
        ib().Set_Zoom(100);
        pixels_ = ib().Control().PictureData();
    }
    void TearDown() override {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        TaskEditingTest::TearDown();
    }
    imagebox::ImageBox& ib() { return w->ibMain->box(); }
    // The preview's window and the box inside it at that size.
    void view(int width, int height) {
        w->ibMainWidget->resize(width, height);
        ib().Control().SetClientSize(width, height);
    }
    std::int16_t state() const { return w->intSelectionState; }
    std::tuple<int, int, int, int> corners() const {
        return {ed->intSelX1, ed->intSelY1, ed->intSelX2, ed->intSelY2};
    }
    std::size_t figures() { return ib().Control().Overlay().size(); }
    void down(int x, int y, std::int16_t button = 1) { w->ibMain_OnMouseDown(button, 0, x, y); }
    void move(int x, int y) { w->ibMain_OnMouseMove(0, x, y); }
    void up(int x, int y) { w->ibMain_OnMouseUp(1, 0, x, y); }
    // Mouse events as the user makes them over the preview's window.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), w->ibMainWidget->mapToGlobal(QPointF(at)), button,
                          held, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ibMainWidget, &event);
    }
    void drag(QPoint from, QPoint to) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
    // The picture's pixels did not change.
    void expectPixelsKept() { EXPECT_EQ(ib().Control().PictureData(), pixels_); }

    QByteArray pixels_;
};

TEST_F(MouseToolsTest, FrameIsDrawnMovedAndResizedOnTheOverlayOnly) {
    ed->chkCropMouse->setChecked(true);
    EXPECT_TRUE(ed->blnCropMouse);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(ed->lngSelectionType, 2);

    // Each step: the event, then the state, corners, overlay figures (frame 1, each visible
    // handle 2 more) and pointer it leaves.
    enum Kind { Down, Move, Up };
    struct Step {
        Kind kind;
        int x, y;
        std::int16_t state;
        std::tuple<int, int, int, int> corners;
        std::size_t figures;
        Qt::CursorShape pointer;
    };
    const Step steps[] = {
        {Move, 5, 5, 1, {0, 0, 0, 0}, 0, Qt::CrossCursor},
        {Down, 10, 10, 2, {10, 10, 10, 10}, 0, Qt::CrossCursor},  // nothing drawn yet
        {Move, 60, 50, 2, {10, 10, 60, 50}, 1, Qt::CrossCursor},
        {Up, 60, 50, 3, {10, 10, 60, 50}, 17, Qt::ArrowCursor},  // eight handles
        {Move, 35, 30, 3, {10, 10, 60, 50}, 17, Qt::SizeAllCursor},
        {Move, 61, 51, 3, {10, 10, 60, 50}, 17, Qt::SizeFDiagCursor},
        {Move, 35, 11, 3, {10, 10, 60, 50}, 17, Qt::SizeVerCursor},
        {Move, 9, 30, 3, {10, 10, 60, 50}, 17, Qt::SizeHorCursor},
        // Move: the handles go at the press and come back at the release.
        {Move, 35, 30, 3, {10, 10, 60, 50}, 17, Qt::SizeAllCursor},
        {Down, 35, 30, 5, {10, 10, 60, 50}, 1, Qt::SizeAllCursor},
        {Move, 45, 35, 5, {20, 15, 70, 55}, 1, Qt::SizeAllCursor},
        {Up, 45, 35, 3, {20, 15, 70, 55}, 17, Qt::ArrowCursor},
        // Resize by the corner of the second point, past the first: the frame turns over.
        {Move, 70, 55, 3, {20, 15, 70, 55}, 17, Qt::SizeFDiagCursor},
        {Down, 70, 55, 4, {20, 15, 70, 55}, 1, Qt::SizeFDiagCursor},
        {Move, 5, 8, 4, {20, 15, 5, 8}, 1, Qt::SizeFDiagCursor},
        {Up, 5, 8, 3, {20, 15, 5, 8}, 9, Qt::ArrowCursor},  // 15 x 7: corners only
        {Move, 20, 15, 3, {20, 15, 5, 8}, 9, Qt::SizeBDiagCursor},
        // A press outside frame and handles changes nothing; the handles are hidden meanwhile.
        {Move, 200, 200, 3, {20, 15, 5, 8}, 9, Qt::ArrowCursor},
        {Down, 200, 200, 4, {20, 15, 5, 8}, 1, Qt::ArrowCursor},
        {Move, 210, 220, 4, {20, 15, 5, 8}, 1, Qt::ArrowCursor},
        {Up, 210, 220, 3, {20, 15, 5, 8}, 9, Qt::ArrowCursor},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.kind == Down ? down(s.x, s.y) : s.kind == Move ? move(s.x, s.y) : up(s.x, s.y);
        EXPECT_EQ(state(), s.state) << "step " << n;
        EXPECT_EQ(corners(), s.corners) << "step " << n;
        EXPECT_EQ(figures(), s.figures) << "step " << n;
        EXPECT_EQ(pointer(), s.pointer) << "step " << n;
        expectPixelsKept();
        ++n;
    }
    // One override pointer at a time: one restore brings the arrow back.
    move(10, 12);
    ASSERT_EQ(pointer(), Qt::SizeAllCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(pointer(), Qt::ArrowCursor);

    // The frame as the view shows it: the dashed outline inverts the picture there.
    const QImage shown = w->ibMainWidget->grab().toImage();
    const QRgb base = shown.pixel(100, 100) & 0xFFFFFF;
    EXPECT_NE(shown.pixel(12, 9) & 0xFFFFFF, base);  // top edge of the frame (6..19, 9..14)

    // A panel reload erases frame and handles: nothing is left, the picture is as it was.
    w->subLoadTaskPanel();
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(figures(), 0u);
    EXPECT_EQ(corners(), std::make_tuple(0, 0, 0, 0));
    expectPixelsKept();
}

TEST_F(MouseToolsTest, MouseEventsOfThePreviewReachTheTools) {
    ed->chkCropMouse->setChecked(true);
    drag({30, 40}, {90, 100});
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(corners(), std::make_tuple(30, 40, 90, 100));
    EXPECT_EQ(std::tie(ed->lngCropX1, ed->lngCropY1, ed->lngCropX2, ed->lngCropY2),
              std::make_tuple(30, 40, 90, 100));
    EXPECT_EQ(ed->lblSelectRegionStart->text(), QStringLiteral("X : 30 ; Y : 40"));
    EXPECT_EQ(ed->lblSelectRegionEnd->text(), QStringLiteral("X : 90 ; Y : 100"));
    // The release ends crop by mouse but leaves the panel changed, Preview enabled.
    EXPECT_FALSE(ed->blnCropMouse);
    EXPECT_FALSE(ed->chkCropMouse->isChecked());
    EXPECT_TRUE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdApply->isEnabled());
    expectPixelsKept();
}

TEST_F(MouseToolsTest, ReleasingCropByMouseByHandLeavesNothingToPreview) {
    ed->chkCropMouse->setChecked(true);
    EXPECT_TRUE(ed->blnSettingsChanged);
    ed->chkCropMouse->setChecked(false);
    EXPECT_FALSE(ed->blnCropMouse);
    EXPECT_FALSE(ed->blnSettingsChanged);
}

TEST_F(MouseToolsTest, ZoomedViewRecordsCropPointsAndDrawsNoFrame) {
    view(160, 120);
    ib().Set_AutoZoom(true);
    std::int32_t zoomedWidth = 0;
    ib().Get_ZoomedWidth(zoomedWidth);
    ASSERT_EQ(zoomedWidth, 160);
    QTimer::singleShot(0, [this] { drag({10, 12}, {50, 40}); });
    ed->chkCropMouse->setChecked(true);  // returns once the box's own rectangle is dragged
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(ed->lngSelectionType, 0);
    EXPECT_EQ(figures(), 0u);
    EXPECT_EQ(std::tie(ed->lngCropX1, ed->lngCropY1, ed->lngCropX2, ed->lngCropY2),
              std::make_tuple(10, 12, 50, 40));
    EXPECT_EQ(ed->lblSelectRegionEnd->text(), QStringLiteral("X : 50 ; Y : 40"));
    imagebox::TxSelectionType kind = imagebox::seNone;
    ib().Get_SelectionType(kind);
    EXPECT_EQ(kind, imagebox::seRectangle);
    EXPECT_FALSE(ed->chkCropMouse->isChecked());
    EXPECT_TRUE(ed->blnSettingsChanged);
    expectPixelsKept();
}

TEST_F(MouseToolsTest, RedEyeLetsTheBoxDragAnEllipseForOneDrag) {
    gCurrentTask.functionID = tfRedEye;
    w->subLoadFilters();
    ed->subEnableTaskButtons(false);
    QTimer::singleShot(0, [this] { drag({20, 20}, {60, 50}); });
    ed->chkRedEye->setChecked(true);
    imagebox::TxSelectionType kind = imagebox::seNone;
    ib().Get_SelectionType(kind);
    EXPECT_EQ(kind, imagebox::seEllipse);
    EXPECT_FALSE(ed->chkRedEye->isChecked());  // the release ended the tool
    EXPECT_TRUE(ed->cmdApply->isEnabled());
    EXPECT_EQ(state(), 0);
    expectPixelsKept();
}

TEST_F(MouseToolsTest, PositionPickFollowsThePointerForTextAndWatermark) {
    struct Case {
        std::int32_t task;
        std::int32_t TaskEditor::*x;
        std::int32_t TaskEditor::*y;
    };
    for (const Case& c : {Case{tfText, &TaskEditor::lngTextX, &TaskEditor::lngTextY},
                          Case{tfWatermark, &TaskEditor::lngMergeLeft, &TaskEditor::lngMergeTop},
                          Case{tfBrightness, nullptr, nullptr}}) {
        gCurrentTask.functionID = c.task;
        w->subLoadFilters();
        ed->lngTextX = ed->lngTextY = ed->lngMergeLeft = ed->lngMergeTop = -1;
        ed->chkSelectLocation->setChecked(true);
        ASSERT_TRUE(ed->blnSelectLocation);
        move(30, 40);
        if (c.x) {
            EXPECT_EQ(ed->*c.x, 30);
            EXPECT_EQ(ed->*c.y, 40);
            EXPECT_EQ(ed->lblSelectLocation->text(), QStringLiteral("X-30; Y-40"));
            EXPECT_EQ(pointer(), Qt::IBeamCursor);
        } else {
            EXPECT_EQ(pointer(), Qt::ArrowCursor);
        }
        ed->blnSettingsChanged = false;
        up(33, 44);
        if (c.x)
            EXPECT_EQ(std::tie(ed->*c.x, ed->*c.y), std::make_tuple(33, 44));
        else
            EXPECT_EQ(std::tie(ed->lngTextX, ed->lngMergeLeft), std::make_tuple(-1, -1));
        // The pick serves one drag and marks the panel changed, whatever the task.
        EXPECT_FALSE(ed->blnSelectLocation);
        EXPECT_FALSE(ed->chkSelectLocation->isChecked());
        EXPECT_TRUE(ed->blnSettingsChanged);
        EXPECT_EQ(pointer(), Qt::ArrowCursor);
    }
}

TEST_F(MouseToolsTest, BackColourSamplesThePicturePixelUnderThePointer) {
    // A picture of distinct pixels shown at half size: preview (x, y) is pixel (2x, 2y).
    QImage picture(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    box().ReadBinary(imagebox::gfPNG, png);
    view(100, 50);
    ib().Set_AutoZoom(true);
    gCurrentTask.functionID = tfCanvas;
    w->subLoadFilters();
    ed->picCropBackColor->setBackColor(0x123456);
    ed->subEnableTaskButtons(false);

    ed->chkCropBackColor->setChecked(true);
    EXPECT_EQ(ed->lngSelectionType, 4);
    down(10, 20);
    const auto ole = [](int r, int g, int b) { return std::int32_t(r | g << 8 | b << 16); };
    EXPECT_EQ(std::tie(ed->lngPickX, ed->lngPickY), std::make_tuple(20, 40));
    EXPECT_EQ(ed->picCropBackColor->BackColor(), ole(20, 40, 7));
    com::OleColor background{};
    ib().Get_BGColor(background);
    EXPECT_EQ(std::int32_t(background.Value), ole(20, 40, 7));
    EXPECT_TRUE(ed->blnSettingsChanged);
    EXPECT_TRUE(ed->cmdApply->isEnabled());
    move(30, 5);  // the button follows the pointer
    EXPECT_EQ(ed->picCropBackColor->BackColor(), ole(60, 10, 7));
    // Outside the picture (the pointer captured beyond it) the colour stays.
    move(150, 5);
    move(-3, 5);
    EXPECT_EQ(ed->picCropBackColor->BackColor(), ole(60, 10, 7));
    ib().Get_BGColor(background);
    EXPECT_EQ(std::int32_t(background.Value), ole(60, 10, 7));
    // The release ends the pick.
    up(30, 5);
    EXPECT_FALSE(ed->chkCropBackColor->isChecked());
    EXPECT_EQ(ed->lngSelectionType, 0);
    move(40, 5);
    EXPECT_EQ(ed->picCropBackColor->BackColor(), ole(60, 10, 7));
}

TEST_F(MouseToolsTest, RightPressOpensTheFileMenuInEveryState) {
    ed->chkCropMouse->setChecked(true);
    down(10, 10);
    move(50, 40);
    up(50, 40);
    ASSERT_EQ(state(), 3);
    const auto before = corners();
    const std::size_t shown = figures();
    QMenu* file = w->Dummy->mnuSavePreviewAsParent;
    send(QEvent::MouseButtonPress, {30, 30}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(file->isVisible());
    file->hide();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(corners(), before);
    EXPECT_EQ(figures(), shown);

    int opened = 0;
    ed->window().subPopupFileMenu = [&opened] { ++opened; };
    for (std::int16_t s : {0, 1, 2, 4, 5}) {
        w->intSelectionState = s;
        move(35, 30);
        down(20, 20, 2);
        EXPECT_EQ(state(), s);
        EXPECT_EQ(pointer(), Qt::ArrowCursor);
    }
    EXPECT_EQ(opened, 5);
    expectPixelsKept();
}

}  // namespace
}  // namespace pixmoor::test
