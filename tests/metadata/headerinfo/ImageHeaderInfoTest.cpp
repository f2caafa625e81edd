/*
 * Checks the size, bit depth, dpi and gray flag that clsImageHeaderInfo takes from image file
 * headers. A table of byte-exact fixtures passes through check(), which writes each one to a
 * scratch file, runs one of the two readers on it and compares the answer and five members. The
 * remaining tests cover a missing file, files saved by Qt, and files from cjpeg and convert whose
 * size identify confirms. The readers report failure differently: ReadJPEG_TIFF_PNG_Header returns
 * false, ReadGIF_BMP_Header throws vb::Err.
 */
#include "metadata/clsImageHeaderInfo.h"
#include "platform/vb/Err.h"
#include "tests/metadata/headerinfo/HeaderFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QImage>

using namespace pixmoor;
using namespace pixmoor::test::headers;

namespace {

enum class Reader { GifBmp, JpegTiffPng };

// The expected members count for failed reads too, because values read before the failure stay:
// the TIFF with a zero denominator answers false yet keeps width 5.
struct HeaderCase {
    const char* name;
    Reader reader;
    QByteArray bytes;
    bool result;  // ReadJPEG_TIFF_PNG_Header's answer; for ReadGIF_BMP_Header: no error
    int width, height, bits, dpi;
    bool gray;
};

// Reads `bytes` as a file through the chosen reader, starting from an object whose dpi and
// IsGray were set by an earlier read (which ReadGIF_BMP_Header must leave alone).
void check(const HeaderCase& c) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const QString path = dir.file("image.bin");
    test::writeAll(path, c.bytes);
    clsImageHeaderInfo info;
    bool result = true;
    if (c.reader == Reader::GifBmp) {
        // This first file is 2 x 2, so a GIF/BMP row that expects 0 x 0 and 0 bits also shows that
        // the reader clears those members.
        test::writeAll(dir.file("gray.jpg"), jpeg({app0(1, 300), frame(0xC0, 2, 2, 1)}));
        // A failed ASSERT returns from check() alone; the caller's loop goes on with the next row.
        ASSERT_TRUE(info.ReadJPEG_TIFF_PNG_Header(dir.file("gray.jpg")));
        try {
            info.ReadGIF_BMP_Header(path);
        } catch (const vb::Err&) {
            // An exception is this reader's sign of failure. A file of another format raises none,
            // so the PNG row expects true with zero sizes.
            result = false;
        }
    } else {
        result = info.ReadJPEG_TIFF_PNG_Header(path);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(info.Width(), c.width);
    EXPECT_EQ(info.Height(), c.height);
    EXPECT_EQ(info.BitsPerPixel(), c.bits);
    EXPECT_EQ(info.dpi(), c.dpi);
    EXPECT_EQ(info.IsGray(), c.gray);
}

}  // namespace

