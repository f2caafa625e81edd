// The region transition template's show window and settings dialog: the style of each reveal,
// reveals in a preview, a picture change that comes due during a reveal, the stored values as
// the window and the dialog read them, and what Ok stores in which order.
#include "platform/ui/PictureBox.h"
#include "platform/vb/MsgBox.h"
#include "plugins/runtime/NumberBox.h"
#include "plugins/runtime/TemplateSettings.h"
#include "plugins/runtime/frmMain.h"
#include "plugins/runtime/frmSetting.h"
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Transition/TransitionEffect.h"
#include "plugins/screensavers/Transition/TransitionSetting.h"
#include "plugins/screensavers/Transition/modTransition.h"
#include "tests/plugins/support/PackBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace pixmoor;
using namespace pixmoor::saver;
namespace settings = pixmoor::saver::TemplateSettings;

namespace {

// The tests here run whole shows in one process: a pack of pictures is written, modMain loads it
// into a show window, and an observer records each region that a reveal sets. The first picture is
// revealed inside the load, so settings must be saved before it and the recorded steps can be
// checked as soon as it returns. Later pictures come from calling the timer's handler directly
// instead of waiting. Through a hook run at each step, a test can act in the middle of a reveal.
class TransitionShow : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        settings::subSaveSetting("UseDesktop", "0");
        settings::subSaveSetting("PlayMusic", "0");
        // Short reveals: two steps of 1 ms.
        settings::subSaveSetting("TransitionSpeed", "1");
        // A count of n gives n + 1 steps, from hidden at step 0 to the whole picture at step n, so
        // 1 gives two.
        settings::subSaveSetting("TransitionCount", "1");
        // The region is stored before the hook runs, so the hook gets its index, counted from 0.
        // Clearing steps_ starts that count again.
        previousObserver_ = modTransition::setStepObserver([this](const QRegion& region) {
            steps_.push_back(region);
            if (atStep_)
                atStep_(int(steps_.size()) - 1);
        });
    }
    // The observer refers to this fixture, so it is taken out before anything else is torn down.
    // The window is unloaded while the scratch store is still in place. The ending flag is global
    // and, left set, would stop the reveals of later tests.
    void TearDown() override {
        modTransition::setStepObserver(std::move(previousObserver_));
        modMain::subUnloadShowWindow();
        modTransition::gblnEnding = false;
        qputenv("XDG_CONFIG_HOME", saved_);
    }
    // preview is 0 for a full show and -1 for a preview. modMain keeps the window, so callers
    // don't delete it; TearDown unloads it.
    frmMain* load(std::int16_t preview, const QList<test::PackPicture>& pictures) {
        test::writeAll(pack_, test::fncBuildPack("MZ", pictures));
        EXPECT_TRUE(modMain::subLoadImageListFrom(fncTransitionProfile(), pack_, preview));
        return modMain::fncShowWindow();
    }
    frmMain* load(std::int16_t preview) { return load(preview, test::fncThreePictures()); }
    // Gives null if the window runs some other effect.
    static TransitionEffect* effectOf(frmMain* window) {
        return dynamic_cast<TransitionEffect*>(window->effect());
    }

    test::ScratchDir dir_;
    test::ScratchDir config_;
    // Built from dir_, which must therefore stay declared above it.
    QString pack_ = dir_.file("Transition.scr");
    QByteArray saved_;
    std::vector<QRegion> steps_;
    std::function<void(int)> atStep_;
    modTransition::StepObserver previousObserver_;
};

}  // namespace

TEST_F(TransitionShow, InSequenceStepsThroughEveryStyleAFixedStyleStays) {
    settings::subSaveSetting("TransitionStyle", "14");
    frmMain* window = load(0);
    ASSERT_NE(window, nullptr);
    TransitionEffect* effect = effectOf(window);
    ASSERT_NE(effect, nullptr);
    // The first picture is revealed at load with style 0, then 1, 2, ..., 13, 0, 1.
    std::vector<int> styles{effect->intCurrentStyle()};
    // One style from the load and 15 from the ticks make 16. There are fourteen styles that draw,
    // 0 to 13, so the sequence goes back to 0 at the fifteenth. The stored 14 only selects the
    // sequence and is not itself a style to draw.
    for (int tick = 0; tick < 15; ++tick) {
        window->tmrShow_Timer();
        styles.push_back(effect->intCurrentStyle());
    }
    EXPECT_EQ(styles, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 1}));
    // Curtains take pitch + 1 steps. A count of 1 still gives them a pitch of 1, so styles 12 and
    // 13 also need two steps and the total is 32.
    EXPECT_EQ(steps_.size(), 2u * 16u);  // every picture revealed in its two steps
    window->subEnd();

    settings::subSaveSetting("TransitionStyle", "5");
    window = load(0);
    effect = effectOf(window);
    // After two changes a sequence would have moved on by two styles; a fixed one still reads 5.
    window->tmrShow_Timer();
    window->tmrShow_Timer();
    EXPECT_EQ(effect->intCurrentStyle(), 5);
    window->subEnd();
}

