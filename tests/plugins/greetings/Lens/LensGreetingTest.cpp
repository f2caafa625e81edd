// The lens greeting's window: the plain picture at its own size until the mouse moves, the
// lens of side 200 and parameter 30 at the pointer, and every key or click ending it.
#include "platform/ui/PictureBox.h"
#include "plugins/greetings/Lens/frmMain.h"
#include "plugins/greetings/runtime/modMain.h"
#include "plugins/screensavers/Lens/LensEngine.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::greetings;

namespace {

// Opens the lens window on a checkered picture and compares what it draws with a second LensEngine
// driven by hand. Mouse moves reach the picture box as events made here, so the real pointer plays
// no part. SetUp builds the pack, loads the window and counts its ended signals, and the tests
// then act through window_.
class LensGreetingWindow : public testing::Test {
protected:
    void SetUp() override {
        const QString path = dir_.file("Card.exe");
        // The squares give the lens edges to displace; on a single colour, bending the picture
        // could leave the pixels unchanged.
        jpeg_ = test::fncCheckerJpeg(QSize(300, 220), 6, QColor(20, 20, 90), QColor(250, 240, 200));
        test::writeAll(path, test::fncBuildPack("ELF-program", {{"Single", jpeg_}}));
        ASSERT_TRUE(modMain::subLoadImageListFrom(
            path, [] { return std::make_unique<LensGreeting::frmMain>(); }));
        window_ = static_cast<LensGreeting::frmMain*>(modMain::fncWindow());
        QObject::connect(window_, &GreetingWindow::ended, [this] { ++ends_; });
    }
    // Unloading here, before the fixture is destroyed, matters because the ended handler writes to
    // ends_ through this.
    void TearDown() override { modMain::subUnloadWindow(); }

    void moveTo(QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, window_->pic()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window_->pic(), &move);
    }

    test::ScratchDir dir_;
    QByteArray jpeg_;
    LensGreeting::frmMain* window_ = nullptr;
    int ends_ = 0;
};

}  // namespace

TEST_F(LensGreetingWindow, ShowsThePlainPictureUntilTheMouseMovesThenTheLensAtThePointer) {
    const QImage picture = window_->picMain->Picture()->image();
    EXPECT_EQ(window_->size(), QSize(300, 220));
    EXPECT_EQ(window_->pic()->geometry(), QRect(0, 0, 300, 220));
    EXPECT_FALSE(window_->picMain->isVisible());
    // A reference, so the later checks see the engine's state after the move without fetching it
    // again.
    const saver::lens::LensEngine& shown = window_->lens()->engine();
    EXPECT_EQ(shown.Table().size(), 200);
    EXPECT_EQ(shown.WorkBits(), shown.SourceBits());
    // The lens centred at the pointer, its row counted from the bottom (220 - 80).
    moveTo(QPointF(120, 80));
    // The same size, side, parameter and picture as the window's engine. Window y 80 becomes row
    // 140, so a missing flip would put the lens elsewhere and break the equality.
    saver::lens::LensEngine expected(300, 220, 200, 30);
    expected.subInitializeLens(picture);
    expected.subDrawLens(120, 140);
    EXPECT_EQ(shown.WorkBits(), expected.WorkBits());
    // Guards against both engines agreeing only because neither drew a lens.
    EXPECT_NE(shown.WorkBits(), shown.SourceBits());
    EXPECT_EQ(ends_, 0);
}

TEST_F(LensGreetingWindow, AnyKeyEndsIt) {
    // Even a key that types nothing.
    QTest::keyClick(window_->pic(), Qt::Key_Shift);
    EXPECT_EQ(ends_, 1);
    EXPECT_TRUE(window_->fncEnded());
}

TEST_F(LensGreetingWindow, AClickOnThePictureEndsIt) {
    QTest::mouseClick(window_->pic(), Qt::LeftButton, {}, QPoint(10, 10));
    // Press and release together count as one ending, not two.
    EXPECT_EQ(ends_, 1);
}
