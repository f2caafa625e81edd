#pragma once

// Fixtures of the graphic engine tests and benchmark, made in code: test pictures and a DNG
// camera RAW file written with libtiff.

#include "platform/graphicengine/JpegCodec.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace pixmoor::test::graphicengine {

// A picture with gradients and hard edges, so that any misplaced pixel shows.
inline QImage patternImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                          ((x / 8 + y / 8) % 2) ? 230 : 20);
    }
    return image;
}

// A picture of exactly `colours` distinct colours (at most 256) in vertical bands.
inline QImage bandImage(int width, int height, int colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int c = (x * colours) / width;
            row[x] = qRgb((c * 37) & 0xFF, (c * 91 + 40) & 0xFF, (255 - c * 13) & 0xFF);
        }
    }
    return image;
}

// Largest difference of one colour channel between two pictures of the same size; -1 when the
// sizes differ.
inline int maxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            worst = std::max({worst, std::abs(qRed(p[c]) - qRed(q[c])),
                              std::abs(qGreen(p[c]) - qGreen(q[c])),
                              std::abs(qBlue(p[c]) - qBlue(q[c]))});
    }
    return worst;
}

// Mean absolute difference of the colour channels of two pictures of the same size.
inline double meanChannelDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32),
                 y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Writes a DNG file: IFD 0 holds a JPEG-compressed preview of `preview`; its SubIFD holds a
// `rawWidth` x `rawHeight` 16-bit RGGB Bayer mosaic of a smooth scene. Returns false when
// libtiff refuses.
inline bool writeDng(const QString& path, const QImage& preview, int rawWidth, int rawHeight,
                     const char* make = "Korrin", const char* model = "TestCam 1") {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const uint8_t dngVersion[4] = {1, 4, 0, 0};
    const QImage rgb = preview.convertToFormat(QImage::Format_RGB888);
    // Preview (IFD 0), as a standalone JPEG strip so that readers can copy it out whole.
    uint64_t subIfd = 0;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 95);
    TIFFSetField(tif, TIFFTAG_JPEGTABLESMODE, 0);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_MAKE, make);
    TIFFSetField(tif, TIFFTAG_MODEL, model);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_DNGVERSION, dngVersion);
    TIFFSetField(tif, TIFFTAG_DNGBACKWARDVERSION, dngVersion);
    TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, model);
    const float colorMatrix[9] = {1.0f, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f};
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, colorMatrix);
    const float neutral[3] = {0.5f, 1.0f, 0.7f};
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    TIFFSetField(tif, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
    TIFFSetField(tif, TIFFTAG_SUBIFD, 1, &subIfd);
    for (int y = 0; y < rgb.height(); ++y)
        if (TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) < 0) {
            TIFFClose(tif);
            return false;
        }
    if (!TIFFWriteDirectory(tif)) {
        TIFFClose(tif);
        return false;
    }
    // The sensor data (SubIFD).
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rawWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rawHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);  // colour filter array
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(rawHeight));
    const uint16_t repeat[2] = {2, 2};
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    const uint8_t pattern[4] = {0, 1, 1, 2};
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    const uint32_t white = 65535;
    TIFFSetField(tif, TIFFTAG_WHITELEVEL, 1, &white);
    const float black = 0;
    TIFFSetField(tif, TIFFTAG_BLACKLEVEL, 1, &black);
    std::vector<uint16_t> row(static_cast<size_t>(rawWidth));
    for (int y = 0; y < rawHeight; ++y) {
        for (int x = 0; x < rawWidth; ++x) {
            const int channel = (y & 1) * 2 + (x & 1);  // R G / G B
            const int level = channel == 0   ? 20000 + 20000 * x / rawWidth
                              : channel == 3 ? 15000 + 20000 * y / rawHeight
                                             : 25000;
            row[size_t(x)] = uint16_t(level);
        }
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0) {
            TIFFClose(tif);
            return false;
        }
    }
    const bool ok = TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return ok;
}

}  // namespace pixmoor::test::graphicengine
