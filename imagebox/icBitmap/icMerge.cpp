// Merge and watermark: lays an overlay over the engine image once, centred or repeated,
// blending by a transparency percentage and skipping one transparent colour.

#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icColorConvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pixmoor::imagebox {

namespace {

bool IsPaletteFormat(TxColorFormat f) {
    return f == cf256Color || f == cf256Grayscale || f == cf16Color || f == cf16Grayscale ||
           f == cfMono;
}

// The blend of one base pixel with one overlay pixel, for the two kinds of base.
class Blender {
public:
    Blender(double transparency, bool transparent, TColor transparentColor)
        : skip_(transparent),
          tr_(ColorRed(transparentColor)),
          tg_(ColorGreen(transparentColor)),
          tb_(ColorBlue(transparentColor)) {
        h_ = transparency / 100.0;
        l_ = 1.0 - h_;
        for (int v = 0; v < 256; ++v) {
            base_[v] = h_ * v;
            over_[v] = l_ * v;
        }
    }

    bool Skips(const std::uint8_t* bgr) const {
        return skip_ && bgr[2] == tr_ && bgr[1] == tg_ && bgr[0] == tb_;
    }

    // 24-bit base: each channel becomes Trunc(h x base + l x overlay + 0.5).
    void Blend24(std::uint8_t* base, const std::uint8_t* bgr) const {
        if (Skips(bgr))
            return;
        for (int c = 0; c < 3; ++c)
            base[c] = std::uint8_t(base_[base[c]] + over_[bgr[c]] + 0.5);
    }

    // One-bit base: the grey of the blend decides between the white and the black entry.
    bool BlendMonoIsWhite(std::uint8_t baseGrey, const std::uint8_t* bgr) const {
        const double t = std::trunc(h_ * baseGrey + l_ * (bgr[0] + bgr[1] + bgr[2]) / 3.0 + 0.5);
        return t > 127;
    }

private:
    bool skip_;
    std::uint8_t tr_, tg_, tb_;
    double h_ = 0, l_ = 1;
    double base_[256], over_[256];
};

// Blends base row `y` from `x0` on with `count` overlay colours `bgr` (3 bytes each).
void BlendRun(TicBitmap& base, int y, int x0, const std::uint8_t* bgr, int count,
              const Blender& blender, int whiteIndex) {
    std::uint8_t* row = base.ScanLine(y);
    if (base.BitsPerPixel() == 24) {
        std::uint8_t* p = row + std::size_t(x0) * 3;
        for (int i = 0; i < count; ++i, p += 3, bgr += 3)
            blender.Blend24(p, bgr);
        return;
    }
    const TPalette& palette = base.Palette();
    for (int i = 0; i < count; ++i, bgr += 3) {
        if (blender.Skips(bgr))
            continue;
        const int x = x0 + i;
        std::uint8_t& byte = row[x >> 3];
        const std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
        const int index = (byte & bit) ? 1 : 0;
        const bool white = blender.BlendMonoIsWhite(palette[std::size_t(index)].Red, bgr);
        if ((white ? whiteIndex : 1 - whiteIndex) == 1)
            byte |= bit;
        else
            byte &= std::uint8_t(~bit);
    }
}

}  // namespace

int TicBitmap::Merge(const TicBitmap& overlay, bool transparent, TColor transparentColor,
                     double transparency, int style, int left, int top) {
    const TxColorFormat format = ColorFormat();
    if (format == cfNone)
        return 1;
    if (overlay.Empty() || Empty())
        return 0;
    // Outside 0..100 the channel results would leave 0..255.
    transparency = std::clamp(std::isnan(transparency) ? 0.0 : transparency, 0.0, 100.0);
    if (IsPaletteFormat(format))
        SetColorFormat(cf24bit);
    if (BitsPerPixel() != 24 && BitsPerPixel() != 1)
        return 0;
    // The engine tells the two entries of a black-and-white base apart by entry 0's red.
    const int whiteIndex = BitsPerPixel() == 1 && Palette()[0].Red != 0 ? 0 : 1;
    const Blender blender(transparency, transparent, transparentColor);

    const int bw = Width(), bh = Height();
    const int ow = overlay.Width(), oh = overlay.Height();
    std::vector<std::uint8_t> line(std::size_t(ow) * 3);
    if (style == wmCentre || style == wmSingle) {
        if (style == wmCentre) {
            left = (bw - ow) / 2;
            top = (bh - oh) / 2;
        }
        // Overlay columns i with 0 <= left + i < base width.
        const std::int64_t first = std::max<std::int64_t>(0, -std::int64_t(left));
        const std::int64_t last = std::min<std::int64_t>(ow, std::int64_t(bw) - left);
        if (first >= last) {
            SetColorFormat(format);
            return 0;
        }
        for (int r = 0; r < oh; ++r) {
            const std::int64_t y = std::int64_t(top) + r;
            if (y < 0 || y >= bh)
                continue;
            icColorConvert::RowToBGR(overlay, r, line.data());
            BlendRun(*this, int(y), int(left + first), line.data() + first * 3, int(last - first),
                     blender, whiteIndex);
        }
    } else {
        // Tiles; with wmWrap each band of overlay-high rows goes on where the previous band's
        // rows ended, as if the base rows were laid end to end.
        int cachedRow = -1;
        for (int y = 0; y < bh; ++y) {
            const int r = y % oh;
            if (r != cachedRow) {
                icColorConvert::RowToBGR(overlay, r, line.data());
                cachedRow = r;
            }
            const std::int64_t band = y / oh;
            int shift = style == wmWrap ? int(band * bw % ow) : 0;
            for (int x = 0; x < bw;) {
                const int count = std::min(ow - shift, bw - x);
                BlendRun(*this, y, x, line.data() + std::size_t(shift) * 3, count, blender,
                         whiteIndex);
                x += count;
                shift = 0;
            }
        }
    }
    SetColorFormat(format);
    return 0;
}

}  // namespace pixmoor::imagebox
