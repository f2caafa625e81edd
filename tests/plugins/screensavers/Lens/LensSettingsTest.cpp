// The lens template's settings: what the dialog shows and stores, what the show window runs
// with, random stored text, and the display box's answer to the mouse and the keyboard.
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Lens/LensEngine.h"
#include "plugins/screensavers/Lens/LensPicture.h"
#include "plugins/screensavers/Lens/LensProfile.h"
#include "plugins/screensavers/Lens/LensSettings.h"
#include "plugins/screensavers/Lens/frmSetting_Lens.h"
#include "tests/plugins/support/StoredSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::saver;
using namespace pixmoor::saver::lens;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// Checks the lens settings from both ends: the dialog that shows and stores them, and
// fncReadShowValues, which reads the same keys for the show window under wider limits. The
// fixture's tests write raw text to a scratch config directory, then build a new dialog or read
// the values, so each result comes from what is stored at that moment. Controls are reached
// through extension_, which SetUp arranges to be filled whenever a dialog asks the profile for its
// extension. The last test stores nothing and sends mouse and key events straight to a
// LensPicture.
class LensSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        profile_ = fncLensProfile();
        profile_.makeSettingExtension = [this] {
            auto extension = std::make_unique<LensSettingExtension>();
            // Ownership leaves with the return below, so this plain pointer is only good while the
            // dialog that received the extension lives. A later dialog overwrites it.
            extension_ = extension.get();
            return extension;
        };
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    TemplateProfile profile_;
    LensSettingExtension* extension_ = nullptr;
    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

// The two halves among the magnifications fix the rounding: 30.5 goes to 30 and 31.5 to 32, the
// even neighbour each time.
TEST_F(LensSettingsTest, TheDialogShowsStoredValuesLoweredToItsRanges) {
    struct Case {
        const char* size;
        const char* magnify;
        const char* autoMove;
        int shownSize;
        int shownMagnify;
        bool checked;
    } const cases[] = {
        {nullptr, nullptr, nullptr, 200, 30, true},  // nothing stored: the defaults
        {"450", "250", "0", 300, 100, false},
        {"300", "100", "1", 300, 100, true},
        {"120", "30.5", "2", 120, 30, false},  // the magnification to its nearest whole number
        {"120", "31.5", "1", 120, 32, true},
        {"5", "1", "1", 20, 5, true},  // below the ranges: the minimum
        {"x", "y", "z", 200, 30, true},
    };
    for (const Case& c : cases) {
        // A null field is written as the default text, so each row replaces all three keys and
        // takes nothing over from the row before.
        settings::subSaveSetting(LensSettings::kLensSize, c.size ? c.size : "200");
        settings::subSaveSetting(LensSettings::kLensMagnify, c.magnify ? c.magnify : "30");
        settings::subSaveSetting(LensSettings::kLensAutoMove, c.autoMove ? c.autoMove : "1");
        frmSetting dialog(profile_);
        EXPECT_EQ(extension_->sizeBox->textBox()->text(), QString::number(c.shownSize)) << c.size;
        EXPECT_EQ(extension_->sizeBox->Value(), c.shownSize) << c.size;
        EXPECT_EQ(extension_->magnifyBox->Value(), c.shownMagnify) << c.magnify;
        // Only a stored 1 checks the box among the numbers here: 0 and 2 leave it clear, while the
        // unreadable z falls back to the default, checked.
        EXPECT_EQ(extension_->ChkAutomove->isChecked(), c.checked) << c.autoMove;
    }
}

