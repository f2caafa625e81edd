// The fireworks screensaver template.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Fireworks/FireworksProfile.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The QApplication has to exist before this call, because Qt allows no widget without one;
    // Main's result becomes the exit code.
    return pixmoor::saver::modMain::Main(pixmoor::fireworks::fncFireworksProfile());
}
