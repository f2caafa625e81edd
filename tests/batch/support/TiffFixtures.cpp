/*
 * Writes, reads and inspects TIFF files of several pages through libtiff, with QImage as the form
 * of a page in memory. The writer sets the tags common to all pages and hands the pixels to a
 * colour or a one-bit routine, depending on the compression. The readers walk a file's directories
 * from first to last, one directory being one page. Failures show as false or an empty list, not
 * as exceptions.
 */
#include "tests/batch/support/TiffFixtures.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <vector>

namespace pixmoor::test {

namespace {

// The caller has set size and compression already, and the tags here must be in place before the
// first scanline. RGB888 holds the bytes in the order TIFF expects, so rows go out unchanged, the
// whole page as one strip.
bool writeRgbPage(TIFF* tif, const QImage& page) {
    const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        if (TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)),
                              static_cast<uint32_t>(y), 0) != 1)
            return false;
    return true;
}

// Grey below 128 becomes black, which MINISWHITE stores as a set bit.
bool writeBilevelPage(TIFF* tif, const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(grey.height()));
    // Eight pixels share a byte, leftmost in the highest bit. A width of 10 needs (10 + 7) / 8 = 2
    // bytes, and pixel 9 is bit 0x80 >> 1 = 0x40 of the second.
    std::vector<uchar> row(static_cast<std::size_t>((grey.width() + 7) / 8));
    for (int y = 0; y < grey.height(); ++y) {
        // Bits are only ever set below, so the black pixels of the previous row must be wiped
        // first.
        std::fill(row.begin(), row.end(), 0);
        for (int x = 0; x < grey.width(); ++x)
            if (grey.constScanLine(y)[x] < 128)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<uchar>(0x80 >> (x % 8));
        if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) != 1)
            return false;
    }
    return true;
}

}  // namespace

// Replaces an existing file. `compression` is a libtiff constant and applies to all pages.
bool writeTiffPages(const QString& path, const QList<QImage>& pages, int compression) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const bool fax = compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
    bool ok = true;
    for (const QImage& page : pages) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(page.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(page.height()));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        // TIFFWriteDirectory closes the page and starts an empty directory, which is why the tags
        // are set anew for each page. After a failure no further page is written, but the file is
        // still closed.
        ok = ok && (fax ? writeBilevelPage(tif, page) : writeRgbPage(tif, page)) &&
             TIFFWriteDirectory(tif) == 1;
    }
    TIFFClose(tif);
    return ok;
}

// Gives all pages or none: one that cannot be decoded empties the list. A file that cannot be
// opened gives an empty list too.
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
        // Top-left orientation is asked for because libtiff's default raster starts at the bottom
        // row, while QImage starts at the top.
        if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            pages.clear();
            break;
        }
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                // libtiff packs the channels in another order than QRgb, so they are taken out one
                // by one; alpha is dropped.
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
        // The defaulted getter supplies "no compression" if the tag is absent. It writes through
        // the pointer as 16 bits, so the variable must have that type.
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
        result << compression;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return result;
}

// The white top-left pixel makes a flipped or rotated copy recognisable, provided `colour` is not
// white. Both sides must be at least 1.
QImage markedImage(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    return image;
}

}  // namespace pixmoor::test
