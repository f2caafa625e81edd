// The region transition screensaver: every picture is revealed through a growing region.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Transition/TransitionSetting.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::saver::modMain::Main(pixmoor::saver::fncTransitionProfile());
}
