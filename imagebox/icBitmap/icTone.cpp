// Tone and colour adjustments of the engine image: brightness and contrast through one byte
// table per channel, applied to the palette or to every 24-bit pixel, and the negative.

#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icRowKernels.h"

#include <array>

namespace pixmoor::imagebox {

namespace {

using ByteTable = std::array<std::uint8_t, 256>;

ByteTable IdentityTable() {
    ByteTable t;
    for (int i = 0; i < 256; ++i)
        t[std::size_t(i)] = std::uint8_t(i);
    return t;
}

// Runs AdjustByte once for each possible byte value, so the per-pixel work later is a plain lookup
// whatever the formula costs.
ByteTable ToneTable(std::uint8_t step, bool lighter, std::uint8_t mode) {
    ByteTable t = IdentityTable();
    for (auto& c : t)
        TicBitmap::AdjustByte(c, step, lighter, mode);
    return t;
}

}  // namespace

// Brightness saturates instead of wrapping: with step 64 and lighter set, 200 is at or above 255 -
// 64 = 191 and becomes 255. A mode that is neither brightness nor contrast leaves the byte as it
// is.
void TicBitmap::AdjustByte(std::uint8_t& c, std::uint8_t step, bool lighter, std::uint8_t mode) {
    if (mode == kToneBrightness) {
        if (lighter)
            c = c >= 255 - step ? 255 : std::uint8_t(c + step);
        else
            c = c <= step ? 0 : std::uint8_t(c - step);
    } else if (mode == kToneContrast) {
        // Values above 127 work on their mirror image, so the curve is symmetric about 127.5.
        const bool mirrored = c > 127;
        const int m = mirrored ? 255 - c : c;
        const int d = 128 - m;
        const int v = step;
        // With step 100 and lighter set, m = 100 gives d = 28 and 100 - ((12 * 28 * 50) >> 8) =
        // 35, while the mirrored value 155 becomes 220, so the two move apart. Step 50 in the
        // other branch adds zero and changes nothing.
        int r = lighter ? m - ((12 * d * (v - 50)) >> 8) : m + ((6 * d * (50 - v)) >> 8);
        // The clamp keeps a value on its own side of the middle; without it, step 0 would take m =
        // 100 to 132 and past its mirror image.
        r = r < 0 ? 0 : (r > 127 ? 127 : r);
        c = std::uint8_t(mirrored ? 255 - r : r);
    }
}

// Returns 0 when done or when the format is black and white, 3 for a value outside 0..100 and 1
// for an unsupported depth. The value 50 is neutral in both modes.
int TicBitmap::AdjustTone(int value, bool doRed, bool doGreen, bool doBlue, std::uint8_t mode) {
    const TxColorFormat format = ColorFormat();
    if (format == cfMonoBW)
        return 0;
    // A grey entry stays grey only if its three channels go through the same table, so the channel
    // choice is overridden.
    if (format == cf256Grayscale || format == cf16Grayscale)
        doRed = doGreen = doBlue = true;
    if (value < 0 || value > 100)
        return 3;
    std::uint8_t step;
    bool lighter;
    if (mode == kToneBrightness) {
        lighter = value >= 51;
        // Distance from 50 is scaled to at most 128, which fits the byte: 75 gives 25 * 128 / 50 =
        // 64, and 0 or 100 gives 128.
        step = std::uint8_t((lighter ? value - 50 : 50 - value) * 128 / 50);
    } else {
        lighter = value > 50;
        step = std::uint8_t(value);
    }
    const ByteTable tone = ToneTable(step, lighter, mode);
    const ByteTable same = IdentityTable();
    const ByteTable& red = doRed ? tone : same;
    const ByteTable& green = doGreen ? tone : same;
    const ByteTable& blue = doBlue ? tone : same;

    const int bpp = BitsPerPixel();
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        // The palette changes; the indices stay, so the whole picture changes.
        TPalette palette = Palette();
        for (auto& e : palette) {
            e.Red = red[e.Red];
            e.Green = green[e.Green];
            e.Blue = blue[e.Blue];
        }
        SetPalette(std::move(palette));
        return 0;
    }
    if (bpp != 24)
        return 1;
    const bool masked = UseSelection() && !SelMask().empty();
    const std::size_t w = std::size_t(Width());
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* p = ScanLine(y);
        if (!masked && doRed && doGreen && doBlue) {
            icRowKernels::MapBytes(p, w * 3, tone.data());
            continue;
        }
        // The mask holds one byte per pixel in rows of exactly w bytes, and only the value 1
        // counts as selected.
        const std::uint8_t* sel = masked ? SelMask().data() + std::size_t(y) * w : nullptr;
        for (std::size_t x = 0; x < w; ++x, p += 3) {
            if (sel && sel[x] != 1)
                continue;
            p[0] = blue[p[0]];
            p[1] = green[p[1]];
            p[2] = red[p[2]];
        }
    }
    return 0;
}

void TicBitmap::Invert() {
    const int bpp = BitsPerPixel();
    if (bpp == 4 || bpp == 8) {
        TPalette palette = Palette();
        for (auto& e : palette) {
            e.Red = std::uint8_t(255 - e.Red);
            e.Green = std::uint8_t(255 - e.Green);
            e.Blue = std::uint8_t(255 - e.Blue);
        }
        SetPalette(std::move(palette));
        return;
    }
    std::size_t bytes;
    // One-bit rows are inverted in their packed bytes, so a width of 9 needs 2 bytes and the
    // unused bits of the last byte flip too.
    if (bpp == 1)
        bytes = Width() > 0 ? std::size_t(Width() - 1) / 8 + 1 : 0;
    else if (bpp == 24)
        bytes = std::size_t(Width()) * 3;
    else
        return;
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* p = ScanLine(y);
        for (std::size_t i = 0; i < bytes; ++i)
            p[i] = std::uint8_t(~p[i]);
    }
}

}  // namespace pixmoor::imagebox
