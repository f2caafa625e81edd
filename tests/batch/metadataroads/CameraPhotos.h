#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace pixmoor::test {

// JPEG files with the metadata of camera photographs, written by exiftool over a picture of
// the given size:
// - Canon: no JFIF segment, EXIF in Intel byte order with IFD0 (Orientation 6, an unknown Rating
// tag too), Exif (ExifVersion
//   0230, a signed ExposureCompensation, tags the image box's table does not know), a Canon
//   maker's note (a directory whose OwnerName stands outside it, at an offset counted from the
//   TIFF header as Canon writes it), Interop and GPS directories and a JPEG thumbnail; XMP;
//   IPTC with dates, times and the DigitalCreation datasets; the Photoshop IPTC digest; an sRGB
//   ICC profile; a JPEG comment.
// - Nokia: Motorola byte order, Make "Nokia" stored as 5 ASCII bytes without their zero (the
//   byte after them is "2"), a few Exif tags.
enum class CameraKind { Canon, Nokia };
// Writes the photo to `path`; an empty text, or what went wrong.
QString makeCameraJpeg(const QString& path, int width, int height, CameraKind kind);

// `exiftool -a -G1 -s` of a file as a set of "[Group] Tag: value" lines: every metadata group,
// the JPEG comment and the IPTC digest exiftool computes, without the groups that describe the
// file rather than the photograph (System, File, JFIF, Composite, ExifTool) and without the
// thumbnail's offset, which moves whenever a block is written again. The second copy of the
// IPTC record in a TIFF file counts as IPTC. Empty when exiftool fails.
QSet<QString> exifDump(const QString& path);
// The same for several files with one run of exiftool, in the order of `paths`; every dump is
// empty when exiftool fails.
QList<QSet<QString>> exifDumps(const QStringList& paths);

// The lines of `a` and `b` that differ, without those of the allowed tags ("IFD0:Software",
// or "IFD1:*" for a whole group), each as "- line" (only in a) or "+ line" (only in b).
QStringList dumpDifference(const QSet<QString>& a, const QSet<QString>& b,
                           const QStringList& allowed);

}  // namespace pixmoor::test
