#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace pixmoor::test {

// Writes the images as the pages of one TIFF file: RGB with a libtiff `compression`, or black
// and white (dark pixels black) for the fax codings; false when libtiff cannot write it.
bool writeTiffPages(const QString& path, const QList<QImage>& pages, int compression = 1);

// The pages of a TIFF file as images; empty when it cannot be read.
QList<QImage> readTiffPages(const QString& path);

// The libtiff compression tag of each page; empty when the file cannot be read.
QList<int> tiffCompressions(const QString& path);

// An image of one colour with a mark in its top left pixel, so pages can be told apart.
QImage markedImage(int width, int height, QRgb colour);

}  // namespace pixmoor::test
