// The sliding effect without a screen: the two phases and where each picture enters, the mouse
// gestures that end a run, and the template's settings dialog.
#include "platform/gdi/Picture.h"
#include "platform/registry/Registry.h"
#include "platform/ui/PictureBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Sliding/Sliding.h"
#include "plugins/screensavers/Sliding/SlidingSettings.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <random>

using namespace pixmoor;
using namespace pixmoor::saver;
using namespace pixmoor::saver::sliding;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// Drives the sliding effect by calling its timer handlers directly and sending mouse events
// straight to the window, so results depend on tick counts rather than elapsed time. The usual
// path stores a speed, builds a 400 x 300 window, starts a Sliding on it, then ticks and compares
// the picture's position. Settings go to a scratch configuration folder, and the preview flag and
// picture list are globals that SetUp puts into a known state. A speed has to be stored before the
// effect starts, because the tests expect the effect to run at the value found then.
class SlidingEffect : public testing::Test {
protected:
    // The picture list outlives a test, so it is emptied here. Without that, a pack loaded by
    // another test could replace the single picture from makeWindow at a phase change, and the
    // expected positions depend on its size.
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        modMain::gblnPreview = 0;
        modMain::gImageIndex.clear();
    }
    void TearDown() override {
        modMain::gblnPreview = 0;
        qputenv("XDG_CONFIG_HOME", saved_);
    }

    // A 400 x 300 window showing a picture of `picture` size, placed as the window places it.
    std::unique_ptr<frmMain> makeWindow(const QSize& picture) {
        // The window is never shown, and Qt holds back the resize event of a hidden widget.
        // Form_Resize is therefore called by hand, after the picture is set, because the placement
        // depends on both sizes: a 100 x 80 picture lands at (150, 110).
        auto window = std::make_unique<frmMain>(plain_);
        window->resize(400, 300);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        window->picMain->setPicture(gdi::Picture::fromImage(image));
        window->Form_Resize();
        // The counter belongs to the fixture, not to the window, so a test that builds several
        // windows has to reset it between them.
        QObject::connect(window.get(), &frmMain::ended, [this] { ++ended_; });
        return window;
    }
    // One tick of whichever phase runs.
    static void tick(Sliding& sliding) {
        // Exactly one phase timer may be active at any tick. Both running would move the picture
        // diagonally, and neither would leave it stuck.
        ASSERT_NE(sliding.tmrRight.isActive(), sliding.tmrDown.isActive());
        if (sliding.tmrRight.isActive())
            sliding.tmrRight_Timer();
        else
            sliding.tmrDown_Timer();
    }

    TemplateProfile plain_;
    int ended_ = 0;
    test::ScratchDir dir_;
    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

