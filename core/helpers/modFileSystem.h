#pragma once

#include <QString>

#include <cstdint>

// Path and file helpers. Paths use "/" as separator and "." before the extension; the path
// helpers work on the text alone (searches are exact and the last occurrence counts), only the
// temporary folder, the existence tests and the copy touch the file system.
namespace pixmoor::modFileSystem {

// The text after the last "." (the whole text when it holds none): "gz" for "a.tar.gz".
QString fncGetExtension(const QString& fileName);
// The text before the last "."; throws Err 5 for a text without ".".
QString fncRemoveExtension(const QString& fileName);
// The text after the last "/" (the whole text when it holds none).
QString fncGetFileName(const QString& path);
// The file name without its extension; throws Err 5 for a file name without ".".
QString fncGetBaseName(const QString& path);
// The text up to and including the last "/"; "" when it holds none.
QString fncGetFolderPath(const QString& path);
// The text without one trailing "/" or "\".
QString fncRemoveTrailingSlash(const QString& path);
// Appends "/" to `path` itself unless the text, trimmed of blanks, is empty or already ends
// with "/" (the test looks at the trimmed text, the append works on the untrimmed one).
// Returns the variable's value afterwards.
QString fncAddBackslash(QString& path);
// The text before the first NUL character.
QString fncTrimAtNull(const QString& text);
// The process's private temporary folder, ending with "/".
QString fncGetTempPath();
// The scratch bitmap "564.bmp" in the temporary folder.
QString fncGetTempBitmapPath();
// True when a file (not a folder) of exactly that name exists; "*" and "?" are ordinary
// characters. Never throws.
bool fncFileExists(const QString& fileName);
// True when a file exists at `path`, or, with `folder`, a file or a folder.
bool fncPathExists(const QString& path, bool folder);
// Copies `source` over `target` (created or replaced whole: a failed copy leaves an existing
// target untouched). Nothing for a blank source. A failing copy is tried kCopyAttempts times
// in all, then its error is thrown (Err 53 missing source, 76 missing target folder, 70 no
// permission, 61 disk full...).
void subCopyFile(const QString& source, const QString& target);
constexpr int kCopyAttempts = 3;
// Key filter of file-name text boxes: the codes of " & * / : < > ? \ | become 0.
void subFileNameKeyFilter(std::int16_t& keyAscii);
// The readable size text of the folder list, the basket and the naming tokens, in the user's
// locale ("1.50KB", "12.3MB", "1,023 bytes"); display mode 1 appends " (n bytes)" from 1024
// bytes on. -1 gives "0.0KB (0 bytes)".
QString fncFormatFileSize(std::int64_t size, std::uint8_t mode);

}  // namespace pixmoor::modFileSystem
