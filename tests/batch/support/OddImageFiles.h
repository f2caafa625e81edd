#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

// Odd and hostile image files, made in code or with tools from Debian packages: headers that
// declare sizes no file could hold (one per decoder road), content that another name hides,
// grey and alpha TGA, progressive and extended JPEG, top-down and OS/2 BMP, TIFF of 12- and
// 32-bit samples.
namespace pixmoor::test {

struct OddFile {
    QString name;    // file name in the folder
    QSize size;      // the size it loads with; empty when it must be refused
    QString format;  // the format a refusal names ("DDS", "TGA", "unknown")
};

// Writes the set into `folder` and describes it. Files a tool could not make are left out.
std::vector<OddFile> writeOddFiles(const QString& folder);

// A small RGB test picture with distinct rows and columns.
QImage oddPicture(int width, int height);

// Grey and alpha TGA (16 bits a pixel), raw or run-length coded, stored top row first or last.
QByteArray greyAlphaTga(int width, int height, bool runLength, bool topLeft);

// A TIFF of grey or RGB samples of `bits` bits, unsigned integers or (with `floating`)
// IEEE floating point; the samples of pixel (x, y) are the picture's 8-bit channels scaled to
// the full range (floating point: 0 to 1). Written with libtiff.
bool writeWideTiff(const QString& path, const QImage& picture, int bits, bool floating, bool grey,
                   bool planar = false, bool tiled = false);

}  // namespace pixmoor::test