// Traces the small picture at 10 pixels a tick: 25 ticks take x from 150 to 400, which equals the
// width and does not yet switch. Tick 26 would reach 410, so the vertical phase starts at y = -80,
// the picture's own height above the window. From there 38 ticks reach 300, and the next one
// starts the horizontal phase at x = -100.
TEST_F(SlidingEffect, PhasesAlternateWhenTheEdgePassesTheFarSide) {
    // Window 400 x 300. A phase changes on the tick that takes the left (top) edge beyond the
    // width (height), not on the one that reaches it; the next picture is centred across the
    // move without clamping and starts just outside the near edge.
    const struct Step {
        int ticks;       // ticks since the previous row
        QPoint at;       // the picture's top left corner after them
        bool rightward;  // the horizontal phase runs
    } small[] =
        {
            {0, {150, 110}, true},   // the first picture starts centred
            {25, {400, 110}, true},  // its left edge on the right edge: still going
            {1, {150, -80}, false},  // beyond it: the next drops in from above, centred
            {38, {150, 300}, false},
            {1, {-100, 110}, true},  // beyond the bottom: the next enters from the left
            {50, {400, 110}, true},
            {1, {150, -80}, false},
        },
      large[] = {
          {0, {0, 0}, true},  // larger than the window: placed at the corner
          {40, {400, 0}, true},
          {1, {-100, -500}, false},  // centred all the same: (400 - 600) / 2
          {80, {-100, 300}, false},
          {1, {-600, -100}, true},
      };
    // The step tables differ in length, so each row carries a pointer and a count. Both rows use
    // speed 10, which divides the distances exactly and lets the picture land on the edge itself,
    // the case where "reaches" and "passes" differ.
    const struct {
        QSize picture;
        const char* stored;
        const Step* steps;
        size_t count;
    } cases[] = {
        {{100, 80}, "10", small, std::size(small)},
        {{600, 500}, "10", large, std::size(large)},
    };
    for (const auto& c : cases) {
        settings::subSaveSetting(Sliding::kSpeedKey, c.stored);
        auto window = makeWindow(c.picture);
        Sliding sliding;
        sliding.subStartEffect(*window);
        // Ticks accumulate from row to row and the effect is never restarted in between, so a
        // wrong tick count in one row shifts the rows after it.
        for (size_t i = 0; i < c.count; ++i) {
            for (int t = 0; t < c.steps[i].ticks; ++t)
                tick(sliding);
            EXPECT_EQ(window->picMain->pos(), c.steps[i].at) << c.picture.width() << " row " << i;
            EXPECT_EQ(sliding.tmrRight.isActive(), c.steps[i].rightward) << i;
            EXPECT_EQ(sliding.tmrDown.isActive(), !c.steps[i].rightward) << i;
        }
        // Ending the effect has to stop whichever timer is running, otherwise ticks would go on
        // moving the picture after the run.
        sliding.subEndEffect(*window);
        EXPECT_FALSE(sliding.tmrRight.isActive() || sliding.tmrDown.isActive());
    }
}

// Takes the real route from pack file to shown window, so the pictures change size at each turn.
// The entry position must come from the incoming picture: the 200 x 300 one starts at y = -300,
// although the 320 x 200 one has just left.
TEST_F(SlidingEffect, EachPictureOfThePackEntersFromItsSide) {
    // The three test pictures: 320 x 200, 200 x 300, 260 x 260.
    const QString pack = dir_.file("Sliding.scr");
    test::writeAll(pack, test::fncBuildPack("MZ", test::fncThreePictures()));
    settings::subSaveSetting("UseDesktop", "0");
    settings::subSaveSetting("PlayMusic", "0");
    settings::subSaveSetting(Sliding::kSpeedKey, "10");
    const TemplateProfile profile = fncSlidingProfile();
    ASSERT_TRUE(modMain::subLoadImageListFrom(profile, pack, 0));
    frmMain* window = modMain::fncShowWindow();
    // The effect is taken from the window rather than built here, so the ticks drive the same
    // object that the window started.
    auto* sliding = dynamic_cast<Sliding*>(window->effect());
    ASSERT_NE(sliding, nullptr);
    QCoreApplication::processEvents();
    const int w = window->width();
    const int h = window->height();
    // The wide window keeps the 320-pixel picture clear of the corner placement used for oversized
    // ones, so the centred geometry below holds.
    ASSERT_GT(w, 400);
    EXPECT_EQ(window->picMain->geometry(), QRect((w - 320) / 2, (h - 200) / 2, 320, 200));
    const struct {
        QString tag;
        QRect entering;
        bool rightward;
    } turns[] = {
        {"1", {(w - 200) / 2, -300, 200, 300}, false},  // from above, centred across
        {"2", {-260, (h - 260) / 2, 260, 260}, true},   // from the left, centred down
        {"0", {(w - 320) / 2, -200, 320, 200}, false},  // and round again
    };
    for (const auto& turn : turns) {
        const QString before = window->Tag();
        // The tag tells when the next picture has come in. The cap of 200 ticks stops a stuck
        // effect from looping forever; at 10 pixels a tick it covers 2000 pixels, enough to go
        // from -260 past the edge of a window up to 1739 wide.
        for (int i = 0; i < 200 && window->Tag() == before; ++i)
            tick(*sliding);
        EXPECT_EQ(window->Tag(), turn.tag);
        EXPECT_EQ(window->picMain->geometry(), turn.entering) << turn.tag.toStdString();
        EXPECT_EQ(sliding->tmrRight.isActive(), turn.rightward);
    }
    modMain::subUnloadShowWindow();
}

