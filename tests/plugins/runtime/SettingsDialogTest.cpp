// The settings dialog of a screensaver: what it shows from the stored settings, how its number
// boxes take typed values, what Ok, Cancel and the close box store, and that the show window
// reads what Ok stored.
#include "platform/ui/CommandButton.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/runtime/modMain.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace pixmoor;
using namespace pixmoor::saver;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// An effect's part of the dialog: one box of 1..50 that commits on every change.
class TestExtension : public SettingExtension {
public:
    void subAddControls(frmSetting& dialog) override {
        box = dialog.fncAddNumberBox(1920, 120, 615, 255, 330, 1, 50, true);
    }
    void subLoad(frmSetting&) override {
        box->setValue(settings::fncGetNumber("Speed", 10, 1, 50));
    }
    void subSave(frmSetting&) override {
        settings::subSaveSetting("Speed", QString::number(box->Value()));
    }
    NumberBox* box = nullptr;
};

class SettingsDialog : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        profile_.makeSettingExtension = [this] {
            auto extension = std::make_unique<TestExtension>();
            extension_ = extension.get();
            return extension;
        };
    }
    void TearDown() override {
        modMain::subUnloadShowWindow();
        qputenv("XDG_CONFIG_HOME", saved_);
    }

    static QString stored(const char* key) { return settings::fncGetSetting(key, "<none>"); }

    // Shows the dialog with the keyboard focus in `box`.
    static void focus(frmSetting& dialog, QWidget* box) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        box->setFocus();
        QApplication::processEvents();
    }
    // Types `text` over the whole content of `box`, then moves the focus away.
    static void typeAndLeave(frmSetting& dialog, QLineEdit* box, const QString& text) {
        focus(dialog, box);
        box->selectAll();
        QTest::keyClicks(box, text);
        dialog.cmdOk->setFocus();
        QApplication::processEvents();
    }

    TemplateProfile profile_;
    TestExtension* extension_ = nullptr;
    test::ScratchDir config_;
    QByteArray saved_;
};

}  // namespace

TEST_F(SettingsDialog, ShowsTheDefaultsAndStoredValuesWithinTheirRanges) {
    {
        frmSetting dialog(profile_);
        EXPECT_EQ(dialog.tTransition->text(), "5");
        EXPECT_EQ(dialog.vTransition->value(), 5);
        EXPECT_EQ(dialog.cmdbg->BackColor(), std::int32_t(0x80000007u));
        EXPECT_TRUE(dialog.chkPlayMusic->isChecked());
        EXPECT_TRUE(dialog.chkUseDesktop->isChecked());
        EXPECT_EQ(extension_->box->textBox()->text(), "10");
    }
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"1", "1"}, {"60", "60"}, {"75", "60"}, {"0", "1"}, {"abc", "5"}, {"", "5"}};
    for (const auto& c : cases) {
        settings::subSaveSetting("Transition", c.stored);
        settings::subSaveSetting("Speed", c.stored);
        frmSetting dialog(profile_);
        EXPECT_EQ(dialog.tTransition->text(), c.shown) << c.stored;
        EXPECT_EQ(dialog.vTransition->value(), dialog.tTransition->text().toInt()) << c.stored;
    }
    settings::subSaveSetting("BgColor", "255");
    settings::subSaveSetting("PlayMusic", "0");
    settings::subSaveSetting("UseDesktop", "x");
    frmSetting dialog(profile_);
    EXPECT_EQ(dialog.cmdbg->BackColor(), 255);
    EXPECT_FALSE(dialog.chkPlayMusic->isChecked());
    EXPECT_TRUE(dialog.chkUseDesktop->isChecked());
}

