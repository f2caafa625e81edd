// The Sliding screensaver: the pictures of its pack slide through the screen in turn.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Sliding/SlidingSettings.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    static const pixmoor::saver::TemplateProfile profile =
        pixmoor::saver::sliding::fncSlidingProfile();
    return pixmoor::saver::modMain::Main(profile);
}
