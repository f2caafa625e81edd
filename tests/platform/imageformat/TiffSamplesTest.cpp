#include "platform/imageformat/TiffSamples.h"
#include "tests/platform/imageformat/ImageMagickFiles.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <vector>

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

namespace {

// A 24-bit RGB page handed to libtiff with each sample in the machine's byte order, as libtiff
// expects it (it swaps the bytes for a file of the other order): sample c of pixel (x, y) has
// the high byte 8 * x + 40 * y + 70 * c and low bytes unlike it. `order` is "l" or "b" for
// the file's byte order.
bool writeNative24(const QString& path, const char* order, int width, int height) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), order[0] == 'b' ? "wb" : "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 24);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    bool ok = true;
    std::vector<std::uint8_t> row(std::size_t(width) * 9);
    for (int y = 0; y < height && ok; ++y) {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t high = std::uint8_t(8 * x + 40 * y + 70 * c);
                const std::uint32_t value = high << 16 | 0x5A << 8 | (255 - high);
                std::uint8_t* sample = row.data() + (x * 3 + c) * 3;
                for (int b = 0; b < 3; ++b) {
                    const int shift = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 8 * b : 8 * (2 - b);
                    sample[b] = std::uint8_t(value >> shift);
                }
            }
        ok = TIFFWriteScanline(tif, row.data(), std::uint32_t(y), 0) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

}  // namespace

// Samples of 24 bits are stored in the file's byte order, like every other width: files of
// both orders read as the picture they hold (high bytes, within 1 of 8 bits).
TEST(TiffSamples, TwentyFourBitSamplesFollowTheFilesByteOrder) {
    test::ScratchDir dir;
    QImage expected(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const auto high = [&](int c) { return (8 * x + 40 * y + 70 * c) & 0xFF; };
            expected.setPixel(x, y, qRgb(high(0), high(1), high(2)));
        }
    for (const char* order : {"l", "b"}) {
        SCOPED_TRACE(order);
        const QString path = dir.file(QStringLiteral("native-%1.tif").arg(QLatin1String(order)));
        ASSERT_TRUE(writeNative24(path, order, expected.width(), expected.height()));
        EXPECT_LE(largestDifference(readWithSamples(path), expected), 1);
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