TEST_F(SettingsDialog, NumberBoxesTakeTypedValuesIntoTheirRange) {
    frmSetting dialog(profile_);
    // "Transition" commits when it loses the focus.
    const struct {
        const char* typed;
        int value;
    } cases[] = {{"75", 60}, {"0", 1}, {"4x2", 42}, {"17", 17}};
    for (const auto& c : cases) {
        typeAndLeave(dialog, dialog.tTransition, c.typed);
        EXPECT_EQ(dialog.vTransition->value(), c.value) << c.typed;
        EXPECT_EQ(dialog.tTransition->text(), QString::number(c.value)) << c.typed;
    }
    // A box that commits on change clamps while the user types.
    QLineEdit* speed = extension_->box->textBox();
    focus(dialog, speed);
    speed->selectAll();
    QTest::keyClicks(speed, "75");
    EXPECT_EQ(speed->text(), "50");
    EXPECT_EQ(extension_->box->Value(), 50);
    // Deleting all the text puts the scroll bar's value back, selected.
    focus(dialog, dialog.tTransition);
    dialog.tTransition->selectAll();
    QTest::keyClick(dialog.tTransition, Qt::Key_Backspace);
    EXPECT_EQ(dialog.tTransition->text(), "17");
    EXPECT_EQ(dialog.tTransition->selectedText(), "17");
    // The scroll bar shows its value in the box.
    dialog.vTransition->setValue(33);
    EXPECT_EQ(dialog.tTransition->text(), "33");
}

TEST_F(SettingsDialog, OkStoresEveryKeyAndEnterKeepsTheUncommittedValue) {
    frmSetting dialog(profile_);
    focus(dialog, dialog.tTransition);
    dialog.tTransition->selectAll();
    QTest::keyClicks(dialog.tTransition, "30");
    // Enter presses Ok while the box still has the focus: the scroll bar's value is saved.
    QTest::keyClick(dialog.tTransition, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored("Transition"), "5");
    EXPECT_EQ(stored("BgColor"), "-2147483641");
    EXPECT_EQ(stored("PlayMusic"), "1");
    EXPECT_EQ(stored("UseDesktop"), "1");
    EXPECT_EQ(stored("Speed"), "10");
}

TEST_F(SettingsDialog, CancelAndTheCloseBoxStoreNothing) {
    settings::subSaveSetting("Transition", "9");
    for (bool viaCloseBox : {false, true}) {
        frmSetting dialog(profile_);
        dialog.show();
        dialog.vTransition->setValue(44);
        dialog.chkPlayMusic->setChecked(false);
        if (viaCloseBox)
            dialog.close();
        else
            dialog.cmdCancel->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(stored("Transition"), "9");
        EXPECT_EQ(stored("PlayMusic"), "<none>");
        EXPECT_EQ(stored("BgColor"), "<none>");
    }
}

TEST_F(SettingsDialog, TheColourButtonTakesAChosenColourOnly) {
    frmSetting dialog(profile_);
    test::whenModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(QColor(10, 20, 30));
        colours.accept();
    });
    dialog.cmdbg->click();
    EXPECT_EQ(dialog.cmdbg->BackColor(), 0x1E140A);
    test::whenModal<QColorDialog>([](QColorDialog& colours) {
        // The dialog opens on the colour chosen before.
        EXPECT_EQ(colours.currentColor(), QColor(10, 20, 30));
        colours.reject();
    });
    dialog.cmdbg->click();
    EXPECT_EQ(dialog.cmdbg->BackColor(), 0x1E140A);
}

TEST_F(SettingsDialog, TheShowWindowReadsWhatOkStored) {
    {
        frmSetting dialog(profile_);
        dialog.vTransition->setValue(7);
        dialog.chkUseDesktop->setChecked(false);
        dialog.chkPlayMusic->setChecked(false);
        dialog.cmdbg->setBackColor(0x00336699);
        dialog.cmdOk->click();
    }
    test::ScratchDir dir;
    const QString pack = dir.file("Saver.scr");
    test::writeAll(pack, test::fncBuildPack("MZ", test::fncThreePictures()));
    ASSERT_TRUE(modMain::subLoadImageListFrom(profile_, pack, 0));
    frmMain* window = modMain::fncShowWindow();
    EXPECT_EQ(window->tmrShow.interval(), 7000);
    EXPECT_EQ(window->BackColor(), 0x00336699);
    EXPECT_EQ(window->settings().UseDesktop, 0);
    EXPECT_FALSE(window->timerSound.isActive());
    // The background is the colour: red 0x99, green 0x66, blue 0x33.
    EXPECT_EQ(window->surface().pixel(0, 0), qRgb(0x99, 0x66, 0x33));
}
