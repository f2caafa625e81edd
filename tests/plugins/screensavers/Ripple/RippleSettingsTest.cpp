// The ripple template's settings: what the dialog shows and stores, what the show window runs
// with, and random stored text.
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Ripple/RippleProfile.h"
#include "plugins/screensavers/Ripple/RippleSettings.h"
#include "plugins/screensavers/Ripple/frmSetting_Ripple.h"
#include "tests/plugins/support/StoredSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::saver;
using namespace pixmoor::saver::ripple;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// Each test gets its own scratch configuration directory through XDG_CONFIG_HOME, so it starts
// with nothing stored and what it saves cannot leak into the next test. The profile is the ripple
// saver's own, except that its extension factory is wrapped to let a test reach the number boxes
// inside a dialog.
class RippleSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        profile_ = fncRippleProfile();
        // The caller owns the extension through the returned unique_ptr; the fixture keeps only a
        // plain pointer to it. Building another dialog from this profile replaces that pointer.
        profile_.makeSettingExtension = [this] {
            auto extension = std::make_unique<RippleSettingExtension>();
            extension_ = extension.get();
            return extension;
        };
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    TemplateProfile profile_;
    // Borrowed from the dialog built last, so use it only while that dialog is alive.
    RippleSettingExtension* extension_ = nullptr;
    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

TEST_F(RippleSettingsTest, TheDialogShowsStoredValuesLoweredToItsRanges) {
    struct Case {
        const char* speed;
        const char* count;
        int shownSpeed;
        int shownCount;
    } const cases[] = {
        {nullptr, nullptr, 1, 1000},  // nothing stored: the defaults
        {"500", "5000", 200, 2000},  {"200", "2000", 200, 2000}, {"37", "650", 37, 650},
        {"0", "10", 1, 200},         {"x", "", 1, 1000},
    };
    // The rows share one store and run in order. The row with null pointers saves nothing, so it
    // has to come first: after any other row it would read that row's values instead of the
    // defaults.
    for (const Case& c : cases) {
        if (c.speed) {
            settings::subSaveSetting(RippleSettings::kRippleSpeed, c.speed);
            settings::subSaveSetting(RippleSettings::kRippleCount, c.count);
        }
        // Built after the saving, one per row, so that it shows what has just been stored. For
        // "500" and "5000" the boxes hold 200 and 2000; for "0" and "10" they are raised to 1 and
        // 200; "x" and an empty text fall back to 1 and 1000.
        frmSetting dialog(profile_);
        EXPECT_EQ(extension_->speedBox->textBox()->text(), QString::number(c.shownSpeed))
            << c.speed;
        EXPECT_EQ(extension_->speedBox->Value(), c.shownSpeed) << c.speed;
        EXPECT_EQ(extension_->countBox->Value(), c.shownCount) << c.count;
    }
}

TEST_F(RippleSettingsTest, OkStoresTheRippleKeysBeforeTheCommonOnesAndFitsItsControls) {
    frmSetting dialog(profile_);
    EXPECT_EQ(dialog.windowTitle(), "Setting - Ripple");
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::Tool));
    QStringList texts;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, whose geometry is relative to their own
        // parent. Only direct children can be compared with the dialog's rectangle.
        if (child->parentWidget() != &dialog)
            continue;
        EXPECT_TRUE(dialog.rect().contains(child->geometry())) << child->metaObject()->className();
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
    }
    for (const char* text :
         {"Ripple speed", "lesser= greater speed", "Ripple Frequency", "lesser= greater frequency"})
        EXPECT_TRUE(texts.contains(text)) << text;
    // The frequency box commits when it loses the focus.
    dialog.show();
    // Focus changes reach the boxes only in an active window, and the commit below depends on one.
    QApplication::setActiveWindow(&dialog);
    QLineEdit* count = extension_->countBox->textBox();
    count->setFocus();
    // With the old text selected, typing replaces it; otherwise the digits would be added to the
    // 1000 already there.
    count->selectAll();
    QTest::keyClicks(count, "150");
    // Typing alone leaves the value as it was. Once the focus moves on, 150 is committed and
    // raised to the minimum of 200.
    EXPECT_EQ(extension_->countBox->Value(), 1000);
    dialog.cmdCancel->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(extension_->countBox->Value(), 200);
    extension_->speedBox->setValue(25);
    dialog.cmdOk->click();
    // The list is compared in stored order, so this also checks that the extension writes its keys
    // ahead of the dialog's own.
    EXPECT_EQ(test::fncStoredSettingNames(settings::fncApplicationName()),
              (QStringList{"rippleSpeed", "rippleCount", "PlayMusic", "UseDesktop", "Transition",
                           "BgColor"}));
    EXPECT_EQ(settings::fncGetSetting("rippleSpeed", ""), "25");
    EXPECT_EQ(settings::fncGetSetting("rippleCount", ""), "200");
}

TEST_F(RippleSettingsTest, TheShowWindowUsesStoredValuesWithinWhatWorks) {
    struct Case {
        const char* speed;
        const char* count;
        std::int32_t rippleSpeed;
        std::int32_t rippleCount;
    } const cases[] = {
        {nullptr, nullptr, 1, 1000},
        {"500", "5000", 500, 5000},  // above the dialog's ranges: as stored
        {"0", "10", 1, 200},         // below: a timer that would not run, a flood of ripples
        {"-7", "-1", 1, 200},
        {"99999", "40000", 32767, 32767},  // beyond 16 bits
        {"abc", "&H10", 1, 1000},
    };
    // As in the dialog test, the row that saves nothing must run first. The "&H10" row shows that
    // hexadecimal text is not read as a number: 16 would have been raised to 200, but the result
    // is the default 1000.
    for (const Case& c : cases) {
        if (c.speed) {
            settings::subSaveSetting(RippleSettings::kRippleSpeed, c.speed);
            settings::subSaveSetting(RippleSettings::kRippleCount, c.count);
        }
        const RippleSettings::ShowValues values = RippleSettings::fncReadShowValues();
        EXPECT_EQ(values.rippleSpeed, c.rippleSpeed) << c.speed;
        EXPECT_EQ(values.rippleCount, c.rippleCount) << c.count;
    }
}

TEST_F(RippleSettingsTest, StoredKeysFuzzGiveRunningTimers) {
    // The fixed seed makes every run try the same texts, so a failure can be repeated.
    QRandomGenerator random(3608);
    const QString alphabet = QStringLiteral("0123456789-+.,eE xX&H");
    for (int round = 0; round < 40; ++round) {
        for (const char* key : {RippleSettings::kRippleSpeed, RippleSettings::kRippleCount}) {
            QString text;
            // Lengths run from 0 to 11, so empty texts are tried too.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(alphabet.size()));
            settings::subSaveSetting(key, text);
        }
        const RippleSettings::ShowValues values = RippleSettings::fncReadShowValues();
        ASSERT_GE(values.rippleSpeed, RippleSettings::kSpeedMin);
        // The upper bound is the 16-bit limit, not the dialog's maximum, because the show accepts
        // larger stored values than the dialog does.
        ASSERT_LE(values.rippleSpeed, 32767);
        ASSERT_GE(values.rippleCount, RippleSettings::kCountMin);
        ASSERT_LE(values.rippleCount, 32767);
        // A dialog is built only in rounds 0, 8, 16, 24 and 32; the stored values are read in all
        // 40.
        if (round % 8 != 0)
            continue;
        frmSetting dialog(profile_);
        ASSERT_LE(extension_->speedBox->Value(), RippleSettings::kSpeedMax);
        ASSERT_GE(extension_->countBox->Value(), RippleSettings::kCountMin);
    }
}
