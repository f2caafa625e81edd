#pragma once

// Image files of the folder and preview tests, made by the tests: JPEGs with and without EXIF,
// IPTC, comment, CMYK and ICC profile; PNG; multi-page TIFF; PSD; camera RAW.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pixmoor::test::preview {

// A picture with gradients, so that JPEG sizes and pixels are those of a photo.
QImage pattern(int width, int height, int seed = 0);

// A JPEG of the pattern at the quality given.
QString writeJpeg(const QString& path, int width, int height, int quality = 90, int seed = 0);
// A PNG of 32 bits (with an alpha channel).
QString writePng32(const QString& path, int width, int height);
// A TIFF with one page per size, written by the image box (page k of size sizes[k]). With
// `mono` every page is black and white, one bit per pixel.
QString writeTiffPages(const QString& path, const QVector<QSize>& sizes, bool mono = false);
// A PSD written by the image box.
QString writePsd(const QString& path, int width, int height);
// A CMYK JPEG with an ICC profile (libjpeg directly).
QString writeCmykJpegWithIcc(const QString& path, int width, int height);
// Inserts a COM segment right after the SOI marker of a JPEG file.
bool insertJpegComment(const QString& path, const QByteArray& text);
// Runs exiftool over a file with the given tag assignments ("-Artist=Ann"). False on failure.
bool exiftool(const QString& path, const QStringList& assignments);
// Renumbers the camera tags of a little-endian TIFF's first directory (Make, Model, Orientation,
// ReferenceBlackWhite) to unassigned numbers, so that no reader finds them. False when the
// file is no such TIFF.
bool hideCameraTags(const QString& path);
// A file of `size` pseudo-random bytes.
QString writeRandomBytes(const QString& path, int size, unsigned seed = 1);

}  // namespace pixmoor::test::preview
