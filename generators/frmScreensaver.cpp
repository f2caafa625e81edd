/*
 * Supplies the shared GeneratorDialog with the texts, plugin folder, settings, file type and batch
 * save function that make it the screensaver generator.
 */
#include "generators/frmScreensaver.h"

#include "generators/modCommonGlowtide.h"

namespace pixmoor {
namespace {

// The initialisers are positional and must follow the field order of GeneratorKind. Being static,
// the object is built on the first call and lives until the program ends, so the reference stays
// valid for every dialog.
const GeneratorKind& screensaverKind() {
    static const GeneratorKind kind{
        "frmScreensaver",
        "Generate screensaver(s)",
        "Screen saver",
        "Create desktop screen saver with various special effects",
        nullptr,
        "screensavers",
        "*.vxplugin*",
        "Select a screensaver plugin",
        "All these plugins reside in the 'screensavers' folder located in the application's "
        "plugins directory",
        "Open screensavers plugins folder...",
        "Download more screensaver plugins...",
        "/downloads/screensavers/",
        "Screen saver Options",
        gScreenSaver,
        2,
        8500,
        5300,
        "scr",
        "Save as single-image screensaver",
        "Screensaver file (*.scr)|*.scr",
        "Save as screensaver",
        &modCommonGlowtide::fncSaveScreensaverBatch,
    };
    return kind;
}

}  // namespace

frmScreensaver::frmScreensaver(QWidget* owner) : GeneratorDialog(screensaverKind(), owner) {}

}  // namespace pixmoor
