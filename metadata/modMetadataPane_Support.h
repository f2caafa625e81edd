#pragma once

// Helpers shared by the files of the metadata pane commands.

#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "metadata/MainWindowMetadata.h"
#include "platform/ui/PictureBox.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace pixmoor::modMetadataPane::support {

inline const QString kCrLf = QStringLiteral("\r\n");

inline MainWindowMetadata& pane() {
    return frmMainMetadata();
}

// The previewed file as the commands that write it name it (the tag of PicTiff).
inline QString fncSourcePath() {
    return pane().PicTiff ? pane().PicTiff->Tag() : QString();
}

inline bool fncExtensionIn(const QString& path, std::initializer_list<const char*> extensions) {
    const QString extension = modFileSystem::fncGetExtension(path).toLower();
    for (const char* e : extensions)
        if (extension == QLatin1String(e))
            return true;
    return false;
}

// Runs a command, reporting an error under the command's name with the step `line` it had
// reached; true when it ran through.
template <typename Command>
bool fncTrapped(const char* routine, std::int32_t& line, Command command) {
    try {
        command();
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QString::fromLatin1(routine));
        return false;
    }
}

}  // namespace pixmoor::modMetadataPane::support
