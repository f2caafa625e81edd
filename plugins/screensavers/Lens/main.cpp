// The lens screensaver template: the pictures of its pack under a magnifying lens.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Lens/LensProfile.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::saver::modMain::Main(pixmoor::saver::lens::fncLensProfile());
}
