#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmoor::imagebox {

// A colour as the image box passes it around: red in the low byte, then green, then blue.
using TColor = std::uint32_t;

constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t ColorRed(TColor c) {
    return std::uint8_t(c);
}
constexpr std::uint8_t ColorGreen(TColor c) {
    return std::uint8_t(c >> 8);
}
constexpr std::uint8_t ColorBlue(TColor c) {
    return std::uint8_t(c >> 16);
}

// One palette entry.
struct TPaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool IsGrey() const { return Red == Green && Green == Blue; }
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};
using TPalette = std::vector<TPaletteEntry>;

// The pixel store of the image box: a device-independent bitmap with its palette and its
// resolution in pixels per metre.
//
// Layout, relied on by every row loop of the engine and by the codecs:
// - rows run top to bottom; ScanLine(y) points at row y, and row y + 1 starts exactly
//   BytesPerLine() bytes after row y, so Bits() with BytesPerLine() describes the whole area
//   (libjpeg and libpng can be handed ScanLine(y) row pointers and write straight into it);
// - every row is padded to a multiple of 4 bytes, like a Windows DIB; padding bytes are zero
//   after allocation and algorithms touch only the bytes that hold pixels;
// - 24 bits: three bytes blue, green, red per pixel; 32 bits: blue, green, red, unused;
//   16 bits: 5-5-5 little-endian words (x, red, green, blue from the high bit);
//   8 bits: one palette index; 4 bits: two pixels per byte, leftmost in the high nibble;
//   1 bit: eight pixels per byte, leftmost in the most significant bit;
// - images of 1, 4 and 8 bits always hold a palette of exactly 2, 16 or 256 entries
//   (SetPalette pads with black), so any index is a valid palette index; other depths have
//   an empty palette.
//
// Allocation refuses sizes above MaxPixelCount with EInvalidGraphic before any memory is
// taken. Copies are explicit (Assign); moves are cheap.
class TBitmap {
public:
    // The largest image the engine takes: 1 gigapixel (3 GB at 24 bits).
    static constexpr std::int64_t MaxPixelCount = std::int64_t(1) << 30;

    TBitmap() = default;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;
    TBitmap(TBitmap&& other) noexcept;
    TBitmap& operator=(TBitmap&& other) noexcept;
    ~TBitmap();

    // Replaces the pixel area by a new one of the given size and depth (1, 4, 8, 16, 24 or
    // 32), every byte zero. Palette depths get a grey ramp (black and white for 1 bit) until
    // the caller sets its own. Width or height 0 makes an empty image of that depth. Throws
    // EInvalidGraphic for negative sizes, an unknown depth or more than MaxPixelCount pixels;
    // the image is unchanged then.
    void SetSize(int width, int height, int bitsPerPixel);
    // Throws EInvalidGraphic unless SetSize would accept the arguments.
    static void CheckSize(std::int64_t width, std::int64_t height, int bitsPerPixel);
    // Frees the pixels: 0 x 0, depth 0, no palette. Resolution is kept.
    void Clear();
    // Bytes per row for a width and depth, padded to 4 bytes.
    static std::size_t BytesPerLineFor(std::int64_t width, int bitsPerPixel);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::size_t BytesPerLine() const { return bytesPerLine_; }
    std::size_t ImageSize() const { return bytesPerLine_ * std::size_t(height_); }

    std::uint8_t* Bits() { return bits_; }
    const std::uint8_t* Bits() const { return bits_; }
    std::uint8_t* ScanLine(int y) { return bits_ + std::size_t(y) * bytesPerLine_; }
    const std::uint8_t* ScanLine(int y) const { return bits_ + std::size_t(y) * bytesPerLine_; }

    // The palette: 2, 16 or 256 entries for palette depths, empty otherwise.
    const TPalette& Palette() const { return palette_; }
    // Sets the palette of a palette image; a shorter list is padded with black, a longer one
    // cut. Ignored for images without a palette.
    void SetPalette(TPalette palette);
    static int PaletteSizeFor(int bitsPerPixel);

    // Palette index (1, 4, 8 bits) of one pixel; for single pixels and tests, not for loops.
    int PixelIndex(int x, int y) const;
    void SetPixelIndex(int x, int y, int index);
    // Colour of one pixel at any depth (through the palette for palette images).
    TColor PixelColor(int x, int y) const;
    // Sets one 24- or 32-bit pixel.
    void SetPixelColor(int x, int y, TColor color);

    std::int32_t XPelsPerMeter() const { return xPelsPerMeter_; }
    std::int32_t YPelsPerMeter() const { return yPelsPerMeter_; }
    void SetXPelsPerMeter(std::int32_t value) { xPelsPerMeter_ = value; }
    void SetYPelsPerMeter(std::int32_t value) { yPelsPerMeter_ = value; }

    // Copies pixels, depth, palette and resolution of another bitmap.
    void Assign(const TBitmap& source);
    // Copies a QImage: Mono/MonoLSB -> 1 bit, Indexed8 and Grayscale8 -> 8 bits, RGB888 and
    // BGR888 -> 24 bits, every other format -> 32 bits; resolution from its dots per metre.
    void Assign(const QImage& source);
    // A deep copy as a QImage: 1 bit as Mono, 4 and 8 bits as Indexed8, 16/24/32 bits as RGB32.
    QImage ToQImage() const;

    // Swaps everything with another bitmap in constant time.
    void Swap(TBitmap& other) noexcept;

private:
    std::uint8_t* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    std::size_t bytesPerLine_ = 0;
    TPalette palette_;
    std::int32_t xPelsPerMeter_ = 0;
    std::int32_t yPelsPerMeter_ = 0;
};

// A palette of `count` greys from black to white (count 2, 16 or 256).
TPalette GreyPalette(int count);

}  // namespace pixmoor::imagebox
