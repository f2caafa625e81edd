// The show window: placing the picture, the sound timer, and the gestures that end a run.
#include "platform/ui/PictureBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/modDeclare.h"
#include "plugins/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/plugins/support/RecordingSoundSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::saver;

namespace {

// A short WAVE file: 8-bit mono silence.
QByteArray shortWave() {
    // Samples of 8 bits are unsigned in a WAVE file, so silence is the middle value 0x80, not 0.
    // At 8,000 samples a second, 800 of them last a tenth of a second.
    QByteArray samples(800, '\x80');
    QByteArray file("RIFF");
    // Both helpers copy the number as it lies in memory. WAVE fields are little-endian, so this
    // relies on a little-endian machine.
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data header, then the samples. That is 36 + 800 = 836.
    file += u32(36 + samples.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
            u32(8000) + u16(1) + u16(8) + "data" + u32(samples.size()) + samples;
    return file;
}

// Runs the show window on a three-picture pack with a sound file, and replaces the sound output
// with a recorder, so tests count starts and stops instead of playing anything.
class ShowWindow : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        profile_.soundResource = dir_.file("sound.wav");
        test::writeAll(profile_.soundResource, shortWave());
        test::writeAll(pack_, test::fncBuildPack("MZ", test::fncThreePictures()));
        // The recorder writes into sound_, so it must not stay installed after the fixture is
        // gone. The earlier sink is kept for TearDown to put back.
        previousSink_ = sound::setSoundSink(std::make_unique<test::RecordingSoundSink>(sound_));
    }
    void TearDown() override {
        // Unloaded while the recorder is still installed, so that nothing the window does to the
        // sound on its way out reaches the real output.
        modMain::subUnloadShowWindow();
        sound::setSoundSink(std::move(previousSink_));
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    // Tests that load twice must take the window from the latest call and drop the pointer they
    // had.
    frmMain* load(std::int16_t preview) {
        EXPECT_TRUE(modMain::subLoadImageListFrom(profile_, pack_, preview));
        return modMain::fncShowWindow();
    }

    TemplateProfile profile_;
    test::ScratchDir dir_;
    test::ScratchDir config_;
    // Built from dir_, so it must stay declared below it.
    QString pack_ = dir_.file("Show.scr");
    QByteArray saved_;
    test::SoundRecord sound_;
    std::unique_ptr<sound::SoundSink> previousSink_;
};

}  // namespace

TEST(CenterPicture, CentresOrKeepsTheCornerByMode) {
    // The left edge is half the spare width in each mode; the mode changes the top. Mode 0
    // centres, mode 1 centres above a free strip, (600 - 150 - 300) / 2 = 75, and mode 2 keeps the
    // top at 0. A box higher than the form gets 0, not -50.
    const struct {
        QSize form, box;
        std::int16_t mode;
        QPoint at;
    } cases[] = {
        {{800, 600}, {400, 300}, 0, {200, 150}},
        {{800, 600}, {800, 700}, 0, {0, 0}},      // as wide: left 0; higher: top 0
        {{801, 603}, {400, 300}, 0, {200, 152}},  // 200.5 and 151.5 go to the even pixel
        {{800, 600}, {400, 300}, 1, {200, 75}},   // 150 kept free below
        {{800, 600}, {400, 450}, 1, {200, 0}},
        {{800, 600}, {400, 300}, 2, {200, 0}},
    };
    for (const auto& c : cases) {
        QWidget form;
        form.resize(c.form);
        // Declared after its parent, so it is destroyed first and detaches itself. The other way
        // round, the form would delete an object on the stack.
        QWidget box(&form);
        box.resize(c.box);
        modDeclare::subCenterPicture(&box, &form, c.mode);
        EXPECT_EQ(box.pos(), c.at)
            << c.form.width() << "x" << c.form.height() << " mode " << c.mode;
        EXPECT_EQ(box.size(), c.box);
    }
}

