/*
 * Checks that an image's format is recognised from its leading bytes and that the size its header
 * declares is right. The first test passes hand-made headers from memory to the detector. The
 * second has ImageMagick write real files, then hands each file's detected kind to the size reader
 * and the size guard. Both run over tables, so a further format is covered by adding a row. The
 * second needs the convert program, and a file that was not written counts as a failure, not as a
 * skipped case.
 */
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"
#include "tests/platform/imageformat/HeaderBombs.h"
#include "tests/platform/imageformat/ImageMagickFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::imageformat;
using namespace pixmoor::test::imageformat;

namespace {

// The length goes along with the pointer, so NUL bytes inside a header count as data.
Kind kindOf(const QByteArray& data) {
    return fncDetect(HeaderBytes::fromMemory(reinterpret_cast<const std::uint8_t*>(data.constData()), data.size()));
}

}  // namespace

// Signatures, the header checks of formats without one, and data that only looks alike.
TEST(ImageContent, TheContentNamesTheFormat) {
    using test::bombs::le16;
    // Literals with NUL bytes need the explicit length, or QByteArray would stop at the first NUL.
    // Several rows pair a valid header with a near miss. The icon's entry gives 4 bytes at offset
    // 0x16 = 22, which ends at 26, the length of the data; its counterpart points to 0xF0 = 240 in
    // only 22 bytes. The WBMP row declares 9 x 2 pixels: 9 bits take 2 bytes a row, so the 4 bytes
    // that follow fill it exactly.
    const struct {
        const char* name;
        QByteArray data;
        Kind kind;
    } cases[] = {
        {"JPEG", QByteArray("\xFF\xD8\xFF\xE0", 4), Kind::Jpeg},
        {"JPEG 2000 codestream", QByteArray("\xFF\x4F\xFF\x51\x00\x2F", 6), Kind::Jpeg2000},
        {"JPEG 2000 file", QByteArray("\0\0\0\x0CjP  \r\n\x87\n\0\0", 14), Kind::Jpeg2000},
        {"FF alone is no JPEG", QByteArray("\xFF\x00\x11", 3), Kind::Unknown},
        {"DDS", QByteArray("DDS \x7C\0\0\0", 8), Kind::Dds},
        {"icon", QByteArray("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x04\0\0\0\x16\0\0\0\0\0\0\0", 26), Kind::Ico},
        {"cursor", QByteArray("\0\0\2\0\1\0\x10\x10\0\0\1\0\x20\0\x04\0\0\0\x16\0\0\0\0\0\0\0", 26), Kind::Cur},
        {"icon whose picture lies outside", QByteArray("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\x04\0\0\0\xF0\0\0\0", 22),
         Kind::Unknown},
        {"true-colour TGA", QByteArray(2, '\0') + char(2) + QByteArray(9, '\0') + le16(5) + le16(3) + char(24) + char(0),
         Kind::Tga},
        {"BMP", "BM" + QByteArray(12, '\0') + le16(40) + le16(0), Kind::Bmp},
        {"OS/2 BMP", "BM" + QByteArray(12, '\0') + le16(12) + le16(0), Kind::Bmp},
        {"BM with no header size of BMP", "BM" + QByteArray(12, '\0') + le16(41) + le16(0), Kind::Unknown},
        {"binary PPM", "P6\n3 2\n255\n", Kind::Ppm},
        {"text PBM", "P1 2 2 0101", Kind::Pbm},
        {"PAM", "P7\nWIDTH 2\n", Kind::Pam},
        {"PFM", "Pf\n2 2\n-1\n", Kind::Pfm},
        {"P without a digit", "P9\n", Kind::Unknown},
        {"XPM", "/* XPM */\nstatic", Kind::Xpm},
        {"XBM", "#define a_width 8\n#define a_height 2\n", Kind::Xbm},
        {"Radiance", "#?RADIANCE\n", Kind::Hdr},
        {"OpenEXR", QByteArray("\x76\x2F\x31\x01\x02\0\0\0", 8), Kind::Exr},
        {"WebP", QByteArray("RIFF\x10\0\0\0WEBPVP8L", 16), Kind::WebP},
        {"RIFF of a sound", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), Kind::Unknown},
        {"SGI", QByteArray("\x01\xDA\x00\x01", 4), Kind::Sgi},
        {"PSD", QByteArray("8BPS\0\1", 6), Kind::Psd},
        {"TIFF big-endian", QByteArray("MM\0*\0\0\0\x08", 8), Kind::Tiff},
        {"JPEG XR", QByteArray("II\xBC\x01", 4), Kind::JpegXr},
        {"placeable WMF", QByteArray("\xD7\xCD\xC6\x9A", 4), Kind::Wmf},
        {"WBMP whose rows fill the data", QByteArray("\0\0\x09\x02", 4) + QByteArray(4, '\xFF'), Kind::Wbmp},
        {"TGA grey and alpha", QByteArray(2, '\0') + char(3) + QByteArray(9, '\0') + le16(5) + le16(3) + char(16) + char(8),
         Kind::Tga},
        {"TGA of an impossible depth", QByteArray(2, '\0') + char(2) + QByteArray(9, '\0') + le16(5) + le16(3) + char(17) +
                                           char(0),
         Kind::Unknown},
        {"words", "words, not a picture", Kind::Unknown},
        {"nothing", QByteArray(), Kind::Unknown},
    };
    // EXPECT and not ASSERT, so one run shows every row that fails, each with its name.
    for (const auto& c : cases)
        EXPECT_EQ(int(kindOf(c.data)), int(c.kind)) << c.name;
    EXPECT_EQ(fncKindName(Kind::Jpeg2000), QStringLiteral("JPEG 2000"));
    EXPECT_EQ(fncKindName(Kind::Unknown), QStringLiteral("unknown"));
}

