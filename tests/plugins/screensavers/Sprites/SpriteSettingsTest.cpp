// The sprite templates' settings dialog: defaults, the lowering of stored values, how each count
// box commits, and the order in which Ok stores the keys.
#include "platform/registry/Registry.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Sprites/CodePage.h"
#include "plugins/screensavers/Sprites/SpriteTemplates.h"
#include "plugins/screensavers/Sprites/tSprite.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <random>

using namespace pixmoor;
using namespace pixmoor::saver;
using namespace pixmoor::saver::sprites;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// Tests here run the settings dialog and the sprite effect's own reader against a settings store
// private to each test. SetUp points XDG_CONFIG_HOME at a scratch directory and TearDown puts the
// old value back, so saved values reach neither the next test nor the user's settings. A test
// first saves what it needs, then builds the dialog, then looks up its boxes and bars by object
// name and type.
class SpriteSettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // findChild gives null when the dialog has no child of this name and type. The tests use the
    // result unchecked, so the names must match those the dialog sets.
    static QLineEdit* text(frmSetting& dialog, const char* name) {
        return dialog.findChild<QLineEdit*>(name);
    }
    static QScrollBar* bar(frmSetting& dialog, const char* name) {
        return dialog.findChild<QScrollBar*>(name);
    }
    static QStringList labels(frmSetting& dialog) {
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

TEST_F(SpriteSettingsDialog, ShowsDefaultsAndLowersStoredValuesToTheirMaximum) {
    // Row order matters. The first two rows save nothing and need an empty store to show the
    // defaults; the values of later rows stay in the store. Sleighjump's 80 and 25 come out as 50
    // and 20, Orbleap's 51 and 40 as 50 and 30, and 1 stays 1 as the lower end.
    const struct {
        TemplateProfile (*profile)();
        const SpriteTemplate* kind;
        const char *speed, *count;
        QString shownSpeed, shownCount;
    } cases[] = {
        {fncSleighjumpProfile, &kSleighjump, nullptr, nullptr, "15", "10"},
        {fncOrbleapProfile, &kOrbleap, nullptr, nullptr, "20", "30"},
        {fncSleighjumpProfile, &kSleighjump, "80", "25", "50", "20"},
        {fncOrbleapProfile, &kOrbleap, "51", "40", "50", "30"},
        {fncOrbleapProfile, &kOrbleap, "1", "1", "1", "1"},
    };
    for (const auto& c : cases) {
        if (c.speed) {
            settings::subSaveSetting(c.kind->speedKey, c.speed);
            settings::subSaveSetting(c.kind->countKey, c.count);
        }
        const TemplateProfile profile = c.profile();
        frmSetting dialog(profile);
        // Both templates share this title, Orbleap's dialog included.
        EXPECT_EQ(dialog.windowTitle(), "Setting - Sleighjump");
        EXPECT_EQ(text(dialog, "tSpeed")->text(), c.shownSpeed) << c.kind->programName;
        EXPECT_EQ(text(dialog, "tCount")->text(), c.shownCount) << c.kind->programName;
        EXPECT_EQ(bar(dialog, "vSpeed")->maximum(), 50);
        EXPECT_EQ(bar(dialog, "vCount")->maximum(), c.kind->maxCount);
        // Orbleap's window changes pictures every 3 s by default, its dialog shows 5.
        EXPECT_EQ(dialog.tTransition->text(), "5");
        EXPECT_TRUE(labels(dialog).contains(c.kind->speedLabel));
        EXPECT_TRUE(labels(dialog).contains(c.kind->countLabel));
    }
    EXPECT_EQ(fncOrbleapProfile().defaultTransition, 3);
    EXPECT_EQ(fncSleighjumpProfile().defaultTransition, 5);
    EXPECT_TRUE(fncSleighjumpProfile().clearsClipboardAtStart);
    EXPECT_FALSE(fncOrbleapProfile().clearsClipboardAtStart);
}

TEST_F(SpriteSettingsDialog, SleighjumpsCountCommitsOnLeavingOrbleapsOnEveryChange) {
    // The profile functions have the same type, so comparing the pointer is enough to tell which
    // template's results to expect.
    for (auto* make : {fncSleighjumpProfile, fncOrbleapProfile}) {
        const TemplateProfile profile = make();
        frmSetting dialog(profile);
        const bool figures = make == fncSleighjumpProfile;
        QLineEdit* count = text(dialog, "tCount");
        dialog.show();
        // The box has to hold the real keyboard focus. Without an active window, moving on to Ok
        // would send it no focus-out event, and Sleighjump's count would not commit.
        QApplication::setActiveWindow(&dialog);
        count->setFocus();
        // With the text selected, the first key replaces the default. Otherwise the digits would
        // be added to "10" or "30".
        count->selectAll();
        QTest::keyClicks(count, "456");
        // Sleighjump's box takes two characters; Orbleap's brings each change into range.
        EXPECT_EQ(count->text(), figures ? "45" : "30");
        // Sleighjump's bar still has its default 10, because the typed 45 is not committed yet.
        // Orbleap's went to 4 with the first key, then 45 was lowered to 30, and the 6 leaves it
        // there.
        EXPECT_EQ(bar(dialog, "vCount")->value(), figures ? 10 : 30);
        dialog.cmdOk->setFocus();
        QApplication::processEvents();
        // Leaving the box commits Sleighjump's 45, lowered to its maximum 20, to both bar and
        // text. Orbleap was already in range and does not change.
        EXPECT_EQ(bar(dialog, "vCount")->value(), figures ? 20 : 30);
        EXPECT_EQ(count->text(), figures ? "20" : "30");
    }
}

TEST_F(SpriteSettingsDialog, OkStoresSpeedThenCountBeforeTheCommonKeys) {
    for (auto* make : {fncSleighjumpProfile, fncOrbleapProfile}) {
        const TemplateProfile profile = make();
        frmSetting dialog(profile);
        // 7 and 3 lie within both templates' ranges and differ from the defaults, so finding them
        // in the store shows that Ok wrote them.
        bar(dialog, "vSpeed")->setValue(7);
        bar(dialog, "vCount")->setValue(3);
        dialog.cmdOk_Click();
        const SpriteTemplate& kind = make == fncSleighjumpProfile ? kSleighjump : kOrbleap;
        EXPECT_EQ(settings::fncGetSetting(kind.speedKey, ""), "7");
        EXPECT_EQ(settings::fncGetSetting(kind.countKey, ""), "3");
        // The hive keeps values in the order they were first written.
        const QString hive = QString::fromUtf8(test::readAll(registry::hiveFilePath()));
        // Starting at -1 lets the first key sit anywhere, even at position 0. A missing key also
        // gives -1, which is not greater than any earlier position, so it fails the same check.
        qsizetype at = -1;
        for (const char* key :
             {kind.speedKey, kind.countKey, "PlayMusic", "UseDesktop", "Transition", "BgColor"}) {
            // The quotes and the equals sign make this an exact name match, so a key that merely
            // contains another's name is not taken for it.
            const qsizetype next = hive.indexOf(QStringLiteral("\"%1\"=").arg(key));
            EXPECT_GT(next, at) << key;
            at = next;
        }
        // The second template needs an empty hive. With the common keys left over from the first,
        // its own speed and count would be added behind them and the order check would fail.
        QFile::remove(registry::hiveFilePath());
    }
}

// The fixed seed gives the same texts on each run, so a failing round can be repeated.
TEST_F(SpriteSettingsDialog, FuzzStoredTextReadsWithinTheDialogRanges) {
    // Random texts, numbers near the ends and odd forms in every key the templates read.
    std::mt19937 random(4711);
    const QStringList odd = {
        "",     "-",   "1e9", "-32769", "65536", "2147483648", "&H10",
        "0x10", " 7 ", "3.5", "20,5",   "NaN",   "\xC3\xA9",   "99999999999999999999"};
    auto randomText = [&] {
        // About half the texts come from the list of odd forms. The rest have 0 to 5 characters,
        // so an empty text can come from either branch.
        if (random() % 2)
            return odd[int(random() % odd.size())];
        QString text;
        const int length = int(random() % 6);
        for (int i = 0; i < length; ++i)
            text += QChar(u"0123456789-+.eE&Hx ,"[random() % 20]);
        return text;
    };
    for (int round = 0; round < 20; ++round) {
        for (const SpriteTemplate* kind : {&kSleighjump, &kOrbleap}) {
            for (const char* key : {kind->speedKey, kind->countKey, "Transition", "BgColor",
                                    "PlayMusic", "UseDesktop"})
                settings::subSaveSetting(key, randomText());
            const TemplateProfile profile =
                kind == &kSleighjump ? fncSleighjumpProfile() : fncOrbleapProfile();
            frmSetting dialog(profile);
            const int speed = bar(dialog, "vSpeed")->value();
            const int count = bar(dialog, "vCount")->value();
            EXPECT_TRUE(speed >= 1 && speed <= 50) << speed;
            EXPECT_TRUE(count >= 1 && count <= kind->maxCount) << count;
            // Box and bar must agree after the dialog has read the store, not just each be in
            // range.
            EXPECT_EQ(text(dialog, "tCount")->text(), QString::number(count));
            // The effect reads the same keys within the same ranges.
            CodePage page(*kind);
            // The page takes its delay and count from the store in this call, so it has to come
            // before the two getters.
            page.subReadSettings();
            EXPECT_TRUE(page.gintSpriteDelay() >= 1 && page.gintSpriteDelay() <= 50);
            EXPECT_TRUE(page.gintSpriteCount() >= 1 && page.gintSpriteCount() <= kind->maxCount);
            const settings::CommonSettings common = settings::fncReadCommon(profile);
            EXPECT_TRUE(common.Transition >= 1 && common.Transition <= 60);
        }
    }
}