TEST_F(ShowWindow, SoundIsAskedEachTickAndStartsOnlyWhileIdle) {
    frmMain* window = load(0);
    ASSERT_TRUE(window->timerSound.isActive());
    EXPECT_EQ(window->timerSound.interval(), 1000);
    // The handler is called directly, so the test need not wait for the one-second timer.
    window->timerSound_Timer();
    EXPECT_EQ(sound_.starts, 1);
    window->timerSound_Timer();  // still playing: nothing changes
    window->timerSound_Timer();
    EXPECT_EQ(sound_.starts, 1);
    EXPECT_EQ(sound_.stops, 0);
    // Stands for the sound reaching its end. The next tick finds the output idle and starts it
    // again, which is how the music repeats.
    sound_.playing = false;
    window->timerSound_Timer();
    EXPECT_EQ(sound_.starts, 2);
    window->subEnd();
    EXPECT_FALSE(window->timerSound.isActive());
    EXPECT_FALSE(window->tmrShow.isActive());
}

TEST_F(ShowWindow, NoSoundWithPlayMusicOffOrInAPreview) {
    // Saved before the load, because the window takes its settings when it starts.
    TemplateSettings::subSaveSetting("PlayMusic", "0");
    frmMain* window = load(0);
    EXPECT_FALSE(window->timerSound.isActive());
    // With music off the sound is not even read into memory.
    EXPECT_TRUE(window->gbytSound.isEmpty());
    TemplateSettings::subSaveSetting("PlayMusic", "1");
    // PlayMusic is on again here, so the preview alone keeps the sound timer off while the
    // pictures still change.
    window = load(-1);
    EXPECT_FALSE(window->timerSound.isActive());
    EXPECT_TRUE(window->tmrShow.isActive());
    EXPECT_EQ(sound_.starts, 0);
}

TEST_F(ShowWindow, ClicksAndTypedKeysEndAFullScreenRunOnly) {
    // A preview ignores every gesture and its end routine does nothing.
    frmMain* window = load(-1);
    QTest::mouseClick(window, Qt::LeftButton);
    QTest::mouseClick(window->picMain, Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_A);
    QTest::keyClick(window->picMain, Qt::Key_A);
    // A preview refuses the close event, so close() returns false.
    EXPECT_FALSE(window->close());
    window->subEnd();
    EXPECT_FALSE(window->fncEnding());
    EXPECT_TRUE(window->tmrShow.isActive());

    // The window ends on a key press of any kind tried here, even F5, while the picture needs a
    // key that types a character, so Shift alone does not count.
    const struct {
        const char* what;
        std::function<void(frmMain&)> gesture;
        bool ends;
    } cases[] = {
        {"click on the window", [](frmMain& w) { QTest::mouseClick(&w, Qt::LeftButton); }, true},
        {"click on the picture", [](frmMain& w) { QTest::mouseClick(w.picMain, Qt::LeftButton); },
         true},
        {"key on the window", [](frmMain& w) { QTest::keyClick(&w, Qt::Key_F5); }, true},
        {"character on the picture", [](frmMain& w) { QTest::keyClick(w.picMain, Qt::Key_A); },
         true},
        {"shift on the picture", [](frmMain& w) { QTest::keyClick(w.picMain, Qt::Key_Shift); },
         false},
        {"mouse move", [](frmMain& w) { QTest::mouseMove(&w, QPoint(5, 5)); }, false},
        {"closing", [](frmMain& w) { w.close(); }, true},
    };
    for (const auto& c : cases) {
        // An ended run stays ended, so each gesture gets a newly loaded window.
        window = load(0);
        c.gesture(*window);
        // The window is read after the gesture, so ending a run, even by closing, must not delete
        // it.
        EXPECT_EQ(window->fncEnding(), c.ends) << c.what;
        EXPECT_EQ(window->tmrShow.isActive(), !c.ends) << c.what;
    }
}

TEST_F(ShowWindow, APictureChangeClearsTheDrawingToTheBackground) {
    TemplateSettings::subSaveSetting("BgColor", QString::number(0x0000FF00));
    frmMain* window = load(0);
    window->resize(400, 300);
    // Black differs from the stored green, so any drawing left over after the change would show.
    window->surface().fill(Qt::black);
    window->tmrShow_Timer();
    EXPECT_EQ(window->Tag(), "1");
    EXPECT_EQ(window->surface().pixel(0, 0), qRgb(0, 255, 0));
    // The second picture is centred across, (400 - 200) / 2 = 100, and as high as the window, so
    // its top is 0.
    EXPECT_EQ(window->picMain->pos(), QPoint(100, 0));  // 200 x 300 in 400 x 300
}
