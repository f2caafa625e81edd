// The ripple screensaver template: the pictures of its pack with water ripples spreading on them.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Ripple/RippleProfile.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::saver::modMain::Main(pixmoor::saver::ripple::fncRippleProfile());
}
