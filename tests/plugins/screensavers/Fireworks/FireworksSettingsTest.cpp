// The fireworks settings: the dialog (its number boxes, pattern boxes, Ok, Cancel and links)
// and what the show window reads, whatever text the keys hold.
#include "platform/ui/CommandButton.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/screensavers/Fireworks/Fireworks.h"
#include "plugins/screensavers/Fireworks/FireworksSettings.h"
#include "plugins/screensavers/Fireworks/frmSetting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <random>

using namespace pixmoor;
using namespace pixmoor::fireworks;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// The same twelve keys that Ok writes, in the same order. The Ok test spells its list out
// separately, so a new key has to go into both; the Cancel test and the fuzz test walk this one.
constexpr const char* kAllKeys[] = {"TailLength",  "LaunchRate", "RocketSpeed", "Transition",
                                    "ShowRegular", "ShowSmiley", "ShowStar",    "ShowSpiral",
                                    "ShowRandom",  "UseDesktop", "BgColor",     "PlayMusic"};

// Points the settings store at a scratch directory through XDG_CONFIG_HOME, so a test starts
// without stored keys and leaves the user's own settings alone. Within one test the keys persist
// from one dialog to the next.
class FireworksSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        // An unset variable is read as empty and put back as empty, which the XDG rules treat as
        // unset.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    static QString stored(const char* key) { return settings::fncGetSetting(key, "<none>"); }
    // Qt gives keyboard focus only inside the active window, hence show and activate first;
    // processEvents then delivers what is still pending.
    static void focus(frmSetting& dialog, QWidget* box) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        box->setFocus();
        QApplication::processEvents();
    }
    // Selecting everything first makes the keys replace the old text: without it, "2500" would be
    // added to the "100" already there. The focus stays in the box afterwards, which the
    // "Transition" case depends on.
    static void type(frmSetting& dialog, QLineEdit* box, const QString& text) {
        focus(dialog, box);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    test::ScratchDir config_;
    QByteArray saved_;
};

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so open must be a slot of a Q_OBJECT class. While it is
    // registered, https addresses land in the list and no browser starts.
    UrlRecorder() { QDesktopServices::setUrlHandler("https", this, "open"); }
    // Qt keeps a pointer to the handler object, so it has to be withdrawn before the object goes.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("https"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

TEST_F(FireworksSettingsTest, ShowsTheDialogDefaultsWithoutStoredSettings) {
    frmSetting dialog;
    EXPECT_EQ(dialog.windowTitle(), "Setting - Fireworks");
    // The launch rate of 100 is the dialog's own default; the show falls back to 200 when the key
    // is missing.
    const struct {
        QLineEdit* text;
        QScrollBar* bar;
        int value;
    } boxes[] = {{dialog.tLaunchRate, dialog.VLaunchRate, 100},
                 {dialog.tRocketSpeed, dialog.VRocketSpeed, 20},
                 {dialog.tTailLength, dialog.VTailLength, 30},
                 {dialog.tTransition, dialog.vTransition, 3}};
    for (const auto& b : boxes) {
        EXPECT_EQ(b.bar->value(), b.value);
        EXPECT_EQ(b.text->text(), QString::number(b.value));
    }
    // In the order of the keys ShowRegular, ShowSmiley, ShowStar, ShowSpiral, ShowRandom.
    const bool checked[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dialog.chkShape[i]->isChecked(), checked[i]) << i;
    EXPECT_EQ(dialog.chkShape[0]->text(), "Mono Color");
    EXPECT_EQ(dialog.chkShape[4]->text(), "Multi Colors");
    EXPECT_TRUE(dialog.chkPlayMusic->isChecked());
    EXPECT_FALSE(dialog.chkUseDesktop->isChecked());
    // The constant is too large for a signed 32-bit number, so the cast turns it into -2147483641.
    EXPECT_EQ(dialog.cmdbg->BackColor(), std::int32_t(0x80000007u));
}

TEST_F(FireworksSettingsTest, AStoredValueAtTheScrollBarsStartLeavesItsBoxEmpty) {
    // A QScrollBar set to the value it already has emits no valueChanged, so nothing fills the
    // text box. The launch rate starts at 1000 and the other bars at 1: "0" for LaunchRate is
    // raised to 1 and shown, while "-5" for Transition is raised to 1 and leaves its box empty.
    const struct {
        const char* key;
        const char* value;
        QLineEdit* frmSetting::*text;
        QScrollBar* frmSetting::*bar;
        int expected;
        const char* shown;
    } cases[] = {
        {"LaunchRate", "1000", &frmSetting::tLaunchRate, &frmSetting::VLaunchRate, 1000, ""},
        {"LaunchRate", "999", &frmSetting::tLaunchRate, &frmSetting::VLaunchRate, 999, "999"},
        {"RocketSpeed", "1", &frmSetting::tRocketSpeed, &frmSetting::VRocketSpeed, 1, ""},
        {"TailLength", "1", &frmSetting::tTailLength, &frmSetting::VTailLength, 1, ""},
        {"Transition", "1", &frmSetting::tTransition, &frmSetting::vTransition, 1, ""},
        // Values the dialog never writes come within the range.
        {"TailLength", "900", &frmSetting::tTailLength, &frmSetting::VTailLength, 255, "255"},
        {"LaunchRate", "0", &frmSetting::tLaunchRate, &frmSetting::VLaunchRate, 1, "1"},
        {"RocketSpeed", "70000", &frmSetting::tRocketSpeed, &frmSetting::VRocketSpeed, 50, "50"},
        {"Transition", "-5", &frmSetting::tTransition, &frmSetting::vTransition, 1, ""},
    };
    for (const auto& c : cases) {
        // The key must be stored before the dialog is built, because the boxes are filled on
        // construction.
        settings::subSaveSetting(c.key, c.value);
        frmSetting dialog;
        EXPECT_EQ((dialog.*c.bar)->value(), c.expected) << c.key << " " << c.value;
        EXPECT_EQ((dialog.*c.text)->text(), c.shown) << c.key << " " << c.value;
        settings::subSaveSetting(c.key, "");
    }
}

