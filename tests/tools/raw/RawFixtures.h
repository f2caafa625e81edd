#pragma once

// RAW files for the side-tool tests: DNGs written with libtiff (sensor mosaic, JPEG preview,
// camera make) and given EXIF by exiftool; copies named like other makers' files whose maker
// notes exiv2 writes.

#include "tests/platform/graphicengine/Fixtures.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace pixmoor::test::raw {

// A DNG of `width` x `height` sensor pixels with a `previewWidth` x `previewHeight` JPEG preview,
// the make and model given, and shooting EXIF written by exiftool. Empty when a tool fails.
inline QString makeDng(const ScratchDir& dir, const QString& name, const char* make = "Korrin",
                       int width = 64, int height = 48, int previewWidth = 40,
                       int previewHeight = 30) {
    const QString path = dir.file(name);
    if (!graphicengine::writeDng(path, graphicengine::patternImage(previewWidth, previewHeight),
                                 width, height, make))
        return {};
    const int rc = runProgram(
        "exiftool",
        {"-q", "-overwrite_original", "-ExposureTime=1/250", "-FNumber=2.8", "-ISO=200",
         "-FocalLength=35", "-ResolutionUnit=inches", "-XResolution=300", "-YResolution=300",
         "-Artist=Ann Berg", "-ExposureProgram#=3", "-DateTimeOriginal=2024:05:06 07:08:09", path});
    return rc == 0 ? path : QString();
}

// Adds maker-note entries with exiv2 ("set Exif.Nikon3.Quality FINE"...). False on failure.
inline bool addMakerNotes(const QString& path, const QStringList& sets) {
    QStringList args;
    for (const QString& set : sets)
        args << "-M" + set;
    return runProgram("exiv2", args << path) == 0;
}

}  // namespace pixmoor::test::raw
