/*
 * Checks the page transcoder on real TIFF files in scratch folders, both when it recodes a whole
 * document and when it inserts one page into an existing one. The helpers write pages straight
 * through libtiff and read tags back the same way, so the metadata checks do not lean on the
 * transcoder's own reading. Pixels are compared through the shared fixture reader, before and
 * after each call. Failures come out as vb::Err, which a small wrapper turns into a number to
 * compare.
 */
#include "batch/output/TiffPageTranscoder.h"
#include "platform/vb/Err.h"
#include "tests/batch/support/TiffFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>

#include <tiffio.h>

#include <functional>
#include <vector>

using namespace pixmoor;
using pixmoor::test::markedImage;
using pixmoor::test::readAll;
using pixmoor::test::readTiffPages;
using pixmoor::test::ScratchDir;
using pixmoor::test::writeTiffPages;

namespace {

// libtiff stores the profile as opaque bytes, so plain text serves, and the test compares it byte
// for byte.
const QByteArray kProfile("fake ICC profile bytes, 32 long!");

// A page with the metadata the image box writes: text tags, resolution, ICC and an Exif
// directory written ahead of the page.
void writeRichPage(TIFF* tif, const QImage& image) {
    // The Exif directory goes first because the page's EXIFIFD tag needs its file offset, known
    // only once it is written.
    TIFFCreateEXIFDirectory(tif);
    TIFFSetField(tif, EXIFTAG_EXPOSURETIME, 1.0 / 250);
    TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, "2024:05:01 10:20:30");
    TIFFSetField(tif, EXIFTAG_ISOSPEEDRATINGS, 1, std::vector<uint16_t>{400}.data());
    uint64_t exif = 0;
    // In a void helper a failed ASSERT leaves only the helper; the calling test runs on.
    ASSERT_TRUE(TIFFWriteCustomDirectory(tif, &exif));
    // Dropping the Exif directory and creating a new one brings back the ordinary page tags; the
    // fields set below belong to that set, not to Exif's.
    TIFFFreeDirectory(tif);
    TIFFCreateDirectory(tif);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, "Harbour at dawn");
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(kProfile.size()), kProfile.constData());
    TIFFSetField(tif, TIFFTAG_EXIFIFD, exif);
    for (int y = 0; y < rgb.height(); ++y)
        TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0);
    ASSERT_TRUE(TIFFWriteDirectory(tif));
}

// Relies on the TIFFWriteDirectory of the page before it, which leaves an empty directory ready
// for these tags.
void writePalettePage(TIFF* tif) {
    std::vector<uint16_t> red(256), green(256), blue(256);
    // TIFF colour maps are 16 bits wide, and 257 stretches a byte over that range: 255 * 257 =
    // 65535. Red rises while green falls, so swapped channels or a reversed map would show.
    for (int i = 0; i < 256; ++i)
        red[i] = uint16_t(i * 257), green[i] = uint16_t((255 - i) * 257), blue[i] = 0x8000;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    uint8_t row[16];
    for (uint32_t y = 0; y < 8; ++y) {
        // Gives each of the 128 pixels its own palette index, from 0 to 15 * 16 + 7 = 247, which
        // still fits a byte.
        for (int x = 0; x < 16; ++x)
            row[x] = uint8_t(x * 16 + y);
        TIFFWriteScanline(tif, row, y, 0);
    }
    TIFFWriteDirectory(tif);
}

// What one page's tags hold; an optional tag that is absent leaves its zero or empty default.
struct PageInfo {
    int compression = 0;
    int photometric = 0;
    QString description;
    float xResolution = 0;
    QByteArray profile;
    float exposure = 0;  // Exif rationals come as float
    QString original;
    int iso = 0;
};

// Gives one entry per page in file order, or an empty list when the file cannot be opened, which
// the caller's size check then catches.
QList<PageInfo> pageInfos(const QString& path) {
    QList<PageInfo> infos;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return infos;
    tdir_t page = 0;
    do {
        PageInfo info;
        uint16_t v = 0;
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &v);
        info.compression = v;
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &v);
        info.photometric = v;
        char* text = nullptr;
        // The returned pointer belongs to libtiff and lasts only as long as the current directory,
        // so the text is copied at once.
        if (TIFFGetField(tif, TIFFTAG_IMAGEDESCRIPTION, &text))
            info.description = text;
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &info.xResolution);
        uint32_t length = 0;
        void* data = nullptr;
        if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &data))
            info.profile = QByteArray(static_cast<const char*>(data), length);
        uint64_t exif = 0;
        // Reading the Exif directory makes it the current one, so every page tag has to be fetched
        // before this point.
        if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exif) && TIFFReadEXIFDirectory(tif, exif)) {
            TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &info.exposure);
            if (TIFFGetField(tif, EXIFTAG_DATETIMEORIGINAL, &text))
                info.original = text;
            uint16_t count = 0;
            uint16_t* iso = nullptr;
            if (TIFFGetField(tif, EXIFTAG_ISOSPEEDRATINGS, &count, &iso) && count == 1)
                info.iso = iso[0];
            // Makes the page current again by its index, so that TIFFReadDirectory goes on from
            // the page and not from its Exif data.
            TIFFSetDirectory(tif, page);
        }
        infos << info;
        ++page;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return infos;
}

