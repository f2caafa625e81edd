/*
 * Checks the text with which the size guard refuses an image, using headers built in memory. Each
 * case goes from raw bytes to HeaderBytes, then through fncDetect to fncSizeRefusal, whose answer
 * must match exactly, an empty text meaning that the image may pass. The second test hands over
 * the kind directly, to try other limits, an unknown format and a header cut short.
 */
#include "platform/imageformat/DeclaredSize.h"
#include "platform/imageformat/ImageContent.h"
#include "tests/platform/imageformat/HeaderBombs.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pixmoor;
using namespace pixmoor::imageformat;

namespace {

// At most 65535 pixels a side and 2^28 = 268435456 in all. Both are needed: 1 x 16777217 has few
// pixels but too long a side, while 50000 x 50000 keeps within the side limit but has 2500000000
// pixels. The cast comes before the shift so that the arithmetic is done in 64 bits.
constexpr SizeLimits kEngine{65535, std::int64_t(1) << 28};

HeaderBytes bytesOf(const QByteArray& data) {
    return HeaderBytes::fromMemory(reinterpret_cast<const std::uint8_t*>(data.constData()), data.size());
}

}  // namespace

// Every header is read for its size before any decoder sees it: a size beyond the limits, or
// more than the data can hold, is refused with the format and the size it declares.
TEST(DeclaredSize, HeadersThatDeclareTooMuchAreRefused) {
    using namespace pixmoor::test::bombs;
    // Cases that break both rules show their order: a TGA of 65535 x 65535 with 64 bytes of data
    // is reported as too large, not as too small a file. A top-down BMP is reported with its
    // height as a positive number. A JPEG with height 0 passes, since its frame header does not
    // yet tell the size.
    const struct {
        const char* name;
        // Some cases add exactly the bytes their pixels need. ddsBomb supplies three bytes of
        // data, so one more completes a single 32-bit pixel. A 24-bit BMP of 4 x 2 has rows of 4 *
        // 3 = 12 bytes, so 24 bytes hold both.
        QByteArray data;
        const char* refusal;  // empty: passes
    } cases[] = {
        {"DDS of 1 x 16777217", ddsBomb(1, 16777217),
         "DDS image of 1 x 16777217 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"DDS that holds its pixels", ddsBomb(1, 1) + QByteArray(1, '\0'), ""},
        {"DDS of 100 x 100 in 131 bytes", ddsBomb(100, 100),
         "DDS image of 100 x 100 pixels: the file is too small for that size"},
        {"TGA of 65535 x 65535", tgaHeader(2, 65535, 65535, 32, 0) + QByteArray(64, '\0'),
         "TGA image of 65535 x 65535 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"run-length TGA of 4000 x 4000 in 80 bytes", tgaHeader(10, 4000, 4000, 24, 0) + QByteArray(62, '\0'),
         "TGA image of 4000 x 4000 pixels: the file is too small for that size"},
        {"PNG of 60000 x 60000", pngBomb(60000, 60000),
         "PNG image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"PNG of 2000 x 2000 in 57 bytes", pngBomb(2000, 2000),
         "PNG image of 2000 x 2000 pixels: the file is too small for that size"},
        {"PNG of 100 x 100", pngBomb(100, 100), ""},
        {"JPEG of 65000 x 65000", jpegBomb(65000, 65000),
         "JPEG image of 65000 x 65000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"JPEG whose height comes later", jpegBomb(65000, 0), ""},
        {"BMP of 50000 x 50000", bmpHeader(50000, 50000, 24),
         "BMP image of 50000 x 50000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"top-down BMP of 3000 x 3000 without rows", bmpHeader(3000, -3000, 24),
         "BMP image of 3000 x 3000 pixels: the file is too small for that size"},
        {"BMP of 4 x 2 with its rows", bmpHeader(4, 2, 24) + QByteArray(24, '\0'), ""},
        {"TIFF of 60000 x 60000", tiffBomb(60000, 60000),
         "TIFF image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"TIFF of 1000 x 1000 raw in 264 bytes", tiffBomb(1000, 1000),
         "TIFF image of 1000 x 1000 pixels: the file is too small for that size"},
        {"JPEG 2000 of 100000 x 100000", j2kBomb(100000, 100000),
         "JPEG 2000 image of 100000 x 100000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"GIF of 65535 x 65535", gifBomb(),
         "GIF image of 65535 x 65535 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"icon holding a PNG of 60000 x 60000", icoBomb(60000, 60000),
         "ICO image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"DCX page of 65535 x 65535", dcxBomb(65535, 65535),
         "DCX image of 65535 x 65535 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"PPM of 60000 x 60000", "P6\n60000 60000\n255\n" + QByteArray(64, '\0'),
         "PPM image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"PGM with a comment, 4000 x 4000 in 90 bytes", "P5\n# short\n4000 4000\n255\n" + QByteArray(64, '\0'),
         "PGM image of 4000 x 4000 pixels: the file is too small for that size"},
        {"SGI of 60000 x 60000 x 3", QByteArray("\x01\xDA\x00\x01\x00\x03", 6) + be16(60000) + be16(60000) + be16(3) +
                                         QByteArray(600, '\0'),
         "SGI image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"Radiance of 60000 x 60000", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 60000 +X 60000\n" + QByteArray(40, '\2'),
         "Radiance HDR image of 60000 x 60000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
        {"XPM of 30000 x 30000", "/* XPM */\nstatic char *x[] = {\n\"30000 30000 1 1\",\n\"a c #FF0000\",\n};\n",
         "XPM image of 30000 x 30000 pixels: too large (at most 268435456 pixels, 65535 a side)"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure, as the cases share one assertion.
        SCOPED_TRACE(c.name);
        const HeaderBytes bytes = bytesOf(c.data);
        // A null QString equals an empty one, so a passing image matches whichever of the two the
        // guard returns.
        EXPECT_EQ(fncSizeRefusal(fncDetect(bytes), bytes, kEngine), QString::fromLatin1(c.refusal));
    }
}

// The image box's own limits have no side limit: the text then names the pixels only.
TEST(DeclaredSize, LimitsWithoutASideLimitNameThePixelsOnly) {
    using namespace pixmoor::test::bombs;
    // 70000 * 20000 is 1400000000 pixels, above the limit of 1073741824 used below, while neither
    // side comes near that number. The refusal therefore rests on the area alone.
    const QByteArray data = bmpHeader(70000, 20000, 8);
    const HeaderBytes bytes = bytesOf(data);
    const std::int64_t gigapixel = std::int64_t(1) << 30;
    // With the side limit equal to the pixel limit, naming it would add nothing, so the expected
    // text leaves it out.
    EXPECT_EQ(fncSizeRefusal(Kind::Bmp, bytes, SizeLimits{gigapixel, gigapixel}),
              QStringLiteral("BMP image of 70000 x 20000 pixels: too large (at most 1073741824 pixels)"));
    // Read as another format, or not at all, the header tells nothing.
    EXPECT_EQ(fncSizeRefusal(Kind::Unknown, bytes, kEngine), QString());
    // The two letters identify a BMP but the data ends before the width and height, so the result
    // is no size at all and not one of 0 x 0.
    EXPECT_FALSE(fncDeclaredSize(Kind::Bmp, bytesOf(QByteArray("BM"))).has_value());
}
