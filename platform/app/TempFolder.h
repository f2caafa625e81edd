#pragma once

#include <QString>

namespace pixmoor::app {

// The process's private scratch folder: created on first use inside the system temporary
// folder with mode 0700, named "pixmoor-<process id>-XXXXXX", and removed (with everything in
// it) when the process ends normally. Every scratch and page file of the program lives here,
// never in the shared temp folder.
class TempFolder {
public:
    // Path of the folder, without a trailing separator. Throws std::runtime_error when the
    // folder cannot be created.
    static QString path();

    // A new, empty file in the folder, created exclusively, whose name ends with `suffix`
    // (for example ".tif"). Returns its full path.
    static QString createUniqueFile(const QString& suffix);

    // True when `filePath` lies inside the private folder (used before deleting anything).
    static bool contains(const QString& filePath);

    // Removes the folder and its content now; a later path() creates a new one.
    static void removeAll();

    // Removes the private folders that earlier processes left in `parent` (the system
    // temporary folder when empty) when they ended without their clean-up: only real folders
    // owned by this user, named like these folders, whose process no longer runs. The folder of
    // this process and of every running process stay. Returns how many were removed.
    static int removeStaleFolders(const QString& parent = QString());
};

}  // namespace pixmoor::app
