// Odd files through the engine's file reader: what the content is names the refusal, the size
// guard refuses declared sizes before any reader decodes, and BMP headers, JPEG frames and
// TIFF samples beyond the common ones load.
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "tests/platform/imageformat/HeaderBombs.h"
#include "tests/platform/imageformat/ImageMagickFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pixmoor::imagebox;
using namespace pixmoor::test;

namespace {

// The message of a failed load; empty when the file loaded.
QString loadError(TicBitmap& image, const QString& path) {
    try {
        image.LoadImageFile(path, 1);
    } catch (const EImageBoxError& e) {
        return e.message();
    }
    return {};
}

// ImageMagick's 8-bit reading of a file.
QImage magickPixels(const QString& path) {
    QByteArray ppm;
    if (runProgram("convert", {path, "-depth", "8", "ppm:-"}, &ppm) != 0)
        return {};
    return QImage::fromData(ppm, "PPM");
}

}  // namespace

TEST(OddFiles, RefusalsNameWhatTheContentIsAndTheSizeItDeclares) {
    using namespace pixmoor::test::bombs;
    ScratchDir dir;
    const QByteArray tga = QByteArray(2, '\0') + char(3) + QByteArray(9, '\0') + le16(5) + le16(3) + char(16) + char(8) +
                           QByteArray(30, '\x40');
    const struct {
        const char* name;
        QByteArray data;
        const char* message;
    } cases[] = {
        // A first byte that picks a reader of another format.
        {"a.jp2", QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12) + QByteArray(40, '\x11'),
         "File is not a supported graphics format (JPEG 2000 content)"},
        {"a.j2k", j2kBomb(20, 10), "File is not a supported graphics format (JPEG 2000 content)"},
        {"a.tga", tga, "File is not a supported graphics format (TGA content)"},
        {"a.ico", icoBomb(16, 16), "File is not a supported graphics format (ICO content)"},
        // A first byte no reader has.
        {"a.dds", ddsBomb(2, 2), "File is not a supported graphics format (DDS content)"},
        {"a.txt", "words, not a picture", "File is not a supported graphics format"},
        // A first byte shared by many formats, on content of none.
        {"zero.dat", QByteArray("\0\0\x81\x82\x83\x84", 6), "File is not a supported graphics format"},
        // Sizes the engine does not take, or the file cannot hold.
        {"huge.bmp", bmpHeader(50000, 50000, 24) + QByteArray(100, '\0'),
         "BMP image of 50000 x 50000 pixels: too large (at most 1073741824 pixels)"},
        {"short.bmp", bmpHeader(3000, -3000, 24) + QByteArray(100, '\0'),
         "BMP image of 3000 x 3000 pixels: the file is too small for that size"},
        {"huge.png", pngBomb(60000, 60000), "PNG image of 60000 x 60000 pixels: too large (at most 1073741824 pixels)"},
        {"huge.jpg", jpegBomb(65000, 65000),
         "JPEG image of 65000 x 65000 pixels: too large (at most 1073741824 pixels)"},
        {"huge.tif", tiffBomb(60000, 60000),
         "TIFF image of 60000 x 60000 pixels: too large (at most 1073741824 pixels)"},
        {"huge.gif", gifBomb(), "GIF image of 65535 x 65535 pixels: too large (at most 1073741824 pixels)"},
    };
    TicBitmap image;
    image.SetUseLZW(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(dir.file(c.name), c.data);
        EXPECT_EQ(loadError(image, dir.file(c.name)), QString::fromLatin1(c.message));
    }
    // In memory the method's own text stands.
    try {
        image.ReadBinary(pngBomb(60000, 60000), 1);
        ADD_FAILURE() << "a PNG of 60000 x 60000 must be refused";
    } catch (const EImageBoxError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The ReadBinary method has failed to read an image."));
    }
}

// Files of another writer: BMP headers other than bottom-up Windows ones, JPEG frames other
// than baseline, TIFF samples of 12, 32 and floating-point bits; each reads as ImageMagick
// reads it.
TEST(OddFiles, OtherHeadersFramesAndSamplesLoad) {
    ScratchDir dir;
    const QString source = pixmoor::test::imageformat::sourcePicture(dir.path(), 37, 23);
    const struct {
        const char* target;
        QStringList options;
        int tolerance;
    } cases[] = {
        {"BMP2:os2.bmp", {}, 0},
        {"progressive.jpg", {"-interlace", "Plane", "-quality", "95"}, 3},
        {"grey12.tif", {"-colorspace", "Gray", "-depth", "12"}, 1},
        {"rgb32.tif", {"-depth", "32"}, 1},
        {"float.tif", {"-depth", "32", "-define", "quantum:format=floating-point"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const QString spec = QString::fromLatin1(c.target);
        const QString file = dir.file(spec.section(':', -1));
        ASSERT_TRUE(pixmoor::test::imageformat::convertWithImageMagick(
            source, c.options, spec.contains(':') ? spec.section(':', 0, 0) + ':' + file : file));
        TicBitmap image;
        ASSERT_EQ(loadError(image, file), QString());
        const QImage ours = image.ToQImage().convertToFormat(QImage::Format_RGB32);
        const QImage theirs = magickPixels(file).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), QSize(37, 23));
        ASSERT_EQ(theirs.size(), QSize(37, 23));
        int worst = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const QRgb p = ours.pixel(x, y), q = theirs.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        EXPECT_LE(worst, c.tolerance);
    }
}