// Sizes stop at 32767, and the formats differ beyond it: GIF, TIFF and PNG fail, while JPEG skips
// the value and goes on. In the JPEG row with two SOF0 frames the second height, 480, is taken but
// the width 40000 is not, so 20 from the first frame stays. A JPEG counts as 24 bits even when
// gray, and its dpi is 1 when no APP0 gives a usable density.
TEST(ImageHeaderInfo, EdgeCasesOfEveryFormat) {
    // A BMP width keeps its low 16 bits, so 65536 + 12 reads as 12, and a height of -480 reads as
    // 480. The GIF depth is a three-bit field plus one: packed 0xF7 gives 8 and 0x91 gives 2.
    constexpr auto GB = Reader::GifBmp;
    // Densities become dots per inch: APP0 100 per cm gives 254, TIFF 118 per cm is 299.72 and is
    // cut to 299, TIFF 145/2 is 72.5 and goes to the even 72, pHYs 2835 per metre is 72.009 and
    // gives 72. Once a one-component JPEG frame has set IsGray, a later colour frame does not
    // clear it. In the DHT, JPG and DAC row, mid(4) drops the marker and length of a 9 x 9 frame,
    // so only the segment code tells that payload from a real frame.
    constexpr auto JTP = Reader::JpegTiffPng;
    // The GIF/BMP rows start from dpi 300 and IsGray True, which that reader leaves.
    const HeaderCase cases[] = {
        {"GIF87a logical screen", GB, gif("87a", 320, 200, 0xF7), true, 320, 200, 8, 300, true},
        {"GIF89a alike", GB, gif("89a", 320, 200, 0x91), true, 320, 200, 2, 300, true},
        {"BMP 640x480x24", GB, bmp(640, 480, 24), true, 640, 480, 24, 300, true},
        {"BMP low 16 bits of the width", GB, bmp(65536 + 12, 480, 8), true, 12, 480, 8, 300, true},
        {"top-down BMP", GB, bmp(640, -480, 24), true, 640, 480, 24, 300, true},
        {"OS/2 1.x BMP", GB, os2Bmp(127, 33, 8), true, 127, 33, 8, 300, true},
        {"GIF width above 32767", GB, gif("89a", 40000, 10, 0), false, 0, 0, 0, 300, true},
        {"PNG is neither GIF nor BMP", GB, png({ihdr(5, 5, 8, 2), idat()}), true, 0, 0, 0, 300,
         true},

        {"gray baseline JPEG without APP0", JTP, jpeg({frame(0xC0, 480, 640, 1)}), true, 640, 480,
         24, 1, true},
        {"colour JPEG at 300 dpi", JTP, jpeg({app0(1, 300), frame(0xC0, 48, 64, 3)}), true, 64, 48,
         24, 300, false},
        {"APP0 in dots per cm", JTP, jpeg({app0(2, 100), frame(0xC0, 48, 64, 3)}), true, 64, 48, 24,
         254, false},
        {"APP0 without unit", JTP, jpeg({app0(0, 72), frame(0xC0, 48, 64, 3)}), true, 64, 48, 24, 1,
         false},
        {"progressive JPEG", JTP, jpeg({app0(1, 72), frame(0xC2, 48, 64, 3)}), true, 64, 48, 24,
         72, false},
        {"extended JPEG", JTP, jpeg({frame(0xC1, 48, 64, 1)}), true, 64, 48, 24, 1, true},
        {"lossless JPEG", JTP, jpeg({frame(0xC3, 7, 9, 3)}), true, 9, 7, 24, 1, false},
        {"arithmetic progressive JPEG", JTP, jpeg({frame(0xCA, 7, 9, 3)}), true, 9, 7, 24, 1, false},
        {"DHT, JPG and DAC are no frames", JTP,
         jpeg({segment(0xC4, frame(0xC0, 9, 9, 1).mid(4)), segment(0xC8, frame(0xC0, 9, 9, 1).mid(4)),
               segment(0xCC, frame(0xC0, 9, 9, 1).mid(4)), frame(0xC2, 48, 64, 3)}),
         true, 64, 48, 24, 1, false},
        {"later APP0 and SOF0 override", JTP,
         jpeg({app0(1, 72), frame(0xC0, 10, 20, 1), app0(1, 96), frame(0xC0, 48, 64, 3)}), true, 64,
         48, 24, 96, true},
        {"APP1 and empty segments skipped", JTP,
         jpeg({segment(0xE1, "Exif\0\0" + frame(0xC0, 9, 9, 1)), segment(0xFE, {}),
               frame(0xC0, 48, 64, 3)}),
         true, 64, 48, 24, 1, false},
        {"SOF0 width above 32767 skips that step", JTP,
         jpeg({frame(0xC0, 10, 20, 3), frame(0xC0, 480, 40000, 1)}), true, 20, 480, 24, 1, true},
        {"APP0 density above 32767 skipped", JTP, jpeg({app0(1, 40000), frame(0xC0, 4, 4, 3)}),
         true, 4, 4, 24, 1, false},
        {"short SOF0 keeps what it holds", JTP,
         jpeg({segment(0xC0, QByteArray("\x08\x01\x00", 3))}), true, 0, 256, 24, 1, false},
        {"segment length below 2 ends the walk", JTP,
         QByteArray("\xFF\xD8", 2) + app0(1, 150) + QByteArray("\xFF\xE1\x00\x01", 4) +
             frame(0xC0, 48, 64, 3),
         true, 0, 0, 24, 150, false},
        {"JPEG cut inside its header", JTP, jpeg({app0(1, 300)}).left(12), true, 0, 0, 24, 1,
         false},

        {"TIFF 300/1 per inch", JTP,
         tiff({{256, 640}, {257, 480}, {282, tiffRationalOffset(4)}, {296, 2}}, 300, 1), true, 640,
         480, 24, 300, false},
        {"TIFF 118/1 per cm is floored", JTP,
         tiff({{256, 640}, {257, 480}, {282, tiffRationalOffset(4)}, {296, 3}}, 118, 1), true, 640,
         480, 24, 299, false},
        {"TIFF 145/2 per inch is half-even", JTP,
         tiff({{282, tiffRationalOffset(2)}, {296, 2}}, 145, 2), true, 0, 0, 24, 72, false},
        {"TIFF without unit or resolution", JTP, tiff({{256, 7}, {257, 9}}), true, 7, 9, 24, 0,
         false},
        {"big-endian TIFF", JTP, QByteArray("MM\0\x2A\0\0\0\x08", 8) + QByteArray(20, '\0'), false,
         0, 0, 0, 0, false},
        {"TIFF without 42", JTP, QByteArray("II\x2B\0", 4) + le32(8) + QByteArray(20, '\0'), false,
         0, 0, 0, 0, false},
        {"TIFF width above 32767", JTP, tiff({{257, 480}, {256, 40000}, {296, 2}}), false, 0, 480,
         0, 0, false},
        {"TIFF zero denominator", JTP, tiff({{256, 5}, {282, tiffRationalOffset(2)}}, 300, 0),
         false, 5, 0, 0, 0, false},
        {"TIFF directory past the end", JTP, QByteArray("II\x2A\0", 4) + le32(0x7FFFFFF0), false, 0,
         0, 0, 0, false},
        {"TIFF entries past the end", JTP, QByteArray("II\x2A\0", 4) + le32(8) + le16(65535), false,
         0, 0, 0, 0, false},
        {"TIFF rational past the end", JTP, tiff({{256, 5}, {282, 0xFFFFFFF0}, {296, 2}}), false, 5,
         0, 0, 0, false},

        {"PNG RGBA 8", JTP, png({ihdr(640, 480, 8, 6), idat()}), true, 640, 480, 24, 0, false},
        {"PNG RGB 16", JTP, png({ihdr(64, 48, 16, 2), idat()}), true, 64, 48, 16, 0, false},
        {"PNG palette 8 not gray", JTP, png({ihdr(64, 48, 8, 3), idat()}), true, 64, 48, 8, 0,
         false},
        {"PNG gray 8", JTP, png({ihdr(64, 48, 8, 0), idat()}), true, 64, 48, 8, 0, true},
        {"PNG gray-alpha 8", JTP, png({ihdr(64, 48, 8, 4), chunk("IEND", {})}), true, 64, 48, 8, 0,
         true},
        {"PNG pHYs 2835 per metre", JTP,
         png({ihdr(64, 48, 8, 2), chunk("tEXt", {}), phys(2835, 1), idat()}), true, 64, 48, 24, 72,
         false},
        {"PNG pHYs without unit", JTP, png({ihdr(64, 48, 8, 2), phys(2835, 0), idat()}), true, 64,
         48, 24, 0, false},
        {"PNG ends before IDAT", JTP, png({ihdr(64, 48, 8, 2), phys(3780, 1)}), false, 64, 48, 24,
         96, false},
        {"PNG width above 32767", JTP, png({ihdr(40000, 48, 8, 2), idat()}), false, 0, 0, 0, 0,
         false},
        {"PNG height above 32767", JTP, png({ihdr(64, 0x80000000u, 8, 2), idat()}), false, 64, 0, 0,
         0, false},
        {"PNG empty IHDR", JTP, png({chunk("IHDR", {}), idat()}), false, 0, 0, 0, 0, false},
        {"PNG huge chunk length", JTP,
         QByteArray("\x89PNG\r\n\x1A\n", 8) + be32(0x7FFFFFFF) + "zzzz" + ihdr(64, 48, 8, 2), false,
         0, 0, 0, 0, false},
        {"PNG wrong signature", JTP, QByteArray("\x89PNX\r\n\x1A\n", 8) + ihdr(4, 4, 8, 2), false,
         0, 0, 0, 0, false},

        {"empty file", JTP, QByteArray(), false, 0, 0, 0, 0, false},
        {"one byte", JTP, QByteArray("\xFF", 1), false, 0, 0, 0, 0, false},
        {"GIF through the JPEG reader", JTP, gif("89a", 4, 4, 0), false, 0, 0, 0, 0, false},
    };
    // A failed TIFF or PNG read keeps what came before the failure: the PNG that ends before IDAT
    // answers false with 64 x 48, 24 bits and 96 dpi, and the TIFF with tag 257 ahead of 256 keeps
    // height 480 with width 0.
    for (const HeaderCase& c : cases)
        check(c);
}

