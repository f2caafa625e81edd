/*
 * Owns one zero-filled pixel buffer along with its geometry, palette and resolution, and converts
 * the whole to and from QImage. SetSize allocates the buffer; the moves and both Assign overloads
 * build or take a temporary and finish with Swap, so an exception on the way leaves the target as
 * it was. The buffer is released with ImageSize(), which is computed from the current fields, so
 * freeing has to come before those fields change. The pixel accessors compute addresses without
 * range checks: callers must pass coordinates inside the image.
 */
#include "imagebox/icBitmap/TBitmap.h"

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icBitmap/icPixelMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pixmoor::imagebox {

namespace {

bool IsKnownDepth(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A count of zero or less gives an empty palette, which is how SetSize leaves 16, 24 and 32 bit
// images without one.
TPalette GreyPalette(int count) {
    TPalette palette(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Spreads the steps over the full range with both ends exact: count 16 gives i * 255 / 15,
        // so 0, 17, 34 up to 255, and count 2 gives 0 and 255. A count of 1 would divide by zero
        // and yields black instead.
        const auto v = std::uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        palette[std::size_t(i)] = {v, v, v};
    }
    return palette;
}

// The members start from their defaults, so the swap leaves the source as an empty bitmap of depth
// 0 that can be used again.
TBitmap::TBitmap(TBitmap&& other) noexcept {
    Swap(other);
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
    if (this != &other) {
        // Going through a temporary leaves the source empty rather than holding this bitmap's
        // former pixels, which are freed when the temporary goes out of scope.
        TBitmap moved(std::move(other));
        Swap(moved);
    }
    return *this;
}

TBitmap::~TBitmap() {
    icPixelMemory::FreePixels(bits_, ImageSize());
}

// The buffer and the fields that describe it must travel together. A member added to the class has
// to be added here too, or moves and both Assign overloads will lose it.
void TBitmap::Swap(TBitmap& other) noexcept {
    std::swap(bits_, other.bits_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(bitsPerPixel_, other.bitsPerPixel_);
    std::swap(bytesPerLine_, other.bytesPerLine_);
    palette_.swap(other.palette_);
    std::swap(xPelsPerMeter_, other.xPelsPerMeter_);
    std::swap(yPelsPerMeter_, other.yPelsPerMeter_);
}

std::size_t TBitmap::BytesPerLineFor(std::int64_t width, int bitsPerPixel) {
    // The product is taken in 64 bits, and a negative width would wrap to a huge value, so sizes
    // go through CheckSize first.
    const auto bits = std::uint64_t(width) * std::uint64_t(bitsPerPixel);
    // Rounds up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is 8
    // words, so the row takes 32 bytes for 30 bytes of pixels.
    return std::size_t((bits + 31) / 32 * 4);
}

int TBitmap::PaletteSizeFor(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 ? 1 << bitsPerPixel : 0;
}

// The 64-bit parameters let a caller test dimensions before narrowing them to int.
void TBitmap::CheckSize(std::int64_t width, std::int64_t height, int bitsPerPixel) {
    if (!IsKnownDepth(bitsPerPixel))
        throw EInvalidGraphic(QStringLiteral("Unsupported pixel depth: %1 bits").arg(bitsPerPixel));
    // The sides are bounded on their own first, which also limits images where the other side is
    // 0. The area is then tested by division: width 40000 allows 1073741824 / 40000 = 26843 rows,
    // so height 26844 is refused. The width > 0 test guards that division.
    if (width < 0 || height < 0 || width > MaxPixelCount || height > MaxPixelCount ||
        (width > 0 && height > MaxPixelCount / width))
        throw EInvalidGraphic(QStringLiteral("Image size %1 x %2 is not supported (at most %3 "
                                             "pixels)")
                                  .arg(width)
                                  .arg(height)
                                  .arg(MaxPixelCount));
}

void TBitmap::SetSize(int width, int height, int bitsPerPixel) {
    CheckSize(width, height, bitsPerPixel);
    const std::size_t stride = BytesPerLineFor(width, bitsPerPixel);
    const std::size_t bytes = stride * std::size_t(height);
    std::uint8_t* bits = nullptr;
    // An image without area keeps a null buffer but still receives its depth, stride and palette
    // below.
    if (bytes > 0) {
        // The new buffer is obtained while the old one is still held, so a failure leaves the
        // image intact. The price is that both exist for a moment.
        bits = icPixelMemory::AllocatePixels(bytes);
        if (!bits)
            throw EInvalidGraphic(QStringLiteral("Not enough memory for an image of %1 x %2 "
                                                 "pixels")
                                      .arg(width)
                                      .arg(height));
    }
    // ImageSize() must still describe the old buffer here, so the fields are updated only
    // afterwards.
    icPixelMemory::FreePixels(bits_, ImageSize());
    bits_ = bits;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    bytesPerLine_ = stride;
    palette_ = GreyPalette(PaletteSizeFor(bitsPerPixel));
}

void TBitmap::Clear() {
    icPixelMemory::FreePixels(bits_, ImageSize());
    bits_ = nullptr;
    width_ = height_ = bitsPerPixel_ = 0;
    bytesPerLine_ = 0;
    palette_.clear();
}

// The required length follows from the current depth, so SetSize has to run before this. It also
// replaces the palette by a grey ramp, which would undo an earlier call.
void TBitmap::SetPalette(TPalette palette) {
    const int size = PaletteSizeFor(bitsPerPixel_);
    if (size == 0)
        return;
    palette.resize(std::size_t(size));
    palette_ = std::move(palette);
}

int TBitmap::PixelIndex(int x, int y) const {
    const std::uint8_t* row = ScanLine(y);
    switch (bitsPerPixel_) {
        case 1:
            // Pixel 10 lies in byte 1 at position 2 from the left, so the byte is shifted right by
            // 7 - 2 = 5 before the lowest bit is taken.
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            // Two pixels share a byte: x = 5 reads the low nibble of byte 2, x = 4 its high
            // nibble.
            return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        case 8:
            return row[x];
        default:
            return 0;
    }
}

// Surplus high bits of the index are dropped, so 17 is stored as 1 in a 4 bit image. Depths
// without a palette are left unchanged.
void TBitmap::SetPixelIndex(int x, int y, int index) {
    std::uint8_t* row = ScanLine(y);
    switch (bitsPerPixel_) {
        case 1: {
            const auto mask = std::uint8_t(0x80 >> (x & 7));
            // Changes one bit and keeps the seven neighbours in the same byte: for x = 10 the mask
            // is 0x20.
            row[x >> 3] = std::uint8_t((index & 1) ? row[x >> 3] | mask : row[x >> 3] & ~mask);
            break;
        }
        case 4:
            row[x >> 1] = (x & 1) ? std::uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F))
                                  : std::uint8_t((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
            break;
        case 8:
            row[x] = std::uint8_t(index);
            break;
        default:
            break;
    }
}

TColor TBitmap::PixelColor(int x, int y) const {
    const std::uint8_t* row = ScanLine(y);
    switch (bitsPerPixel_) {
        case 1:
        case 4:
        case 8: {
            // Needs no range check because the palette has an entry for each index the depth can
            // express.
            const TPaletteEntry& e = palette_[std::size_t(PixelIndex(x, y))];
            return RGBColor(e.Red, e.Green, e.Blue);
        }
        case 16: {
            // Assembling the word from single bytes keeps the result independent of the byte order
            // of the host.
            const unsigned w = unsigned(row[2 * x]) | (unsigned(row[2 * x + 1]) << 8);
            // Repeats the top bits in the low ones so that both ends of the range are reached: 31
            // becomes 248 | 7 = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
            const auto expand = [](unsigned v) { return std::uint8_t((v << 3) | (v >> 2)); };
            return RGBColor(expand((w >> 10) & 31), expand((w >> 5) & 31), expand(w & 31));
        }
        case 24:
            return RGBColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        case 32:
            return RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        default:
            return 0;
    }
}

void TBitmap::SetPixelColor(int x, int y, TColor color) {
    const int step = bitsPerPixel_ / 8;
    if (bitsPerPixel_ != 24 && bitsPerPixel_ != 32)
        return;
    // The step is 3 or 4 bytes. At 32 bits the fourth byte keeps its value.
    std::uint8_t* p = ScanLine(y) + std::size_t(x) * std::size_t(step);
    p[0] = ColorBlue(color);
    p[1] = ColorGreen(color);
    p[2] = ColorRed(color);
}

void TBitmap::Assign(const TBitmap& source) {
    if (&source == this)
        return;
    TBitmap copy;
    // A source of depth 0 was never sized, and SetSize would reject that depth, so the copy then
    // stays empty.
    if (source.bitsPerPixel_ != 0) {
        // Equal width and depth give an equal stride, which allows the single block copy below.
        // The palette is copied after this call because SetSize installs its own.
        copy.SetSize(source.width_, source.height_, source.bitsPerPixel_);
        if (source.ImageSize() > 0)
            std::memcpy(copy.bits_, source.bits_, source.ImageSize());
        copy.palette_ = source.palette_;
    }
    copy.xPelsPerMeter_ = source.xPelsPerMeter_;
    copy.yPelsPerMeter_ = source.yPelsPerMeter_;
    Swap(copy);
}

void TBitmap::Assign(const QImage& source) {
    TBitmap copy;
    if (!source.isNull()) {
        QImage image = source;
        int depth = 32;
        // Picks a QImage format whose row bytes match the layout of this class, so rows can be
        // copied without touching single pixels. MonoLSB has its bits in reverse order and RGB888
        // starts with red, hence their conversions.
        switch (source.format()) {
            case QImage::Format_Mono:
                depth = 1;
                break;
            case QImage::Format_MonoLSB:
                image = source.convertToFormat(QImage::Format_Mono);
                depth = 1;
                break;
            case QImage::Format_Indexed8:
            case QImage::Format_Grayscale8:
                depth = 8;
                break;
            case QImage::Format_RGB888:
            case QImage::Format_BGR888:
                image = source.convertToFormat(QImage::Format_BGR888);
                depth = 24;
                break;
            default:
                image = source.convertToFormat(QImage::Format_RGB32);
                break;
        }
        copy.SetSize(image.width(), image.height(), depth);
        // Only the bytes that hold pixels: QImage leaves its row padding uninitialised.
        const std::size_t pixelBytes = (std::size_t(image.width()) * std::size_t(depth) + 7) / 8;
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(copy.ScanLine(y), image.constScanLine(y), pixelBytes);
        if (depth == 1 && image.width() % 8 != 0) {
            // Clears the bits behind the last pixel in a partly used byte. Width 10 uses 2 bytes,
            // and 0xFF << 6 cut to a byte is 0xC0, which keeps the two pixels of the second one.
            const auto keep = std::uint8_t(0xFF << (8 - image.width() % 8));
            for (int y = 0; y < image.height(); ++y)
                copy.ScanLine(y)[pixelBytes - 1] &= keep;
        }
        // A Grayscale8 image has no colour table. Passing an empty list to SetPalette would make
        // each entry black, so the grey ramp from SetSize stays in place.
        if (depth <= 8 && image.format() != QImage::Format_Grayscale8) {
            TPalette palette;
            for (QRgb c : image.colorTable())
                palette.push_back(
                    {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
            copy.SetPalette(std::move(palette));
        }
        copy.xPelsPerMeter_ = image.dotsPerMeterX();
        copy.yPelsPerMeter_ = image.dotsPerMeterY();
    }
    Swap(copy);
}

QImage TBitmap::ToQImage() const {
    if (bitsPerPixel_ == 0)
        return {};
    QVector<QRgb> colours;
    for (const TPaletteEntry& e : palette_)
        colours.push_back(qRgb(e.Red, e.Green, e.Blue));
    QImage image;
    switch (bitsPerPixel_) {
        case 1:
            image = QImage(width_, height_, QImage::Format_Mono);
            // Copies row by row because the QImage has a buffer and a stride of its own.
            for (int y = 0; y < height_; ++y)
                std::memcpy(image.scanLine(y), ScanLine(y), std::size_t((width_ + 7) / 8));
            image.setColorTable(colours);
            break;
        case 4:
        case 8:
            image = QImage(width_, height_, QImage::Format_Indexed8);
            for (int y = 0; y < height_; ++y) {
                uchar* dst = image.scanLine(y);
                if (bitsPerPixel_ == 8) {
                    std::memcpy(dst, ScanLine(y), std::size_t(width_));
                } else {
                    // QImage has no format with 4 bits per pixel, so each nibble is widened to a
                    // byte. The indexes stay the same and the 16 colours still fit.
                    for (int x = 0; x < width_; ++x)
                        dst[x] = uchar(PixelIndex(x, y));
                }
            }
            image.setColorTable(colours);
            break;
        case 24:
            image = QImage(width_, height_, QImage::Format_RGB32);
            for (int y = 0; y < height_; ++y) {
                const std::uint8_t* src = ScanLine(y);
                auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Reads the three bytes directly instead of calling PixelColor, which would work
                // out the row and the depth again for each pixel. qRgb sets the alpha byte to 255.
                for (int x = 0; x < width_; ++x, src += 3)
                    dst[x] = qRgb(src[2], src[1], src[0]);
            }
            break;
        // Serves 16 and 32 bits. PixelColor hides the difference, including the widening of 5-bit
        // components.
        default:
            image = QImage(width_, height_, QImage::Format_RGB32);
            for (int y = 0; y < height_; ++y) {
                auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < width_; ++x) {
                    const TColor c = PixelColor(x, y);
                    dst[x] = qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
                }
            }
            break;
    }
    image.setDotsPerMeterX(xPelsPerMeter_);
    image.setDotsPerMeterY(yPelsPerMeter_);
    return image;
}

}  // namespace pixmoor::imagebox
