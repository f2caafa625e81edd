// The slide-show viewer: shows the pictures appended to its own file.
#include "plugins/slideshow/modGeneral.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::slideshow::modGeneral::Main();
}