// After a successful read, a path that cannot be read leaves the members alone in the
// JPEG/TIFF/PNG reader, while the GIF/BMP reader throws and loses the old width.
TEST(ImageHeaderInfo, MissingFileKeepsTheMembersOrFailsTheGifReader) {
    test::ScratchDir dir;
    test::writeAll(dir.file("a.png"), png({ihdr(64, 48, 8, 0), phys(2835, 1), idat()}));
    clsImageHeaderInfo info;
    ASSERT_TRUE(info.ReadJPEG_TIFF_PNG_Header(dir.file("a.png")));
    EXPECT_FALSE(info.ReadJPEG_TIFF_PNG_Header(dir.file("missing.png")));
    // A folder's path must fail like a missing file.
    EXPECT_FALSE(info.ReadJPEG_TIFF_PNG_Header(dir.path()));
    EXPECT_EQ(info.Width(), 64);
    EXPECT_EQ(info.dpi(), 72);
    EXPECT_TRUE(info.IsGray());
    try {
        info.ReadGIF_BMP_Header(dir.file("missing.gif"));
        // Reached only when nothing was thrown. The try block stands in for EXPECT_THROW because
        // the error number is checked as well.
        ADD_FAILURE() << "a missing GIF must fail";
    } catch (const vb::Err& e) {
        EXPECT_EQ(e.number(), vb::vbErrFileNotFound);
    }
    // The 64 from the PNG is gone although the read failed, so old sizes cannot be relied on after
    // a throw.
    EXPECT_EQ(info.Width(), 0);
}