TEST_F(FireworksSettingsTest, OnlyTheTransitionBoxWaitsForTheFocusToLeave) {
    // Typing then Enter (Ok) without leaving the box: the three other boxes store the typed
    // value clamped to their range, "Transition" the scroll bar's earlier value.
    const struct {
        QLineEdit* frmSetting::*text;
        const char* key;
        const char* typed;
        const char* stored;
    } cases[] = {
        {&frmSetting::tLaunchRate, "LaunchRate", "2500", "2500"},
        {&frmSetting::tLaunchRate, "LaunchRate", "9999", "5000"},
        {&frmSetting::tRocketSpeed, "RocketSpeed", "75", "50"},
        {&frmSetting::tTailLength, "TailLength", "0", "1"},
        {&frmSetting::tTransition, "Transition", "30", "3"},
    };
    // Each Ok stores all the keys, so later rows open with what earlier ones left, such as a
    // launch rate of 5000. "Transition" still expects 3 because every earlier Ok wrote 3 back.
    for (const auto& c : cases) {
        frmSetting dialog;
        type(dialog, dialog.*c.text, c.typed);
        QTest::keyClick(dialog.*c.text, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored(c.key), c.stored) << c.key << " " << c.typed;
    }
    // Leaving the box commits "Transition" too.
    frmSetting dialog;
    // Moving the focus takes the typed 75, cuts it to the upper limit of 60 and rewrites the text
    // to match.
    type(dialog, dialog.tTransition, "75");
    dialog.tLaunchRate->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dialog.vTransition->value(), 60);
    EXPECT_EQ(dialog.tTransition->text(), "60");
}

TEST_F(FireworksSettingsTest, OkWritesEveryKeyInOrderAndKeepsOnePatternOn) {
    frmSetting dialog;
    dialog.VTailLength->setValue(40);
    dialog.VLaunchRate->setValue(250);
    dialog.chkShape[2]->setChecked(true);
    dialog.chkUseDesktop->setChecked(true);
    // Stored as a decimal number: 0x102030 = 16 * 65536 + 32 * 256 + 48 = 1056816.
    dialog.cmdbg->setBackColor(0x00102030);
    // The order is checked on the list of pairs, before anything is saved, since reading single
    // keys back could not show it.
    QStringList order;
    for (const auto& [key, value] : dialog.fncKeysToSave())
        order.append(key + "=" + value);
    EXPECT_EQ(order,
              QStringList({"TailLength=40", "LaunchRate=250", "RocketSpeed=20", "Transition=3",
                           "ShowRegular=1", "ShowSmiley=0", "ShowStar=1", "ShowSpiral=0",
                           "ShowRandom=1", "UseDesktop=1", "BgColor=1056816", "PlayMusic=1"}));
    // All five off: "ShowRegular" is written "1" last.
    for (QCheckBox* box : dialog.chkShape)
        box->setChecked(false);
    dialog.SaveSettings->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const char* key : {"ShowSmiley", "ShowStar", "ShowSpiral", "ShowRandom"})
        EXPECT_EQ(stored(key), "0") << key;
    // Its box was off like the other four, yet it is stored as on, so the show has a pattern to
    // burst with.
    EXPECT_EQ(stored("ShowRegular"), "1");
    EXPECT_EQ(stored("TailLength"), "40");
    EXPECT_EQ(stored("BgColor"), "1056816");
}

TEST_F(FireworksSettingsTest, CancelAndTheCloseBoxWriteNothing) {
    for (bool viaCloseBox : {false, true}) {
        frmSetting dialog;
        dialog.show();
        // Gives the dialog a changed value that would be stored if either way out saved.
        dialog.VTailLength->setValue(99);
        if (viaCloseBox)
            dialog.close();
        else
            dialog.cmdCancel->click();
        // A new QDialog already reports Rejected, so it is the loop over the keys that shows
        // nothing was saved.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        for (const char* key : kAllKeys)
            EXPECT_EQ(stored(key), "<none>") << key;
    }
}

