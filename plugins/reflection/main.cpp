// The reflection screensaver: every picture with a rippling mirror image below it.
#include "plugins/reflection/ReflectionEffect.h"
#include "plugins/runtime/modMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::saver::modMain::Main(pixmoor::saver::fncReflectionProfile());
}