// Returns 0 when nothing is thrown. Exceptions other than vb::Err pass through and fail the test.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vb::Err& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(TiffPageTranscoder, DocumentKeepsPixelsAndMetadataUnderEveryCompression) {
    ScratchDir dir;
    const QString source = dir.file("source.tif");
    {
        // The inner block ends with TIFFClose, so the file is complete before anything reads it.
        TIFF* tif = TIFFOpen(QFile::encodeName(source).constData(), "w");
        writeRichPage(tif, markedImage(40, 30, qRgb(200, 120, 40)));
        writePalettePage(tif);
        TIFFClose(tif);
    }
    // The reference is the source as decoded by the fixture reader, so both sides of the later
    // comparison go through the same conversion.
    const QList<QImage> pixels = readTiffPages(source);
    ASSERT_EQ(pixels.size(), 2);
    for (int compression : {COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, COMPRESSION_JPEG}) {
        SCOPED_TRACE(compression);
        const QString dest = dir.file(QString("out%1.tif").arg(compression));
        TiffPageTranscoder::transcodeDocument(source, dest, compression);
        const QList<PageInfo> infos = pageInfos(dest);
        ASSERT_EQ(infos.size(), 2);
        EXPECT_EQ(infos[0].compression, compression);
        EXPECT_EQ(infos[0].description, "Harbour at dawn");
        EXPECT_EQ(infos[0].xResolution, 300.0f);
        EXPECT_EQ(infos[0].profile, kProfile);
        EXPECT_FLOAT_EQ(infos[0].exposure, 1.0f / 250);
        EXPECT_EQ(infos[0].original, "2024:05:01 10:20:30");
        EXPECT_EQ(infos[0].iso, 400);
        // Palette pages stay palette where the coding allows it; JPEG makes them colour.
        EXPECT_EQ(infos[1].photometric,
                  compression == COMPRESSION_JPEG ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_PALETTE);
        const QList<QImage> result = readTiffPages(dest);
        ASSERT_EQ(result.size(), 2);
        if (compression != COMPRESSION_JPEG) {
            // These codings are lossless, so the images must be equal.
            EXPECT_EQ(result, pixels);
        } else {
            // JPEG is lossy, so one pixel per page is checked within a tolerance. On the palette
            // page (8, 4) has index 8 * 16 + 4 = 132 and green 255 - 132 = 123; the columns beside
            // it differ by 16, more than the 12 allowed.
            EXPECT_NEAR(qRed(result[0].pixel(20, 15)), 200, 6);
            EXPECT_NEAR(qGreen(result[1].pixel(8, 4)), qGreen(pixels[1].pixel(8, 4)), 12);
        }
    }
    // Group 3 takes black-and-white pages only.
    EXPECT_EQ(errorOf([&] {
                  // The first source page is RGB, so the call must throw.
                  TiffPageTranscoder::transcodeDocument(source, dir.file("g3.tif"),
                                                        COMPRESSION_CCITTFAX3);
              }),
              vb::vbErrDeviceIO);
}

// The new page is linked in at its place; the pages already there keep every byte.
TEST(TiffPageTranscoder, AppendedPageTakesItsPositionWithoutTouchingTheOthers) {
    ScratchDir dir;
    const QString page = dir.file("page.tif");
    ASSERT_TRUE(writeTiffPages(page, {markedImage(12, 12, qRgb(0, 0, 250))}));
    QList<QImage> old;
    // Reds of 60, 120 and 180 tell the old pages apart, and the new page is blue, so a wrong order
    // shows in the pixels.
    for (int i = 1; i <= 3; ++i)
        old << markedImage(12, 12, qRgb(60 * i, 0, 0));
    // Positions count from 1: 1 to 3 put the page before the old page of that number, while 0, 4
    // and 9 lie outside and put it last.
    for (int position : {0, 1, 2, 3, 4, 9}) {
        SCOPED_TRACE(position);
        const QString doc = dir.file("doc.tif");
        // The document is written afresh each round, so no insertion builds on the one before.
        ASSERT_TRUE(writeTiffPages(doc, old, COMPRESSION_PACKBITS));
        const QByteArray before = readAll(doc);
        TiffPageTranscoder::appendPage(page, doc, COMPRESSION_LZW, position);
        QList<QImage> expected = old;
        // Position 2 gives list index 1; an outside position gives index 3, the end of the three
        // old pages.
        expected.insert(position >= 1 && position <= 3 ? position - 1 : 3,
                        markedImage(12, 12, qRgb(0, 0, 250)));
        EXPECT_EQ(readTiffPages(doc), expected);
        QList<int> compressions(4, COMPRESSION_PACKBITS);
        // Only the new page carries LZW; the old ones must still be PackBits, which shows they
        // were not recoded.
        compressions[position >= 1 && position <= 3 ? position - 1 : 3] = COMPRESSION_LZW;
        EXPECT_EQ(test::tiffCompressions(doc), compressions);
        const QByteArray after = readAll(doc);
        int changed = 0;
        // Compares only the range of the old file, so bytes added behind it do not count as
        // changes.
        for (qsizetype i = 0; i < before.size(); ++i)
            changed += before[i] != after[i];
        EXPECT_LE(changed, 8);  // two links of four bytes
    }
    // A missing document is created with the one page.
    TiffPageTranscoder::appendPage(page, dir.file("new.tif"), COMPRESSION_ADOBE_DEFLATE, 1);
    EXPECT_EQ(readTiffPages(dir.file("new.tif")).size(), 1);
}
