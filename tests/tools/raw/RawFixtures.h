#pragma once

// RAW files for the side-tool tests: DNGs written with libtiff (sensor mosaic, JPEG preview,
// camera make) and given EXIF by exiftool; copies named like other makers' files whose maker
// notes exiv2 writes.

#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pixmoor::test::raw {

// Writes a DNG of `width` x `height` sensor pixels with a `previewWidth` x `previewHeight` JPEG
// preview and the make given, and has exiftool add the shooting EXIF. Each kind of file is
// made once per test program and copied to `name` in `dir`; empty when a tool fails.
inline QString makeDng(const ScratchDir& dir, const QString& name, const char* make = "Korrin",
                       int width = 64, int height = 48, int previewWidth = 40,
                       int previewHeight = 30) {
    static QTemporaryDir cache;
    static QHash<QString, QString> made;
    const QString key = QStringLiteral("%1-%2x%3-%4x%5")
                            .arg(make)
                            .arg(width)
                            .arg(height)
                            .arg(previewWidth)
                            .arg(previewHeight);
    if (!made.contains(key)) {
        const QString path = cache.filePath(QString::number(made.size()) + ".dng");
        if (!graphicengine::writeDng(path, graphicengine::patternImage(previewWidth, previewHeight),
                                     width, height, make))
            return {};
        const int rc = runProgram(
            "exiftool", {"-q", "-overwrite_original", "-ExposureTime=1/250", "-FNumber=2.8",
                         "-ISO=200", "-FocalLength=35", "-ResolutionUnit=inches",
                         "-XResolution=300", "-YResolution=300", "-Artist=Ann Berg",
                         "-ExposureProgram#=3", "-DateTimeOriginal=2024:05:06 07:08:09", path});
        if (rc != 0)
            return {};
        made.insert(key, path);
    }
    const QString target = dir.file(name);
    QFile::remove(target);
    return QFile::copy(made.value(key), target) ? target : QString();
}

// Adds maker-note entries with exiv2 ("set Exif.Nikon3.Quality FINE"...). False on failure.
inline bool addMakerNotes(const QString& path, const QStringList& sets) {
    QStringList args;
    for (const QString& set : sets)
        args << "-M" + set;
    return runProgram("exiv2", args << path) == 0;
}

// Every tag exiftool reads from a file, by its short name, as exiftool prints it.
inline QHash<QString, QString> readTags(const QString& file) {
    QByteArray out;
    runProgram("exiftool", {"-j", file}, &out);
    QHash<QString, QString> tags;
    const QJsonObject object = QJsonDocument::fromJson(out).array().at(0).toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        tags.insert(it.key(), it.value().toVariant().toString());
    return tags;
}

}  // namespace pixmoor::test::raw