TEST_F(TransitionShow, TheLoadRevealsTheFirstPictureThenStartsTheTimers) {
    frmMain* window = load(0);
    // Both steps are already recorded here, which shows that the load does not return before the
    // first reveal is over.
    ASSERT_EQ(steps_.size(), 2u);
    EXPECT_TRUE(steps_[0].isEmpty());
    EXPECT_EQ(steps_[1], QRegion(window->picMain->rect()));
    EXPECT_TRUE(window->tmrShow.isActive());
    // In milliseconds: no "Transition" value is stored, so the 10 seconds come from the profile.
    EXPECT_EQ(window->tmrShow.interval(), 10000);  // this template's default
    // The sound timer runs at the picture interval.
    EXPECT_EQ(window->timerSound.interval(), 10000);
    window->subEnd();
    EXPECT_TRUE(modTransition::gblnEnding);

    // One picture: revealed once, no picture timer.
    modTransition::gblnEnding = false;
    // Only the second load's steps should count below. The flag is reset first because subEnd has
    // set it, and a reveal that finds it set stops before its first step.
    steps_.clear();
    window = load(0, {test::fncThreePictures().first()});
    EXPECT_EQ(steps_.size(), 2u);
    // With a single picture there is nothing to change to, so the timer stays off.
    EXPECT_FALSE(window->tmrShow.isActive());
    window->subEnd();
}

