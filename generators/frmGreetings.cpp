/*
 * Describes the greeting generator as data, its texts, file patterns and save routine, and hands
 * that description to the base class, which supplies the dialog's working.
 */
#include "generators/frmGreetings.h"

#include "generators/modCommonGlowtide.h"

namespace pixmoor {
namespace {

// The values are matched to the fields of GeneratorKind by position, so their order must follow
// that type. The static object is built on the first call and lives until the program ends, so the
// returned reference stays valid for each dialog made.
const GeneratorKind& greetingKind() {
    static const GeneratorKind kind{
        "frmGreetings",
        "Generate Greeting image(s)",
        "Greeting image",
        "Create standalone greeting image(s) ",
        "The greeting image is a special way of creating an image with special effects which is "
        "triggered on user\u2019s action such as mouse-click event. It runs like any other windows "
        "executable, i.e., it does not require a special software to view the image.",
        "greetings",
        "*.greeting*",
        "Select a greeting plugin",
        "All these plugins reside in the 'greetings' folder located in the application's plugins "
        "directory",
        "Open greeting plugins folder...",
        "Download more greeting plugins.",
        "/downloads/greetings/",
        "Greeting image Options",
        gGreeting,
        1,
        8850,
        5500,
        "exe",
        "Save as greeting image",
        "Greeting images (*.exe)|*.exe",
        nullptr,
        &modCommonGlowtide::fncSaveGreetingBatch,
    };
    return kind;
}

}  // namespace

frmGreetings::frmGreetings(QWidget* owner) : GeneratorDialog(greetingKind(), owner) {}

}  // namespace pixmoor