TEST_F(LensSettingsTest, OkStoresTheLensKeysBeforeTheCommonOnesAndFitsItsControls) {
    frmSetting dialog(profile_);
    EXPECT_EQ(dialog.windowTitle(), "Setting - Lens Screensaver");
    // Every control lies inside the dialog.
    for (QWidget* child : dialog.findChildren<QWidget*>())
        if (child->parentWidget() == &dialog) {
            // findChildren also returns nested widgets. Their geometry is relative to their own
            // parent, so only direct children can be compared with the dialog's rectangle.
            EXPECT_TRUE(dialog.rect().contains(child->geometry()))
                << child->metaObject()->className();
        }
    // The number boxes commit when they lose the focus.
    dialog.show();
    // Qt gives the keyboard focus only to widgets of the active window; without this the box would
    // not lose the focus below and would not commit.
    QApplication::setActiveWindow(&dialog);
    QLineEdit* size = extension_->sizeBox->textBox();
    size->setFocus();
    // Typing then replaces the shown 200 instead of adding digits to it.
    size->selectAll();
    QTest::keyClicks(size, "999");
    // The text already reads 999, but the value stays at the old one until the commit.
    EXPECT_EQ(extension_->sizeBox->Value(), 200);
    // Moves the focus without clicking the button, so the dialog stays open and 999 is lowered to
    // 300.
    dialog.cmdCancel->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(extension_->sizeBox->Value(), 300);
    extension_->magnifyBox->setValue(42);
    extension_->ChkAutomove->setChecked(false);
    dialog.cmdOk->click();
    // The lists are compared in order, so this checks the sequence of the keys as well as their
    // names.
    EXPECT_EQ(test::fncStoredSettingNames(settings::fncApplicationName()),
              (QStringList{"LensSize", "LensMagnify", "LensAutoMove", "PlayMusic", "UseDesktop",
                           "Transition", "BgColor"}));
    EXPECT_EQ(settings::fncGetSetting("LensSize", ""), "300");
    EXPECT_EQ(settings::fncGetSetting("LensMagnify", ""), "42");
    EXPECT_EQ(settings::fncGetSetting("LensAutoMove", ""), "0");
}

TEST_F(LensSettingsTest, TheShowWindowUsesStoredValuesWithinWhatWorks) {
    struct Case {
        const char* size;
        const char* magnify;
        const char* autoMove;
        int width, height;
        std::int32_t lensSize;
        float lensMagnify;
        std::uint8_t lensAutoMove;
    } const cases[] = {
        {nullptr, nullptr, nullptr, 640, 480, 200, 30.f, 1},
        {"450", "250", "0", 640, 480, 450, 250.f, 0},  // above the dialog's ranges: as stored
        {"2000", "30", "1", 640, 480, 640, 30.f, 1},   // capped at the picture's larger side
        {"2000", "30", "1", 200, 100, 300, 30.f, 1},   // or at 300
        {"10", "0", "7", 640, 480, 20, 5.f, 7},        // below the ranges: the minimum
        {"-5", "-30", "1", 640, 480, 20, 5.f, 1},
        {"x", "1e40", "300", 640, 480, 200, 30.f, 255},  // not a number, or beyond its type
        {"220.5", "12.25", "1", 640, 480, 220, 12.25f, 1},
    };
    for (const Case& c : cases) {
        // The row of nulls stores nothing and must stay first: it reads an empty store, whereas
        // any row after another would find that row's keys.
        if (c.size) {
            settings::subSaveSetting(LensSettings::kLensSize, c.size);
            settings::subSaveSetting(LensSettings::kLensMagnify, c.magnify);
            settings::subSaveSetting(LensSettings::kLensAutoMove, c.autoMove);
        }
        // The largest size is the picture's larger side or 300, whichever is greater: 2000 becomes
        // 640 on 640 x 480 but 300 on 200 x 100.
        const LensSettings::ShowValues values = LensSettings::fncReadShowValues(c.width, c.height);
        EXPECT_EQ(values.LensSize, c.lensSize) << c.size;
        // A number too large for a float, 1e40, gives the default of 30 rather than a limit; -30
        // is readable and is raised to 5.
        EXPECT_FLOAT_EQ(values.Magnify, c.lensMagnify) << c.magnify;
        // Kept as a number, not reduced to yes or no: 7 stays 7, and 300 stops at 255, the most a
        // byte holds.
        EXPECT_EQ(values.AutoMove, c.lensAutoMove) << c.autoMove;
    }
}

