// The lens greeting template.
#include "plugins/greetings/Lens/frmMain.h"
#include "plugins/greetings/runtime/modMain.h"

#include <QApplication>

// The maker runs inside Main, after the QApplication exists, which Qt requires before any widget
// is created.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return pixmoor::greetings::modMain::Main(
        [] { return std::make_unique<pixmoor::greetings::LensGreeting::frmMain>(); });
}
