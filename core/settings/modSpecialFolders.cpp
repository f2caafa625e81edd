/*
 * Looks up two user folders through QStandardPaths.
 */
#include "core/settings/modSpecialFolders.h"

#include <QStandardPaths>

namespace pixmoor::modSpecialFolders {

QString fncGetSpecialFolder(std::int32_t csidl) {
    QString path;
    if (csidl == CSIDL_MYPICTURES)
        path = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    else if (csidl == CSIDL_PERSONAL)
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The test for an empty path keeps an unknown id from coming back as "/", the root folder.
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

}  // namespace pixmoor::modSpecialFolders