TEST(ImageHeaderInfo, FilesOfTheUsualWritersRead) {
    test::ScratchDir dir;
    QImage colour(64, 48, QImage::Format_RGB32);
    colour.fill(qRgb(200, 120, 40));
    // PNG stores dots per metre, and 11811 * 0.0254 is 299.9994, so the reader has to round to
    // reach 300; cutting would give 299.
    colour.setDotsPerMeterX(11811);  // 300 dpi
    colour.setDotsPerMeterY(11811);
    // The conversion carries the resolution over, which the 300 dpi expected of the gray files
    // depends on.
    QImage gray = colour.convertToFormat(QImage::Format_Grayscale8);
    struct Written {
        QString name;
        // Points at one of the two local images above, which outlive the table.
        const QImage* image;
        bool gifBmp;
        int bits;
        int dpi;
        bool gray;
    };
    // The gray JPEG still expects 24 bits but the gray PNG 8. The BMP expects dpi 0 because its
    // reader does not set dpi and the object is new for each file.
    const Written files[] = {
        {"colour.jpg", &colour, false, 24, 300, false}, {"gray.jpg", &gray, false, 24, 300, true},
        {"colour.png", &colour, false, 24, 300, false}, {"gray.png", &gray, false, 8, 300, true},
        {"colour.bmp", &colour, true, 24, 0, false},
    };
    for (const Written& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = dir.file(f.name);
        // QImage::save picks the format from the file name's suffix.
        ASSERT_TRUE(f.image->save(path));
        clsImageHeaderInfo info;
        if (f.gifBmp)
            info.ReadGIF_BMP_Header(path);
        else
            EXPECT_TRUE(info.ReadJPEG_TIFF_PNG_Header(path));
        EXPECT_EQ(info.Width(), 64);
        EXPECT_EQ(info.Height(), 48);
        EXPECT_EQ(info.BitsPerPixel(), f.bits);
        EXPECT_EQ(info.dpi(), f.dpi);
        EXPECT_EQ(info.IsGray(), f.gray);
    }
}

// JPEG frames of other codings and OS/2 bitmaps as other writers make them: the sizes agree
// with what ImageMagick's identify reads.
TEST(ImageHeaderInfo, FramesAndBitmapHeadersOfOtherWritersRead) {
    test::ScratchDir dir;
    // Width and height differ, so a reader that swapped them would be noticed.
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(qRgb(30, 140, 220));
    const QString ppm = dir.file("source.ppm");
    ASSERT_TRUE(picture.save(ppm));
    const struct {
        const char* name;
        QString program;
        QStringList args;
        bool gifBmp;
    } files[] = {
        {"progressive.jpg", "cjpeg", {"-progressive", "-outfile", dir.file("progressive.jpg"), ppm}, false},
        {"arithmetic.jpg", "cjpeg", {"-arithmetic", "-outfile", dir.file("arithmetic.jpg"), ppm}, false},
        {"os2.bmp", "convert", {ppm, "BMP2:" + dir.file("os2.bmp")}, true},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.file(f.name);
        ASSERT_EQ(test::runProgram(f.program, f.args), 0);
        QByteArray identified;
        // The format string has no line end, so the output is exactly the two numbers with a
        // space, as the comparison below builds them.
        ASSERT_EQ(test::runProgram("identify", {"-format", "%w %h", path}, &identified), 0);
        clsImageHeaderInfo info;
        if (f.gifBmp)
            info.ReadGIF_BMP_Header(path);
        else
            EXPECT_TRUE(info.ReadJPEG_TIFF_PNG_Header(path));
        EXPECT_EQ(QByteArray::number(info.Width()) + " " + QByteArray::number(info.Height()), identified);
        EXPECT_EQ(info.BitsPerPixel(), 24);
    }
}
