// The settings dialog of every screensaver template as a user first sees it, at the default
// font: no text wider than its control, no control reaching out of the dialog, every control
// named.
#include "plugins/runtime/frmSetting.h"
#include "plugins/screensavers/Fireworks/frmSetting.h"
#include "plugins/screensavers/Lens/LensProfile.h"
#include "plugins/screensavers/Reflection/ReflectionEffect.h"
#include "plugins/screensavers/Ripple/RippleProfile.h"
#include "plugins/screensavers/Sliding/SlidingSettings.h"
#include "plugins/screensavers/Sprites/SpriteTemplates.h"
#include "plugins/screensavers/Transition/TransitionSetting.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowChecks.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <functional>
#include <memory>

using namespace pixmoor;

namespace {

class SettingsLooks : public testing::Test {
protected:
    void SetUp() override {
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // The faults of a dialog shown as it opens, each prefixed with its title.
    static QStringList faults(QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        QStringList found = test::fncClippedTexts(&dialog) + test::fncUnlabelledControls(&dialog);
        for (QString& fault : found)
            fault.prepend(dialog.windowTitle() + QStringLiteral(": "));
        return found;
    }

private:
    test::ScratchDir config_;
    QByteArray saved_;
};

TEST_F(SettingsLooks, EveryTemplatesDialogShowsItsTextsWhole) {
    const std::function<saver::TemplateProfile()> profiles[] = {
        saver::sprites::fncSleighjumpProfile, saver::sprites::fncOrbleapProfile,
        [] { return saver::lens::fncLensProfile(); },  [] { return saver::ripple::fncRippleProfile(); },
        [] { return saver::fncReflectionProfile(); }, saver::sliding::fncSlidingProfile,
        [] { return saver::fncTransitionProfile(); }};
    QStringList found;
    for (const auto& profile : profiles) {
        const saver::TemplateProfile shown = profile();
        saver::frmSetting dialog(shown);
        found << faults(dialog);
    }
    fireworks::frmSetting fireworks;
    found << faults(fireworks);
    EXPECT_EQ(found.join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace
