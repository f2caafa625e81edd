// The Orbleap screensaver: bouncing balls over the pictures of its pack.
#include "plugins/runtime/modMain.h"
#include "plugins/screensavers/Sprites/SpriteTemplates.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    static const pixmoor::saver::TemplateProfile profile =
        pixmoor::saver::sprites::fncOrbleapProfile();
    return pixmoor::saver::modMain::Main(profile);
}