// Out-of-range numbers are clamped to the nearer limit, so "25" gives 10 and "-3" gives 1, while
// text that is no number falls back to 1.
TEST_F(SlidingEffect, TheStoredSpeedIsPixelsPerTickWithinOneToTen) {
    const struct {
        const char* stored;
        int step;
    } cases[] = {{nullptr, 1}, {"1", 1},  {"10", 10}, {"7", 7},
                 {"0", 1},     {"-3", 1}, {"25", 10}, {"quick", 1}};
    for (const auto& c : cases) {
        settings::subSaveSetting(Sliding::kSpeedKey, c.stored ? c.stored : "");
        // A null row stands for a speed that was never stored. The file is deleted after the save,
        // since the save itself would leave the key behind.
        if (!c.stored)
            QFile::remove(registry::hiveFilePath());
        auto window = makeWindow({100, 80});
        Sliding sliding;
        sliding.subStartEffect(*window);
        // The first phase runs to the right from the centred x of 150, so a single tick shows the
        // step directly: "7" gives 157.
        sliding.tmrRight_Timer();
        EXPECT_EQ(window->picMain->x(), 150 + c.step) << (c.stored ? c.stored : "none");
    }
}

// The distance is measured from the previous position, not from the start. The slow row travels
// 132 pixels across in steps of 44 and goes on, while a single step of 45 on either axis, in
// either direction, ends the run. The very first position has nothing to be compared with, so even
// (1000, 1000) is harmless.
TEST_F(SlidingEffect, AQuickMouseJumpOrAButtonEndsTheRunSlowMovesDoNot) {
    // Positions in turn: whether the run has ended after each. The stored position follows the
    // mouse while it moves by less than 45 pixels on both axes.
    const struct {
        const char* what;
        QList<QPoint> moves;
        bool ends;
    } cases[] = {
        {"slow moves", {{300, 300}, {344, 344}, {388, 300}, {432, 256}}, false},
        {"45 across", {{300, 300}, {344, 300}, {389, 300}}, true},
        {"45 down", {{300, 300}, {300, 345}}, true},
        {"a jump back", {{300, 300}, {255, 300}}, true},
        {"a first far position", {{1000, 1000}}, false},
        {"back to the origin", {{20, 20}, {0, 0}, {44, 44}}, false},
    };
    for (const auto& c : cases) {
        ended_ = 0;
        auto window = makeWindow({100, 80});
        Sliding sliding;
        sliding.subStartEffect(*window);
        for (const QPoint& at : c.moves) {
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // sendEvent delivers the event before it returns, so the counter and the ending flag
            // can be read without running an event loop.
            QCoreApplication::sendEvent(window.get(), &move);
        }
        // The comparison with 1 also requires that a run which ends reports it once, even if more
        // than one event could trigger it.
        EXPECT_EQ(ended_ == 1, c.ends) << c.what;
        EXPECT_EQ(window->fncEnding(), c.ends) << c.what;
    }
    // A button press ends the run at once.
    ended_ = 0;
    auto window = makeWindow({100, 80});
    Sliding sliding;
    sliding.subStartEffect(*window);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), window->mapToGlobal(QPointF(5, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
    EXPECT_EQ(ended_, 1);
}

// The flag is set before the window and effect exist, and TearDown clears it again. The two moves
// lie 290 and 280 pixels apart, far over the 45 that would end a full run.
TEST_F(SlidingEffect, APreviewSlidesButIgnoresEveryGesture) {
    modMain::gblnPreview = -1;
    settings::subSaveSetting(Sliding::kSpeedKey, "5");
    auto window = makeWindow({100, 80});
    Sliding sliding;
    sliding.subStartEffect(*window);
    sliding.tmrRight_Timer();
    EXPECT_EQ(window->picMain->x(), 155);
    for (const QPoint& at : {QPoint(10, 10), QPoint(300, 290)}) {
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
    }
    sliding.Form_MouseDown();
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(window->fncEnding());
}

TEST_F(SlidingEffect, TheDialogEditsTheSpeedAndStoresItFirst) {
    const TemplateProfile profile = fncSlidingProfile();
    EXPECT_EQ(profile.soundIntervalMs, 500);
    const struct {
        const char* stored;
        QString shown;
    } cases[] = {{nullptr, "1"}, {"10", "10"}, {"4", "4"}, {"25", "10"}, {"0", "1"}};
    // The null row must stay first: it relies on the empty scratch folder, and the later rows
    // leave a stored speed behind.
    for (const auto& c : cases) {
        if (c.stored)
            settings::subSaveSetting(Sliding::kSpeedKey, c.stored);
        frmSetting dialog(profile);
        EXPECT_EQ(dialog.windowTitle(), "Setting - Sliding");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("tSpeed")->text(), c.shown);
        EXPECT_EQ(dialog.findChild<QScrollBar*>("vSpeed")->maximum(), 10);
        // The dialog is never shown, so isVisible would be false for all its controls. isVisibleTo
        // asks whether the control would appear if the dialog did.
        EXPECT_FALSE(dialog.tTransition->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Label7->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.cmdOk->text(), "OK");
        EXPECT_FALSE(dialog.cmdOk->isDefault());
    }
    // Starts from an empty store again, so the key order checked below comes from this dialog's
    // save and not from the speed the loop left there.
    QFile::remove(registry::hiveFilePath());
    frmSetting dialog(profile);
    dialog.findChild<QScrollBar*>("vSpeed")->setValue(6);
    dialog.cmdOk_Click();
    EXPECT_EQ(settings::fncGetSetting(Sliding::kSpeedKey, ""), "6");
    const QString hive = QString::fromUtf8(test::readAll(registry::hiveFilePath()));
    EXPECT_FALSE(hive.contains("\"Transition\""));
    // Starting at -1 lets the first key sit at offset 0. A missing key makes indexOf return -1,
    // which is never greater than the previous offset, so absence fails as well as wrong order.
    qsizetype at = -1;
    for (const char* key : {"ScrollingSpeed", "PlayMusic", "UseDesktop", "BgColor"}) {
        const qsizetype next = hive.indexOf(QStringLiteral("\"%1\"=").arg(key));
        EXPECT_GT(next, at) << key;
        at = next;
    }
}

