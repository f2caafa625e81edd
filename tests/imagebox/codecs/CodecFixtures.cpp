/*
 * Supplies the codec tests with pictures, with conversions to and from netpbm data, and with
 * helpers for running outside tools and comparing results. MakeImage builds a picture by formula,
 * so a test can make the same one again without a stored file. Colors flattens an image into a
 * row-by-row list; ToPpm writes from that list, and FromPnm fills one in the same order. Such
 * lists can be compared exactly or, for lossy formats, through MaxChannelDiff.
 */
#include "tests/imagebox/codecs/CodecFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace pixmoor::test {

using namespace imagebox;

// Depths up to 8 get a palette and pixel indexes, larger ones direct colours. The kind matters
// only for palettes, and BlackWhite and Grey take the same grey ramp, which at depth 1 is just 0
// and 255.
TicBitmap MakeImage(int depth, int width, int height, PaletteKind kind) {
    TicBitmap image;
    image.SetSize(width, height, depth);
    if (depth <= 8) {
        const int count = 1 << depth;
        TPalette palette;
        for (int i = 0; i < count; ++i) {
            // Spreads the entries evenly over 0 to 255: at depth 4, entry 5 becomes 5 * 255 / 15 =
            // 85. The divisor is at least 1, because depth 1 already has two entries.
            const auto v = std::uint8_t(i * 255 / (count - 1));
            // Two-entry colour palettes go to the next branch, which gives (200, 30, 40) and (200,
            // 30, 190) instead of a ramp.
            if (kind == PaletteKind::Colour && count > 2)
                palette.push_back({v, std::uint8_t(255 - v), std::uint8_t((i * 97) & 0xFF)});
            else if (kind == PaletteKind::Colour)
                palette.push_back({200, 30, std::uint8_t(40 + i * 150)});
            else
                palette.push_back({v, v, v});
        }
        image.SetPalette(palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixelIndex(x, y, (x * 7 + y * 3 + (x * y) % 5) % count);
    } else {
        // The casts wrap at 256, so the red of pixel (7, 0) is 259 - 256 = 3.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.SetPixelColor(x, y, RGBColor(std::uint8_t(x * 37 + y), std::uint8_t(y * 53 + 7),
                                                   std::uint8_t((x ^ y) * 11)));
    }
    // Runs last, when palette and pixels are both in place to be examined.
    image.DetectColorFormat();
    return image;
}

std::vector<TColor> Colors(const TBitmap& image) {
    std::vector<TColor> colors;
    // Both factors are widened first, so the product is not computed in int.
    colors.reserve(std::size_t(image.Width()) * std::size_t(image.Height()));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            colors.push_back(image.PixelColor(x, y));
    return colors;
}

QByteArray ToPpm(const TBitmap& image) {
    QByteArray out = "P6\n" + QByteArray::number(image.Width()) + " " +
                     QByteArray::number(image.Height()) + "\n255\n";
    for (const TColor c : Colors(image)) {
        out += char(ColorRed(c));
        out += char(ColorGreen(c));
        out += char(ColorBlue(c));
    }
    return out;
}

QByteArray ToPbm(const TBitmap& image) {
    QByteArray out = "P4\n" + QByteArray::number(image.Width()) + " " +
                     QByteArray::number(image.Height()) + "\n";
    for (int y = 0; y < image.Height(); ++y) {
        // Rows are padded to whole bytes: 19 pixels take (19 + 7) / 8 = 3 bytes. The leftmost
        // pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Any colour other than pure
        // black stays a zero bit, which means white.
        QByteArray row((image.Width() + 7) / 8, '\0');
        for (int x = 0; x < image.Width(); ++x)
            if (image.PixelColor(x, y) == RGBColor(0, 0, 0))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out += row;
    }
    return out;
}

// Reads the header word by word, then computes the position of each pixel from x and y. It returns
// false for a bad header, a maximum above 255, an unhandled type or data that ends early. After a
// failure the outputs may already be partly filled, so callers must not use them.
bool FromPnm(const QByteArray& pnm, int& width, int& height, std::vector<TColor>& colors) {
    qsizetype pos = 0;
    // Skips white space and # comments, then takes everything up to the next white space. At the
    // end of the data it returns an empty array, which toInt turns into 0, and the size check
    // below rejects that.
    auto token = [&]() -> QByteArray {
        while (pos < pnm.size()) {
            if (pnm[pos] == '#')
                while (pos < pnm.size() && pnm[pos] != '\n')
                    ++pos;
            else if (std::isspace(static_cast<unsigned char>(pnm[pos])))
                ++pos;
            else
                break;
        }
        const qsizetype start = pos;
        while (pos < pnm.size() && !std::isspace(static_cast<unsigned char>(pnm[pos])))
            ++pos;
        return pnm.mid(start, pos - start);
    };
    const QByteArray magic = token();
    if (magic.size() != 2 || magic[0] != 'P')
        return false;
    const int type = magic[1] - '0';
    width = token().toInt();
    height = token().toInt();
    // Bitmaps have no maximum in their header; asking for one would swallow pixel data.
    const int maxValue = (type == 1 || type == 4) ? 1 : token().toInt();
    if (width <= 0 || height <= 0 || maxValue <= 0 || maxValue > 255)
        return false;
    ++pos;  // the single whitespace after the header
    colors.clear();
    const auto scale = [maxValue](int v) { return std::uint8_t(v * 255 / maxValue); };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (type == 4) {
                const qsizetype at = pos + qsizetype(y) * ((width + 7) / 8) + x / 8;
                if (at >= pnm.size())
                    return false;
                const bool black = (std::uint8_t(pnm[at]) >> (7 - x % 8)) & 1;
                colors.push_back(black ? RGBColor(0, 0, 0) : RGBColor(255, 255, 255));
            } else if (type == 5 || type == 6) {
                const int n = type == 5 ? 1 : 3;
                const qsizetype at = pos + (qsizetype(y) * width + x) * n;
                // Tests the end of the whole sample group, so all three bytes of a colour pixel
                // are present before the first is read.
                if (at + n > pnm.size())
                    return false;
                const auto r = scale(std::uint8_t(pnm[at]));
                colors.push_back(n == 1 ? RGBColor(r, r, r)
                                        : RGBColor(r, scale(std::uint8_t(pnm[at + 1])),
                                                   scale(std::uint8_t(pnm[at + 2]))));
            } else {
                return false;  // plain formats are not produced by the tools used here
            }
        }
    }
    return true;
}

QByteArray RunTool(const QString& program, const QStringList& args) {
    QByteArray out;
    // A failing tool is recorded without stopping the test, and whatever it wrote is still
    // returned.
    const int code = runProgram(program, args, &out);
    EXPECT_EQ(code, 0) << program.toStdString() << " failed";
    return out;
}

int MaxChannelDiff(const std::vector<TColor>& a, const std::vector<TColor>& b) {
    // 256 lies above any real channel difference, which is at most 255, so lists of unequal length
    // fail every sensible tolerance.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return worst;
}

}  // namespace pixmoor::test
