/*
 * Finds the pack beside the program, copies one picture at a time from it to a temporary file and
 * decodes that file. Callers copy first and load afterwards; failures of either step are thrown as
 * vb::Err.
 */
#include "plugins/runtime/modPackFile.h"

#include "generators/ImagePack/ImagePackReader.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/Err.h"
#include "platform/vb/FileError.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace pixmoor::saver::modPackFile {
namespace {

constexpr std::int32_t kErrInvalidPicture = 481;

}  // namespace

// Only the last extension is replaced: "my.show.exe" with ".scr" gives "my.show.scr".
QString fncPackFilePath(const QString& programPath, const QString& extension) {
    const QFileInfo program(programPath);
    QString folder = program.absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + program.completeBaseName() + extension;
}

QString fncGetTempFolder() {
    QString folder = app::TempFolder::path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString fncCopyPicture(const QString& packFile, const QString& tempFile, std::int32_t offset,
                       std::int32_t length) {
    ImagePack::ImageIndexEntry entry;
    entry.Offset = offset;
    entry.Length = length;
    const QByteArray bytes = ImagePack::fncReadPicture(packFile, entry);
    // The reader reports failure as an empty array, so the cause is sorted out here: a missing
    // pack file gives an open error, otherwise the range counts as past the end.
    if (bytes.isEmpty()) {
        if (!QFileInfo::exists(packFile))
            throw vb::fileOpenError(packFile, false);
        throw vb::Err(vb::vbErrInputPastEndOfFile);
    }
    // A new file each time: cutting an existing one to zero makes the file system write it
    // out at once.
    QFile::remove(tempFile);
    QFile out(tempFile);
    // NewOnly makes the open fail if the old file could not be removed, rather than write over it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw vb::fileOpenError(tempFile, true);
    if (out.write(bytes) != bytes.size())
        throw vb::fileIoError(out);
    // The file is closed on return, so the caller can load from the path straight away.
    return tempFile;
}

QImage fncLoadPicture(const QString& path) {
    if (!QFileInfo::exists(path))
        throw vb::fileOpenError(path, false);
    QImageReader reader(path);
    // The pixels are taken as stored; an orientation mark in the file does not turn the picture.
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull())
        throw vb::Err(kErrInvalidPicture, QStringLiteral("Invalid picture"));
    return picture;
}

}  // namespace pixmoor::saver::modPackFile
