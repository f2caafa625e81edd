// A screensaver template without an effect: the runtime alone, as the tests run it.
#include "plugins/runtime/TemplateProfile.h"
#include "plugins/runtime/modMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    static const pixmoor::saver::TemplateProfile profile = [] {
        pixmoor::saver::TemplateProfile p;
        p.settingCaption = QStringLiteral("Setting - Test");
        // Built with -DCLEARS_CLIPBOARD, it clears the clipboard at every start.
#ifdef CLEARS_CLIPBOARD
        p.clearsClipboardAtStart = true;
#endif
        return p;
    }();
    return pixmoor::saver::modMain::Main(profile);
}
