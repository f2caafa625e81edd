#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pixmoor::imagebox {

class TExif;
class TFileInfo;

// Rewriting the metadata of TIFF and PSD files without touching their pages, layers or image
// data.

// A TIFF file with new metadata in its first directory: `head` replaces the file's first 8
// bytes, the rest of the old file follows unchanged, then `tail`. The tail holds a copy of the
// first directory whose Exif and IPTC tags (ImageDescription, Make, Model, Orientation,
// Software, DateTime, Artist, Copyright, the Exif and GPS directories, the IPTC data and the
// Photoshop resources, of which only the IPTC record, URL and copyright flag are replaced) come
// from the records, every other entry kept as it stands; the header points at the copy, which
// links to the old second page. Throws EInvalidGraphic when the data is no classic TIFF, its
// first directory lies outside the data, or the result would exceed 4 GB.
struct TTIFFMetaDataParts {
    QByteArray head;
    QByteArray tail;
};
TTIFFMetaDataParts TIFFMetaDataParts(QByteArrayView tiff, const TFileInfo& fileInfo,
                                     const TExif& exif);

// The new image resources section of a PSD (or large document) file: where it starts and ends
// in the old file and its new bytes (length field included), with the record's resources put
// in by TFileInfo::MergeResources and the Exif list as the Exif resource (none for a list with
// nothing to write). Throws EInvalidGraphic for data that is no PSD or whose sections run past
// its end.
struct TPSDResourcesSection {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray bytes;
};
TPSDResourcesSection PSDResourcesSection(QByteArrayView psd, const TFileInfo& fileInfo,
                                         const TExif& exif);

// Rewrites the metadata of an existing TIFF (first directory) or PSD file (image resources,
// with the Exif block) from the records; the file is replaced only once the new one is complete.
// Throws EFOpenError "File not found: " + name for a missing file, EInvalidGraphic "Error
// overwriting TIFF or PSD Meta Data." for any other file or one that cannot be read, and
// EFCreateError when the new file cannot be written.
void OverwriteFileMetaData(const QString& fileName, const TFileInfo& fileInfo, const TExif& exif);

}  // namespace pixmoor::imagebox