TEST_F(FireworksSettingsTest, TheLinksOpenTheMakersPagesAndTheDialogStays) {
    // Declared before the dialog and the clicks, so that it is listening when the first link is
    // pressed.
    UrlRecorder recorder;
    frmSetting dialog;
    dialog.show();
    for (QLabel* link : {dialog.iKorrin, dialog.lblKorrin, dialog.lblSample})
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(dialog.isVisible());
    // A build that names no web site has no pages to open and shows no links.
    if (frmSetting::fncHomePage().isEmpty()) {
        EXPECT_TRUE(recorder.opened.isEmpty());
        EXPECT_FALSE(dialog.lblKorrin->isVisible());
        EXPECT_FALSE(dialog.lblSample->isVisible());
        return;
    }
    EXPECT_TRUE(dialog.lblKorrin->isVisible());
    EXPECT_TRUE(dialog.lblSample->isVisible());
    // Stops the test here if the count is off, because the lines below index the list. The entries
    // follow the order of the clicks.
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0], QUrl(frmSetting::fncHomePage()));
    EXPECT_EQ(recorder.opened[1], QUrl(frmSetting::fncHomePage()));
    EXPECT_EQ(recorder.opened[2], QUrl(frmSetting::fncSamplePage()));
    EXPECT_EQ(recorder.opened[2].scheme(), "https");
}

TEST_F(FireworksSettingsTest, TheShowReadsItsDefaultsAndMendsAllPatternsOff) {
    FireworksSettings::ShowSettings s = FireworksSettings::fncReadShowSettings();
    EXPECT_EQ(s.RocketSpeed, 20);
    EXPECT_EQ(s.LaunchRate, 200);
    EXPECT_EQ(s.TailLength, 30);
    EXPECT_EQ(s.Switches, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 1}));
    // With all five off, every choice of pattern would be -1 and no rocket would ever burst; the
    // reader therefore turns the first one on.
    for (const char* key : {"ShowRegular", "ShowSmiley", "ShowStar", "ShowSpiral", "ShowRandom"})
        settings::subSaveSetting(key, "0");
    s = FireworksSettings::fncReadShowSettings();
    EXPECT_EQ(s.Switches, (std::array<std::uint8_t, 5>{1, 0, 0, 0, 0}));
    // So a long run stays bounded: every rocket bursts and its slot comes free.
    RocketShow show(fncUnseededRandom());
    show.Switches = s.Switches;
    show.RocketSpeed = s.RocketSpeed;
    QImage surface(200, 150, QImage::Format_RGB32);
    // 500 launches, one every four ticks. With one pattern on, a burst comes in about one tick of
    // six, so a rocket takes roughly 8 ticks to climb, 6 to wait and at most 79 for its sparks:
    // about 93 ticks, or some 24 slots in use at once. Without reuse LastRocket would reach 499.
    for (int tick = 0; tick < 2000; ++tick) {
        if (tick % 4 == 0)
            show.subLaunchRocket(200, 150);
        show.subTick({&surface, nullptr});
    }
    EXPECT_LT(show.LastRocket, 60);
}

TEST_F(FireworksSettingsTest, FuzzRandomTextInEveryKeyReadsWithinTheRanges) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(20261217);
    const QStringList samples = {
        "",    "0",     "-1",  "1",    "255", "256", "32768",      "-32769",      "1e9",      "nan",
        "inf", "12abc", " 7 ", "0x10", "5,5", "3.5", "9999999999", "-2147483648", "\xC3\xA9", "\t"};
    for (int round = 0; round < 16; ++round) {
        for (const char* key : kAllKeys) {
            QString text = samples[int(random() % samples.size())];
            // About a third of the texts get a tail of up to five printable ASCII characters,
            // which also spoils otherwise valid numbers.
            if (random() % 3 == 0)
                for (int i = int(random() % 6); i > 0; --i)
                    text += QChar(char16_t(32 + random() % 95));
            settings::subSaveSetting(key, text);
        }
        const FireworksSettings::ShowSettings s = FireworksSettings::fncReadShowSettings();
        EXPECT_GE(s.RocketSpeed, 1);
        EXPECT_LE(s.RocketSpeed, 50);
        EXPECT_GE(s.LaunchRate, 1);
        EXPECT_LE(s.LaunchRate, 5000);
        EXPECT_GE(s.TailLength, 1);
        // Must hold even when no pattern key reads as on, or rockets would climb without bursting.
        EXPECT_TRUE(std::any_of(s.Switches.begin(), s.Switches.end(), [](auto v) { return v; }));
        // The dialog has to open on the same texts, so each round tries both readers.
        frmSetting dialog;
        for (QScrollBar* bar :
             {dialog.VLaunchRate, dialog.VRocketSpeed, dialog.VTailLength, dialog.vTransition}) {
            EXPECT_GE(bar->value(), bar->minimum());
            EXPECT_LE(bar->value(), bar->maximum());
        }
    }
}

#include "FireworksSettingsTest.moc"