// The fixed seed makes every run produce the same texts, so a failure can be repeated. Lengths run
// from 0 to 7, and the characters allow signs, decimals, exponents and &H forms as well as plain
// junk.
TEST_F(SlidingEffect, FuzzStoredTextReadsWithinTheDialogRanges) {
    std::mt19937 random(1234);
    for (int round = 0; round < 30; ++round) {
        QString text;
        // The speed key comes last so that text still holds the stored speed when the failure
        // messages below print it. The modulus of 20 in the loop matches the number of characters
        // in the literal and has to change with it.
        for (const char* key : {"BgColor", "PlayMusic", "UseDesktop", Sliding::kSpeedKey}) {
            text.clear();
            const int length = int(random() % 8);
            for (int i = 0; i < length; ++i)
                text += QChar(u"0123456789-+.eE&Hx ,"[random() % 20]);
            settings::subSaveSetting(key, text);
        }
        auto window = makeWindow({100, 80});
        Sliding sliding;
        sliding.subStartEffect(*window);
        EXPECT_TRUE(sliding.ScrollingSpeed >= 1 && sliding.ScrollingSpeed <= 10)
            << text.toStdString();
        const TemplateProfile profile = fncSlidingProfile();
        frmSetting dialog(profile);
        // The effect and the dialog are checked separately, because each must bring the same
        // stored text into the range 1 to 10.
        const int shown = dialog.findChild<QScrollBar*>("vSpeed")->value();
        EXPECT_TRUE(shown >= 1 && shown <= 10) << text.toStdString();
        const settings::CommonSettings common = settings::fncReadCommon(profile);
        EXPECT_TRUE(common.PlayMusic == 0 || common.PlayMusic == 1);
        EXPECT_TRUE(common.UseDesktop == 0 || common.UseDesktop == 1);
    }
}
