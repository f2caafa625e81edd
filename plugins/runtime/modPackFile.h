#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// The files every template program works with: its own file holding the pack, and the
// temporary copy of the picture on show.
namespace pixmoor::saver::modPackFile {

// The pack file of the program at `programPath`: its folder and its name with the last
// extension replaced by `extension` (".scr" for screensavers, ".exe" for greetings and the
// slide show).
QString fncPackFilePath(const QString& programPath, const QString& extension);

// The process's private temporary folder, ending with "/".
QString fncGetTempFolder();

// Copies `length` + 1 bytes from `offset` of `packFile` (a picture and the 0 byte after it)
// into `tempFile`, replacing what it held, and returns `tempFile`. Throws vb::Err when the
// bytes do not lie in the pack or cannot be read or written.
QString fncCopyPicture(const QString& packFile, const QString& tempFile, std::int32_t offset,
                       std::int32_t length);

// The picture of the file at `path`; throws vb::Err (53 and the like for the file, 481
// "Invalid picture" for data that is no picture).
QImage fncLoadPicture(const QString& path);

}  // namespace pixmoor::saver::modPackFile
