#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pixmoor::imagebox {

class TExif;
class TFileInfo;

// Rewriting the File Info (APP13) and Exif (APP1) segments of a JPEG file without touching
// its image data.

// The new head of a JPEG file: its bytes up to the first baseline frame header (SOF0) or scan
// (SOS) with the record's APP13 segments (TFileInfo::MergeResources of the old Photoshop
// resources, so other programs' resources stay, split over as many segments as they take) in
// place of the old Photoshop segments, and the given Exif APP1 payload in place of the old
// Exif block (an empty payload leaves none). A file that had none of them gets them behind
// its APP0 (or SOI), the Photoshop segments first. Every other segment (XMP, ICC profiles,
// other APP13 blocks...) stays where it was. The file continues unchanged from `tailStart`.
// Throws EInvalidGraphic "Error overwriting JPEG Meta Data." when the segments are damaged (a
// length below 2 or past the end, no SOI, the end met first) and EInvalidGraphic when the old
// Photoshop resources are damaged or the Exif payload is too long for one segment.
QByteArray JPEGMetaDataHead(QByteArrayView jpeg, const TFileInfo& fileInfo, const QByteArray& app1,
                            qsizetype& tailStart);

// Rewrites the file's File Info and Exif segments from the records (JPEGMetaDataHead): the
// record in APP13 when its HasFileInfo is True, APP1 when the Exif list is not empty. The file is replaced only once
// the new one is complete. Throws EFOpenError "File not found: " + name, or EInvalidGraphic
// "Error overwriting JPEG Meta Data." for a file that is no readable JPEG, records that cannot
// be built, or a file that cannot be written.
void OverwriteJPEGMetaData(const QString& fileName, const TFileInfo& fileInfo, const TExif& exif);

}  // namespace pixmoor::imagebox