TEST_F(LensSettingsTest, StoredKeysFuzzGiveWorkingLenses) {
    // The fixed seed repeats the same texts on every run, so a failing round can be reproduced.
    QRandomGenerator random(36);
    const QString alphabet = QStringLiteral("0123456789-+.,eE xX&H");
    const char* keys[] = {LensSettings::kLensSize, LensSettings::kLensMagnify,
                          LensSettings::kLensAutoMove};
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (int round = 0; round < 40; ++round) {
        for (const char* key : keys) {
            QString text;
            // 0 to 11 characters, so empty text is among the cases.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(alphabet.size()));
            settings::subSaveSetting(key, text);
        }
        const LensSettings::ShowValues values = LensSettings::fncReadShowValues(120, 80);
        ASSERT_GE(values.LensSize, LensSettings::kSizeMin);
        // A large picture may allow a bigger lens, as 640 x 480 does above; at 120 x 80 the fixed
        // maximum applies.
        ASSERT_LE(values.LensSize, LensSettings::kSizeMax);
        ASSERT_GE(values.Magnify, float(LensSettings::kMagnifyMin));
        // There is no upper bound to assert, because the show window accepts magnifications above
        // the dialog's range; they still have to be finite.
        ASSERT_TRUE(std::isfinite(values.Magnify));
        LensEngine lens(120, 80, values.LensSize, values.Magnify);
        lens.subInitializeLens(picture);
        // The centre lies up to 200 beyond each edge of the 120 x 80 picture, so many frames are
        // partly or wholly off it.
        lens.subDrawLens(random.bounded(-200, 320), random.bounded(-200, 280));
        lens.subAutoMoveStep();
        // Only rounds 0, 8, 16, 24 and 32 go on to build a dialog.
        if (round % 8 != 0)
            continue;
        frmSetting dialog(profile_);
        ASSERT_GE(extension_->sizeBox->Value(), LensSettings::kSizeMin);
        ASSERT_LE(extension_->magnifyBox->Value(), LensSettings::kMagnifyMax);
    }
}

TEST(LensPictureTest, TheMouseDrawsOnlyWhenTheLensFollowsIt) {
    QWidget window;
    QImage picture(200, 150, QImage::Format_RGB32);
    // Red holds the column and green the row, both below 256, so no two pixels are equal and any
    // displacement shows.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            picture.setPixel(x, y, qRgb(x, y, (x * y) & 0xff));
    LensPicture lens(&window, picture, 100, 20);
    int ends = 0;
    lens.onEnd = [&ends] { ++ends; };
    EXPECT_EQ(lens.pic->size(), QSize(200, 150));
    // sendEvent delivers at once and needs no real pointer, so the frame can be checked right
    // after the call.
    const auto moveTo = [&lens](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, lens.pic->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(lens.pic, &move);
    };
    // While auto-move runs the mouse draws nothing.
    lens.FollowsMouse = false;
    moveTo(QPointF(100, 50));
    EXPECT_EQ(lens.engine().WorkBits(), picture);
    // Following the mouse: the lens centre at the pointer, rows from the bottom (150 - 50).
    lens.FollowsMouse = true;
    // The position goes to the nearest pixel, 100 and 50, giving row 150 - 50 = 100; cutting 49.6
    // down to 49 would give row 101.
    moveTo(QPointF(100.4, 49.6));
    LensEngine expected(200, 150, 100, 20);
    expected.subInitializeLens(picture);
    expected.subDrawLens(100, 100);
    EXPECT_EQ(lens.engine().WorkBits(), expected.WorkBits());
    // Rules out that both engines match only because neither drew a lens.
    EXPECT_NE(lens.engine().WorkBits(), picture);
    EXPECT_EQ(ends, 0);
    // A key that types nothing leaves it; a typed key or a click ends.
    QTest::keyClick(lens.pic, Qt::Key_Shift);
    EXPECT_EQ(ends, 0);
    QTest::keyClick(lens.pic, Qt::Key_A);
    EXPECT_EQ(ends, 1);
    QTest::mouseClick(lens.pic, Qt::LeftButton);
    EXPECT_EQ(ends, 2);
    // Where every key ends (the greeting), Shift does too.
    lens.TypedKeysOnly = false;
    // Same key as in the first check, so only the changed flag can account for the extra end.
    QTest::keyClick(lens.pic, Qt::Key_Shift);
    EXPECT_EQ(ends, 3);
}