// Files of every format ImageMagick writes are recognised, declare their true size and pass
// the size guard, also at the strongest compression of flat pictures.
TEST(ImageContent, FilesOfAnotherWriterPassTheGuardWithTheirSize) {
    test::ScratchDir dir;
    // The two sources differ in size, so a size read back also tells which one a file came from. A
    // width of 37 is no multiple of 8 or 4, so bits and bytes padded at the end of a row cannot
    // pass for pixels.
    const QString source = sourcePicture(dir.path(), 37, 23);
    // One colour throughout compresses to a small part of the 300 * 200 * 3 = 180000 bytes of its
    // pixels, the hardest case for a lower bound on the file's length.
    const QString flat = sourcePicture(dir.path(), 300, 200, true);
    // The target may start with a format and a colon, which convert obeys before the extension.
    // flatSource chooses the source and also the size expected back.
    const struct {
        const char* target;
        QStringList options;
        Kind kind;
        bool flatSource;
        bool sized;  // the format's header gives the size
    } cases[] = {
        {"a.bmp", {}, Kind::Bmp, false, true},
        {"BMP2:os2.bmp", {}, Kind::Bmp, false, true},
        {"BMP3:rle.bmp", {"-type", "Palette", "-compress", "RLE"}, Kind::Bmp, true, true},
        {"flat.gif", {}, Kind::Gif, true, true},
        {"progressive.jpg", {"-interlace", "Plane"}, Kind::Jpeg, true, true},
        {"a.png", {}, Kind::Png, false, true},
        {"flat.png", {}, Kind::Png, true, true},
        {"a.tif", {}, Kind::Tiff, false, true},
        {"lzw.tif", {"-compress", "LZW"}, Kind::Tiff, true, true},
        {"jpeg.tif", {"-compress", "JPEG"}, Kind::Tiff, true, true},
        {"packbits.tif", {"-compress", "RLE"}, Kind::Tiff, true, true},
        {"fax.tif", {"-monochrome", "-compress", "Group4"}, Kind::Tiff, true, true},
        {"flat.psd", {"-compress", "RLE"}, Kind::Psd, true, true},
        {"flat.pcx", {}, Kind::Pcx, true, true},
        {"a.dcx", {}, Kind::Dcx, false, true},
        {"a.tga", {}, Kind::Tga, false, true},
        {"rle.tga", {"-compress", "RLE"}, Kind::Tga, true, true},
        {"a.dds", {"-define", "dds:compression=none"}, Kind::Dds, false, true},
        {"dxt1.dds", {"-define", "dds:compression=dxt1"}, Kind::Dds, true, true},
        {"a.ico", {}, Kind::Ico, false, true},
        {"a.ppm", {}, Kind::Ppm, false, true},
        {"text.pbm", {"-compress", "none"}, Kind::Pbm, true, true},
        {"a.pam", {}, Kind::Pam, false, true},
        {"a.pfm", {}, Kind::Pfm, false, true},
        {"rle.sgi", {"-compress", "RLE"}, Kind::Sgi, true, true},
        {"rle.ras", {"-compress", "RLE"}, Kind::SunRaster, true, true},
        {"a.xbm", {}, Kind::Xbm, false, true},
        {"flat.hdr", {}, Kind::Hdr, true, true},
        {"flat.webp", {}, Kind::WebP, true, true},
        {"a.jp2", {}, Kind::Jpeg2000, false, true},
        {"flat.j2k", {}, Kind::Jpeg2000, true, true},
        {"WBMP:a.wbmp", {}, Kind::Wbmp, false, true},
        {"a.mng", {}, Kind::Mng, false, true},
        {"a.jng", {}, Kind::Jng, false, true},
    };
    std::vector<Conversion> conversions;
    // Takes what follows the last colon: "BMP2:os2.bmp" gives os2.bmp, and "a.bmp", which has no
    // colon, stays whole.
    const auto fileOf = [&dir](const char* target) { return dir.file(QString::fromLatin1(target).section(QLatin1Char(':'), -1)); };
    for (const auto& c : cases) {
        const QString spec = QString::fromLatin1(c.target);
        // The format has to stand before the full path, so it is split off and put in front of the
        // folder again.
        conversions.push_back({c.flatSource ? flat : source, c.options,
                               spec.contains(QLatin1Char(':')) ? spec.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + fileOf(c.target)
                                                               : fileOf(c.target)});
    }
    // The paths come back without their format prefix, which is why they can be looked up by
    // fileOf below.
    const QStringList written = convertAll(conversions);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QString file = fileOf(c.target);
        // Goes on with the next row, so one format that convert cannot write does not hide the
        // results of the others.
        if (!written.contains(file)) {
            ADD_FAILURE() << "convert could not write " << c.target;
            continue;
        }
        const HeaderBytes bytes = HeaderBytes::fromFile(file);
        const Kind kind = fncDetect(bytes);
        EXPECT_EQ(int(kind), int(c.kind));
        // Uses the detected kind, not the expected one, so the steps are chained as a reader of an
        // unknown file would chain them.
        const std::optional<DeclaredSize> size = fncDeclaredSize(kind, bytes);
        // A failure here leaves the whole test, and the rows after it are not checked.
        ASSERT_TRUE(size.has_value() || !c.sized);
        if (size) {
            EXPECT_EQ(size->width, c.flatSource ? 300 : 37);
            EXPECT_EQ(size->height, c.flatSource ? 200 : 23);
            // The bound must not exceed the length of a genuine file, however well it is
            // compressed.
            EXPECT_LE(size->leastBytes, double(bytes.size()));
        }
        // The guard answers with the reason for a refusal; an empty string lets the file pass.
        EXPECT_EQ(fncSizeRefusal(kind, bytes, SizeLimits{65535, std::int64_t(1) << 28}), QString());
    }
}
