#pragma once

#include <QString>

#include <functional>

namespace pixmoor::app {

// Writes a file without ever losing the one it replaces: `write` is given a new temporary
// path in the target's own folder, and only when it returns true is that file flushed to disk
// (when a file is there to be replaced) and renamed over `target`. On any failure the temporary file is removed, the target is left
// as it was, and false is returned. A read-only target (fncIsReadOnly) is never replaced:
// `write` is not called and false is returned. Use it whenever a library writes by path
// (libtiff, libpng, FreeImage…); for code that writes through a QIODevice, QSaveFile does the
// same.
bool replaceFile(const QString& target, const std::function<bool(const QString& tempPath)>& write);

// Puts a finished file `written` (written in the target's own folder, under another name) in
// the place of `target`, as replaceFile would have: flushed to disk first when it replaces a
// file, a replaced file's mode kept, a new file given the mode new files get; a read-only
// target is never replaced. False, and `written`
// left where it is, when the target is read-only or the rename fails.
bool fncPutInPlace(const QString& written, const QString& target);

// True when `path` names an existing file that must not be changed: its mode grants its owner
// no write permission (the file's read-only mark, honoured for every user, root included), or
// this process may not write it.
bool fncIsReadOnly(const QString& path);

}  // namespace pixmoor::app
