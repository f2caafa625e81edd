/*
 * Creates the program's single file-system object on demand; a failure goes to the global handler
 * and leaves gobjFSO unset, so a later call tries again.
 */
#include "core/settings/modFSO.h"

#include "core/errors/modGlobalErrorHandling.h"

namespace pixmoor::modFSO {

vb::Object<Scripting::FileSystemObject> gobjFSO;
vb::Object<Scripting::File> gobjFile;

void subSetupFS() {
    if (gobjFSO)
        return;
    try {
        // Set before the creation, so it is in place if that throws.
        modGlobalErrorHandling::gstrTrappingString = QStringLiteral(
            "Creating Scripting.FileSystemObject\r\nThis component is normally "
            "installed with Internet Explorer 4.0 or later");
        gobjFSO = std::make_shared<Scripting::FileSystemObject>();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, QStringLiteral("subSetupFS"));
    }
}

}  // namespace pixmoor::modFSO
