// The reflection screensaver: every picture with a rippling mirror image below it.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Reflection/ReflectionEffect.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::saver::modMain::Main(pixmoor::saver::fncReflectionProfile());
}
