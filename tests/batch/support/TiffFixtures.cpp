#include "tests/batch/support/TiffFixtures.h"

#include <QFile>

#include <tiffio.h>

#include <vector>

namespace pixmoor::test {

bool writeTiffPages(const QString& path, const QList<QImage>& pages, int compression) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    bool ok = true;
    for (const QImage& page : pages) {
        const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rgb.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rgb.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rgb.height()));
        for (int y = 0; ok && y < rgb.height(); ++y)
            ok = TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)),
                                   static_cast<uint32_t>(y), 0) == 1;
        ok = ok && TIFFWriteDirectory(tif) == 1;
    }
    TIFFClose(tif);
    return ok;
}

QList<QImage> readTiffPages(const QString& path) {
    QList<QImage> pages;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return pages;
    do {
        uint32_t width = 0, height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        std::vector<uint32_t> raster(static_cast<std::size_t>(width) * height);
        if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            pages.clear();
            break;
        }
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t p = raster[y * width + x];
                image.setPixel(static_cast<int>(x), static_cast<int>(y),
                               qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
            }
        pages << image;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

QList<int> tiffCompressions(const QString& path) {
    QList<int> result;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return result;
    do {
        uint16_t compression = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        result << compression;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return result;
}

QImage markedImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

}  // namespace pixmoor::test
