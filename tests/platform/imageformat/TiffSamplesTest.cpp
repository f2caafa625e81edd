#include "platform/imageformat/TiffSamples.h"
#include "tests/platform/imageformat/ImageMagickFiles.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace pixmoor;
using namespace pixmoor::imageformat;
using namespace pixmoor::test::imageformat;

namespace {

// The first page as TiffSamples reads it, as an RGB picture; null when it does not take the page.
QImage readWithSamples(const QString& path, int* channels = nullptr) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    QImage image;
    if (const std::optional<TiffSamples> samples = TiffSamples::fncOpen(tif)) {
        const int n = samples->channels();
        if (channels)
            *channels = n;
        image = QImage(int(samples->width()), int(samples->height()), QImage::Format_RGB32);
        const bool ok = samples->fncRead([&](std::uint32_t y, const std::uint8_t* s) {
            for (std::uint32_t x = 0; x < samples->width(); ++x, s += n)
                image.setPixel(int(x), int(y), n <= 2 ? qRgb(s[0], s[0], s[0]) : qRgb(s[0], s[1], s[2]));
        });
        if (!ok)
            image = QImage();
    }
    TIFFClose(tif);
    return image;
}

// ImageMagick's own reading of the file at 8 bits.
QImage readWithImageMagick(const QString& path) {
    QByteArray ppm;
    if (test::runProgram(QStringLiteral("convert"), {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("ppm:-")},
                         &ppm) != 0)
        return {};
    return QImage::fromData(ppm, "PPM");
}

int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return 999;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

}  // namespace

// Samples of 12 and 32 bits, signed, and floating point of 16, 32 and 64 bits, grey and
// RGB, strips and tiles, planes together and apart, read as ImageMagick reads them.
TEST(TiffSamples, WideSamplesReadAsAnotherReaderReadsThem) {
    test::ScratchDir dir;
    const QString source = sourcePicture(dir.path(), 37, 23);
    const QString grey = dir.file("grey.png");
    ASSERT_TRUE(convertWithImageMagick(source, {"-colorspace", "Gray"}, grey));
    const struct {
        const char* name;
        bool grey;
        QStringList options;
        int channels;
    } cases[] = {
        {"grey12.tif", true, {"-depth", "12"}, 1},
        {"rgb12.tif", false, {"-depth", "12"}, 3},
        {"rgb32.tif", false, {"-depth", "32"}, 3},
        {"rgb32-planar.tif", false, {"-depth", "32", "-interlace", "Plane"}, 3},
        {"rgb32-tiled.tif", false, {"-depth", "32", "-define", "tiff:tile-geometry=16x16"}, 3},
        {"float32.tif", true, {"-depth", "32", "-define", "quantum:format=floating-point"}, 1},
        {"float32-rgb.tif", false, {"-depth", "32", "-define", "quantum:format=floating-point"}, 3},
        {"float16.tif", true, {"-depth", "16", "-define", "quantum:format=floating-point"}, 1},
        {"float64.tif", false, {"-depth", "64", "-define", "quantum:format=floating-point"}, 3},
        {"signed16.tif", true, {"-depth", "16", "-define", "quantum:format=signed"}, 1},
        {"rgba12.tif", false, {"-depth", "12", "-alpha", "set"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        ASSERT_TRUE(convertWithImageMagick(c.grey ? grey : source, c.options, path));
        int channels = 0;
        const QImage ours = readWithSamples(path, &channels);
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(ours.size(), QSize(37, 23));
        EXPECT_LE(largestDifference(ours, readWithImageMagick(path)), 1);
    }
}

// Pages that libtiff's own RGBA reader takes stay with it.
TEST(TiffSamples, EightAndSixteenBitUnsignedPagesAreLeftToTheOtherReaders) {
    test::ScratchDir dir;
    const QString source = sourcePicture(dir.path(), 8, 8);
    for (const char* depth : {"8", "16"}) {
        const QString path = dir.file(QStringLiteral("d%1.tif").arg(QLatin1String(depth)));
        ASSERT_TRUE(convertWithImageMagick(source, {"-depth", depth}, path));
        EXPECT_TRUE(readWithSamples(path).isNull()) << depth;
    }
}
