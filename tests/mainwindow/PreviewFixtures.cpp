/*
 * Makes the test images from a computed pattern or a seeded generator, so the same arguments give
 * the same content. Plain JPEG and PNG files are saved by Qt, TIFF and PSD files by the image box,
 * and the CMYK JPEG row by row through libjpeg. The two functions that patch bytes read the whole
 * file, check its header and write it back only when the header fits; otherwise the file stays
 * untouched.
 */
#include "tests/mainwindow/PreviewFixtures.h"

#include "batch/ImageBoxAdapter.h"
#include "platform/gdi/Picture.h"
#include "tests/support/TestSupport.h"

#include <QColorSpace>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <jpeglib.h>

namespace pixmoor::test::preview {

// Red rises from left to right and is shifted by the seed, green rises downwards, and blue is a
// checkerboard of 4 pixel squares. The last column of a 40 pixel row has red 39 * 255 / 39 = 255;
// seed 1 adds 40, and 295 & 255 wraps to 39. The max() calls avoid dividing by zero when a side is
// 1.
QImage pattern(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255 / std::max(1, width - 1) + seed * 40) & 255,
                          (y * 255 / std::max(1, height - 1)) & 255, ((x / 4 + y / 4) % 2) ? 200 : 40);
    }
    return image;
}

QString writeJpeg(const QString& path, int width, int height, int quality, int seed) {
    return pattern(width, height, seed).save(path, "JPEG", quality) ? path : QString();
}

QString writePng32(const QString& path, int width, int height) {
    QImage image = pattern(width, height).convertToFormat(QImage::Format_ARGB32);
    // One half-transparent pixel; the conversion alone would leave the whole image opaque.
    image.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    return image.save(path, "PNG") ? path : QString();
}

QString writeTiffPages(const QString& path, const QVector<QSize>& sizes, bool mono) {
    ImageBoxAdapter box;
    for (qsizetype k = 0; k < sizes.size(); ++k) {
        // The page number is the seed, so pages of equal size still differ.
        const gdi::PicturePtr picture =
            gdi::Picture::fromImage(pattern(sizes[k].width(), sizes[k].height(), int(k)));
        box.setBMPHandle(picture->handle());
        if (mono)
            box.setColorFormat(6);  // black and white
        box.AddToTIF(0);
    }
    // The pages are gathered in the box first and written together once the loop is done.
    box.WriteTIF(path);
    return QFile::exists(path) ? path : QString();
}

QString writePsd(const QString& path, int width, int height) {
    ImageBoxAdapter box;
    box.setBMPHandle(gdi::Picture::fromImage(pattern(width, height))->handle());
    box.SaveToFile(path);
    return QFile::exists(path) ? path : QString();
}

QString writeCmykJpegWithIcc(const QString& path, int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard error handler ends the process on a fatal error, so the calls below need no
    // checks.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const QByteArray icc = QColorSpace(QColorSpace::SRgb).iccProfile();
    // libjpeg accepts the profile only after the compression has started and before the first row
    // is written.
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()),
                           unsigned(icc.size()));
    std::vector<JSAMPLE> row(std::size_t(width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            row[std::size_t(4 * x)] = JSAMPLE(255 - x * 255 / std::max(1, width - 1));
            row[std::size_t(4 * x + 1)] = JSAMPLE(200);
            // The product is taken before the remainder: row 130 gives 260 % 255 = 5, and so 250.
            row[std::size_t(4 * x + 2)] = JSAMPLE(255 - int(cinfo.next_scanline) * 2 % 255);
            row[std::size_t(4 * x + 3)] = JSAMPLE(230);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    writeAll(path, QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size)));
    jpeg_destroy_compress(&cinfo);
    // jpeg_mem_dest allocated this buffer, and destroying the compressor does not free it.
    std::free(buffer);
    return path;
}

bool insertJpegComment(const QString& path, const QByteArray& text) {
    QByteArray data = readAll(path);
    if (data.size() < 2 || quint8(data[0]) != 0xFF || quint8(data[1]) != 0xD8)
        return false;
    QByteArray segment("\xFF\xFE", 2);
    // The length counts its own two bytes but not the marker: a text of 15 bytes gives 17, stored
    // high byte first as 00 11. Two bytes hold at most 65535, so the text may have up to 65533.
    const int length = int(text.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += text;
    data.insert(2, segment);
    writeAll(path, data);
    return true;
}

bool exiftool(const QString& path, const QStringList& assignments) {
    // The -overwrite_original option keeps exiftool from leaving a backup copy next to the file.
    return runProgram(QStringLiteral("exiftool"),
                      QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")}
                          << assignments << path) == 0;
}

bool hideCameraTags(const QString& path) {
    QByteArray data = readAll(path);
    // Reads a low-byte-first number, or gives -1 beyond the end of the data; the checks below rely
    // on that to reject short files.
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= data.size() ? int(quint8(data[at])) | int(quint8(data[at + 1])) << 8 : -1;
    };
    if (!data.startsWith("II") || u16(2) != 42)
        return false;
    const qsizetype directory = qsizetype(quint32(u16(4)) | quint32(u16(6)) << 16);
    const int count = u16(directory);
    // Each entry takes 12 bytes after the 2 byte count: a directory at 8 with 10 entries needs 8 +
    // 2 + 120 = 130 bytes.
    if (count < 0 || directory + 2 + qsizetype(count) * 12 > data.size())
        return false;
    // Unassigned numbers that keep the entries in ascending order.
    const std::pair<int, int> renumber[] = {
        {0x010f, 0x010b}, {0x0110, 0x010c}, {0x0112, 0x0113}, {0x0214, 0x0215}};
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = directory + 2 + qsizetype(i) * 12;
        // None of the new numbers is also an old one, so an entry cannot be renumbered twice.
        for (const auto& [from, to] : renumber)
            if (u16(entry) == from) {
                data[entry] = char(to & 0xFF);
                data[entry + 1] = char(to >> 8);
            }
    }
    writeAll(path, data);
    return true;
}

QString writeRandomBytes(const QString& path, int size, unsigned seed) {
    // The C++ standard fixes this generator's sequence, so a seed gives the same bytes on every
    // platform.
    std::mt19937 random(seed);
    QByteArray data(size, '\0');
    for (char& c : data)
        c = char(random() & 0xFF);
    writeAll(path, data);
    return path;
}

}  // namespace pixmoor::test::preview