TEST_F(TransitionShow, APreviewRevealsToo) {
    frmMain* window = load(-1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(steps_.size(), 2u);  // the first picture, during the load
    EXPECT_TRUE(window->tmrShow.isActive());
    // The size is set after the load, so the next change has to pick it up. The last region below
    // is then 160 x 120, whatever size the first reveal used.
    modMain::glngPreviewWidth = 160;
    modMain::glngPreviewHeight = 120;
    window->tmrShow_Timer();
    ASSERT_EQ(steps_.size(), 4u);
    // The reveal uses the size the preview gave the picture box.
    EXPECT_EQ(steps_.back(), QRegion(0, 0, 160, 120));
    window->subEnd();  // does nothing in a preview
    EXPECT_FALSE(window->fncEnding());
    // These are globals that TearDown does not reset; a later test would otherwise start with this
    // preview's size.
    modMain::glngPreviewWidth = 0;
    modMain::glngPreviewHeight = 0;
}

TEST_F(TransitionShow, APictureChangeDueDuringARevealWaitsForItsEnd) {
    // Five steps for each reveal, 0 to 4.
    settings::subSaveSetting("TransitionCount", "4");
    frmMain* window = load(0);
    // Tag holds the position of the picture on show as text, counted from 0.
    ASSERT_EQ(window->Tag(), "0");
    // The hook's index starts at 0 again, so step 0 below means the first step of the second
    // reveal, not of the one made by the load.
    steps_.clear();
    // During the second reveal's first step, the picture timer comes due.
    atStep_ = [&](int step) {
        if (step == 0)
            window->tmrShow_Timer();
    };
    window->tmrShow_Timer();
    atStep_ = nullptr;
    // Had the inner call run at once, Tag would already be "2" and more than five steps would be
    // recorded.
    EXPECT_EQ(window->Tag(), "1");  // the waiting change has not run inside the reveal
    EXPECT_EQ(steps_.size(), 5u);   // one reveal of five steps, none nested
    // It runs once the reveal has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Tag() == "2"; }, 2000));
    EXPECT_EQ(steps_.size(), 10u);
    window->subEnd();
}

TEST_F(TransitionShow, AClickDuringARevealEndsTheShowBeforeTheNextStep) {
    // 31 steps with pauses of 20 ms leave plenty of the reveal still to come when the click
    // arrives at step 3.
    settings::subSaveSetting("TransitionCount", "30");
    settings::subSaveSetting("TransitionSpeed", "20");
    frmMain* window = nullptr;
    // The window pointer is fetched inside the hook because the click must land during the first
    // reveal, while the load is still running and has not handed out a window.
    atStep_ = [&](int step) {
        if (step == 3) {
            window = modMain::fncShowWindow();
            // Posted, not sent, so the click waits in the queue until the reveal handles events
            // during its pause, as a real one would. Qt takes ownership of the event and deletes
            // it.
            QCoreApplication::postEvent(
                window, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    };
    test::writeAll(pack_, test::fncBuildPack("MZ", test::fncThreePictures()));
    // Called directly, since the load() helper would give the window back only after the reveal
    // had ended.
    modMain::subLoadImageListFrom(fncTransitionProfile(), pack_, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->fncEnding());
    // Steps 0 to 3 were set; the click was handled in the pause after step 3, so step 4 did not
    // follow.
    EXPECT_EQ(steps_.size(), 4u);
    // The load goes on after the stopped reveal, but must not start the picture timer for a show
    // that has ended.
    EXPECT_FALSE(window->tmrShow.isActive());
}

TEST_F(TransitionShow, StoredValuesAreReadWithinTheirRanges) {
    const struct {
        const char* style;
        const char* speed;
        const char* count;
        // One more than the count as read: "abc" falls back to 60 and gives 61 steps, "-7" is
        // raised to 1 and gives 2.
        int steps;  // of the first reveal with style 0
    } cases[] = {
        {"0", "1", "0", 2},     // a count below 1 reads as 1
        {"-3", "1", "-7", 2},   // a style below 0 reads as 0
        {"0", "0", "2", 3},     // a pause below 1 reads as 1
        {"0", "1", "abc", 61},  // no number: the default 60
        {"x", "", "3", 4},
    };
    for (const auto& c : cases) {
        settings::subSaveSetting("TransitionStyle", c.style);
        settings::subSaveSetting("TransitionSpeed", c.speed);
        settings::subSaveSetting("TransitionCount", c.count);
        // Drops the previous row's steps, so the size below is that of this row's first reveal
        // alone.
        steps_.clear();
        frmMain* window = load(0);
        EXPECT_EQ(effectOf(window)->intCurrentStyle(), 0) << c.style;
        EXPECT_EQ(int(steps_.size()), c.steps) << c.count;
        window->subEnd();
        // subEnd has set the flag, which would stop the next row's reveal.
        modTransition::gblnEnding = false;
    }
    // A style above 14 reads as "In Sequence".
    settings::subSaveSetting("TransitionStyle", "40");
    settings::subSaveSetting("TransitionCount", "1");
    frmMain* window = load(0);
    // The first reveal has style 0 both in a sequence and with a fixed style 0. Only the second
    // one, with style 1, shows that 40 was read as the sequence.
    window->tmrShow_Timer();
    EXPECT_EQ(effectOf(window)->intCurrentStyle(), 1);
    window->subEnd();
}

TEST_F(TransitionShow, TheDialogShowsTheStylesAndDefaultsAndStoresInItsOrder) {
    // A fresh store: the dialog's defaults.
    test::ScratchDir fresh;
    // SetUp has already stored a speed and count of 1, which the dialog would show in place of its
    // defaults. TearDown puts the variable back.
    qputenv("XDG_CONFIG_HOME", fresh.path().toUtf8());
    frmSetting dialog(fncTransitionProfile());
    EXPECT_EQ(dialog.windowTitle(), "Setting - Transition Effects");
    auto* styles = dialog.findChild<QComboBox*>("cboTransition");
    ASSERT_NE(styles, nullptr);
    EXPECT_FALSE(styles->isEditable());
    QStringList texts;
    for (int i = 0; i < styles->count(); ++i)
        texts << styles->itemText(i);
    // An entry's position is the style number that gets stored, so the order is as binding as the
    // wording: 12 and 13 are the curtains and 14 the sequence.
    EXPECT_EQ(texts,
              (QStringList{"Appear From Left", "Appear From Right", "Appear From Top",
                           "Appear From Bottom", "Generate Left-Top", "Generate Left-Bottom",
                           "Generate Right-Top", "Generate Right-Bottom", "Strech Horizontally",
                           "Strech Vertically", "Zoom Out", "Fold Out", "Curtain Horizontal",
                           "Curtain Vertical", "In Sequence"}));
    EXPECT_EQ(styles->currentIndex(), 0);
    auto* speed = dialog.findChild<QLineEdit*>("tSpeed");
    auto* count = dialog.findChild<QLineEdit*>("tCount");
    ASSERT_TRUE(speed && count);
    EXPECT_EQ(speed->text(), "60");
    EXPECT_EQ(count->text(), "60");
    EXPECT_EQ(dialog.tTransition->text(), "10");
    EXPECT_TRUE(dialog.cmdOk->isDefault());
    EXPECT_EQ(dialog.cmdOk->text(), "Ok");

    // Ok stores every key, the style last.
    styles->setCurrentIndex(14);
    dialog.findChild<QScrollBar*>("vSpeed")->setValue(7);
    dialog.findChild<QScrollBar*>("vCount")->setValue(9);
    // A real click on the button, so this also checks that the button is connected to the storing
    // code.
    dialog.cmdOk->click();
    EXPECT_EQ(settings::fncGetSetting("TransitionStyle", ""), "14");
    EXPECT_EQ(settings::fncGetSetting("TransitionSpeed", ""), "7");
    EXPECT_EQ(settings::fncGetSetting("TransitionCount", ""), "9");
    const QString store = QString::fromUtf8(
        test::readAll(fresh.path() + QStringLiteral("/Korrin Imaging/registry.reg")));
    QList<qsizetype> at;
    // The closing quote after "Transition" keeps the search from stopping at "TransitionSpeed",
    // which begins the same way and is stored earlier.
    for (const char* key : {"TransitionSpeed", "TransitionCount", "PlayMusic", "UseDesktop",
                            "Transition\"", "BgColor", "TransitionStyle"})
        at << store.indexOf(QLatin1Char('"') + QLatin1String(key));
    // Checked separately because a missing first key would put -1 at the front, and the list would
    // still count as sorted.
    EXPECT_FALSE(at.contains(-1)) << store.toStdString();
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << store.toStdString();
}

TEST_F(TransitionShow, StoredValuesOutOfRangeShowWithinTheDialogsRanges) {
    // Each value lies outside its range and goes to the nearest end: style 15 to 14, speed 0 to 1,
    // count 75 to 60, and the picture time 99 to 60.
    settings::subSaveSetting("TransitionStyle", "15");
    settings::subSaveSetting("TransitionSpeed", "0");
    settings::subSaveSetting("TransitionCount", "75");
    settings::subSaveSetting("Transition", "99");
    frmSetting dialog(fncTransitionProfile());
    EXPECT_EQ(dialog.findChild<QComboBox*>("cboTransition")->currentIndex(), 14);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("tSpeed")->text(), "1");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("tCount")->text(), "60");
    EXPECT_EQ(dialog.tTransition->text(), "60");
    // Cancel stores nothing.
    dialog.findChild<QScrollBar*>("vSpeed")->setValue(30);
    // The store keeps its "0": neither the 1 that the dialog showed nor the 30 set on the bar is
    // written.
    dialog.cmdCancel->click();
    EXPECT_EQ(settings::fncGetSetting("TransitionSpeed", ""), "0");
}

TEST_F(TransitionShow, FuzzRandomStoredTextGivesValuesInRange) {
    // A fixed seed, so that a failing round comes back on the next run.
    QRandomGenerator random(37);
    const char* keys[] = {"TransitionStyle", "TransitionSpeed", "TransitionCount", "Transition",
                          "BgColor",         "UseDesktop",      "PlayMusic"};
    const QString alphabet = QStringLiteral("0123456789-+.,eE &xX\t");
    for (int round = 0; round < 15; ++round) {
        for (const char* key : keys) {
            QString text;
            // 0 to 11 characters, so empty texts and numbers too long for an int both can occur.
            const int length = int(random.bounded(12));
            for (int i = 0; i < length; ++i)
                text += alphabet.at(int(random.bounded(alphabet.size())));
            settings::subSaveSetting(key, text);
        }
        // Two random values are replaced before use: the show should not depend on the desktop,
        // and a large random pause would make the reveals below take very long.
        settings::subSaveSetting("UseDesktop", "0");
        settings::subSaveSetting("TransitionSpeed", "1");
        {
            // The dialog is tested first, while the style, count and picture time in the store are
            // still random. It closes with Cancel, so the window afterwards reads the stored texts
            // and not values the dialog has corrected.
            frmSetting dialog(fncTransitionProfile());
            const int style = dialog.findChild<QComboBox*>("cboTransition")->currentIndex();
            EXPECT_TRUE(style >= 0 && style <= 14);
            const int count = dialog.findChild<QScrollBar*>("vCount")->value();
            EXPECT_TRUE(count >= 1 && count <= 60);
            EXPECT_TRUE(dialog.vTransition->value() >= 1 && dialog.vTransition->value() <= 60);
            dialog.cmdCancel->click();
        }
        // "1" and "-9" both read as a count of 1, which keeps the reveal at two steps and still
        // tries a value below the range.
        settings::subSaveSetting("TransitionCount",
                                 random.bounded(2) ? QStringLiteral("1") : QStringLiteral("-9"));
        frmMain* window = load(0);
        ASSERT_NE(window, nullptr);
        const int style = effectOf(window)->intCurrentStyle();
        // The upper end is 13 here but 14 in the dialog: the effect reports the style it draws,
        // and a sequence begins with 0.
        EXPECT_TRUE(style >= 0 && style <= 13);
        // The 1 to 60 seconds of the dialog, in milliseconds.
        EXPECT_TRUE(window->tmrShow.interval() >= 1000 && window->tmrShow.interval() <= 60000);
        window->subEnd();
        modTransition::gblnEnding = false;
    }
}
