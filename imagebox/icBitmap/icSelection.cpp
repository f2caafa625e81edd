// Selection masks of the engine image, red-eye reduction, the blank-page test, the colour
// count, and the circle and arc through three points.

#include "imagebox/icBitmap/icSelection.h"

#include "imagebox/icBitmap/TNearestColorMap.h"
#include "imagebox/icBitmap/icColorConvert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace pixmoor::imagebox {

namespace {

// Steps 1 to 3 of both mask shapes: refuse reversed corners, drop the old mask, clamp.
bool PrepareMask(TicBitmap& image, int& x1, int& y1, int& x2, int& y2) {
    // Tested before anything is changed, so a refused call leaves the existing selection in place.
    if (x2 < x1 || y2 < y1)
        return false;
    image.ClearSelection();
    // The corners are references, so the callers go on with the clamped values and store those as
    // bounds. A rectangle wholly outside the image comes out reversed here, and no pixel gets
    // marked.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image.Width() - 1);
    y2 = std::min(y2, image.Height() - 1);
    // One byte per pixel, rows following each other without padding; 0 means not selected.
    image.SelMask().assign(std::size_t(image.Width()) * std::size_t(image.Height()), 0);
    return true;
}

// Marks columns left..right of row y, kept inside the image.
void MarkRow(TicBitmap& image, int y, int left, int right) {
    if (y < 0 || y >= image.Height())
        return;
    left = std::max(left, 0);
    right = std::min(right, image.Width() - 1);
    if (left > right)
        return;
    std::uint8_t* row = image.SelMask().data() + std::size_t(y) * std::size_t(image.Width());
    std::memset(row + left, 1, std::size_t(right - left + 1));
}

}  // namespace

// The kind is set after the mask is filled, because PrepareMask resets it through ClearSelection.
// That also turns the use of the selection off, so the caller has to switch it on again with
// SetUseSelection.
void TicBitmap::SelectRectangle(int x1, int y1, int x2, int y2) {
    if (!PrepareMask(*this, x1, y1, x2, y2))
        return;
    for (int y = y1; y <= y2; ++y)
        MarkRow(*this, y, x1, x2);
    SetSelKind(1);
    // The bounds go in as both x values, then both y values, unlike the parameters of this method.
    SetSelBounds(x1, x2, y1, y2);
}

// The ellipse is fitted to the clamped corners, so a rectangle reaching over the image edge gives
// a smaller whole ellipse, not a cut one.
void TicBitmap::SelectEllipse(int x1, int y1, int x2, int y2) {
    if (!PrepareMask(*this, x1, y1, x2, y2))
        return;
    const float cx = float(x1 + x2) / 2.0f;
    const float cy = float(y1 + y2) / 2.0f;
    for (int y = std::max(y1, 0); y <= y2; ++y) {
        // Centre and top coincide here, and the division below would be by zero.
        if (float(y1) == cy) {  // a one-row rectangle
            MarkRow(*this, y, x1, x2);
            continue;
        }
        // The share of the half height between this row and the centre; the cap keeps rounding
        // from pushing it out of the range of acos. For corners (10, 0) and (20, 10), row 2 gives
        // e = 0.6 and s = 0.8, so columns 11 to 19 are marked.
        const float e = std::min(1.0f, std::fabs(float(y) - cy) / (cy - float(y1)));
        const float s = std::sin(std::acos(e));
        const int left = int(std::trunc(cx - s * (cx - float(x1)) + 0.5f));
        const int right = int(std::trunc(cx + s * (cx - float(x1)) + 0.5f));
        MarkRow(*this, y, left, right);
    }
    SetSelKind(2);
    SetSelBounds(x1, x2, y1, y2);
}

// Asking for the selection while there is none leaves the flag off.
void TicBitmap::SetUseSelection(bool value) {
    SetUseSelectionFlag(value && SelKind() != 0);
}

// Swapping with an empty vector gives the memory of the mask back, which clear() would not do.
void TicBitmap::ClearSelection() {
    // The stored rectangle stays: CropToSelection after a cancel still crops to it.
    std::vector<std::uint8_t>().swap(SelMask());
    SetSelKind(0);
    SetUseSelectionFlag(false);
}

void TicBitmap::CropToSelection() {
    // Only an ellipse has unselected pixels inside its rectangle that need painting over. The size
    // test skips a mask that no longer matches the image.
    if (SelKind() == 2 && SelMask().size() == std::size_t(Width()) * std::size_t(Height())) {
        const TColor bg = BGColor() & 0xFFFFFFu;
        const int bpp = BitsPerPixel();
        // Palette images cannot take the background colour itself, so the nearest entry is looked
        // up once for all pixels.
        int index = 0;
        if (bpp == 1 || bpp == 4 || bpp == 8)
            index =
                TNearestColorMap(Palette()).Nearest(ColorRed(bg), ColorGreen(bg), ColorBlue(bg));
        const int x1 = std::max(SelX1(), 0), x2 = std::min(SelX2(), Width() - 1);
        const int y1 = std::max(SelY1(), 0), y2 = std::min(SelY2(), Height() - 1);
        for (int y = y1; y <= y2; ++y) {
            const std::uint8_t* sel = SelMask().data() + std::size_t(y) * std::size_t(Width());
            for (int x = x1; x <= x2; ++x) {
                if (sel[x] != 0)
                    continue;
                if (bpp == 24 || bpp == 32)
                    SetPixelColor(x, y, bg);
                else if (bpp == 1 || bpp == 4 || bpp == 8)
                    SetPixelIndex(x, y, index);
            }
        }
    }
    Crop(SelX1(), SelY1(), SelX2(), SelY2());
}

// Returns 0 on success, 1 for a pixel depth it does not read (32 bits included) and 2 for a
// position outside the image. The depth is tested first, and the three outputs are untouched
// unless 0 is returned.
int TicBitmap::GetPixelRGB(int x, int y, std::uint8_t& red, std::uint8_t& green,
                           std::uint8_t& blue) const {
    const int bpp = BitsPerPixel();
    if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24))
        return 1;
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 2;
    const TColor c = PixelColor(x, y);
    red = ColorRed(c);
    green = ColorGreen(c);
    blue = ColorBlue(c);
    return 0;
}

void TicBitmap::ReduceRedEye() {
    if (ColorFormat() != cf24bit || BitsPerPixel() != 24)
        return;
    // Without an active selection the whole picture is treated.
    const bool masked = UseSelection() && !SelMask().empty();
    const std::size_t w = std::size_t(Width());
    for (int y = 0; y < Height(); ++y) {
        std::uint8_t* p = ScanLine(y);
        const std::uint8_t* sel = masked ? SelMask().data() + std::size_t(y) * w : nullptr;
        for (std::size_t x = 0; x < w; ++x, p += 3) {
            if (sel && sel[x] != 1)
                continue;
            // Pixels are stored blue, green, red. Red must exceed both others by more than 30: red
            // 200, green 60 and blue 80 turn into red 70.
            const int b = p[0], g = p[1], r = p[2];
            // Green and blue keep their values; only the red is pulled down to their mean.
            if (r > g + 30 && r > b + 30)
                p[2] = std::uint8_t((g + b) / 2);
        }
    }
}

// The tolerance is in millionths of a fully black picture. Both branches add up what is not white
// and stop at the first row where the sum passes the limit, so a printed page is usually rejected
// early.
bool TicBitmap::IsBlank(int tolerance) const {
    const int bpp = BitsPerPixel();
    const std::int64_t pixels = std::int64_t(Width()) * Height();
    if (bpp == 1) {
        const TPalette& pal = Palette();
        auto isWhite = [](const TPaletteEntry& e) { return e.Red + e.Green + e.Blue == 765; };
        int white;
        if (isWhite(pal[0]))
            white = 0;
        else if (isWhite(pal[1]))
            white = 1;
        else
            return false;
        // One million pixels with a tolerance of 500 allow 500 non-white pixels.
        const std::int64_t limit = pixels * tolerance / 1000000;
        const int fullBytes = Width() / 8;
        const int rest = Width() % 8;
        std::int64_t count = 0;
        for (int y = 0; y < Height(); ++y) {
            const std::uint8_t* row = ScanLine(y);
            for (int i = 0; i < fullBytes; ++i) {
                // Counts eight pixels at once. The set bits are the pixels of index 1, so they are
                // the non-white ones just when white is index 0.
                const int ones = std::popcount(unsigned(row[i]));
                count += white == 1 ? 8 - ones : ones;
            }
            if (rest) {
                // The leftmost pixel sits in the highest bit. For a width of 10 the shift by 6
                // keeps the two real pixels and drops the padding bits, whose content must not
                // count.
                const unsigned bits = unsigned(row[fullBytes]) >> (8 - rest);
                const int ones = std::popcount(bits);
                count += white == 1 ? rest - ones : ones;
            }
            if (count > limit)
                return false;
        }
        return true;
    }
    if (!(bpp == 4 || bpp == 8 || bpp == 24))
        return false;
    // The same scale in units of darkness, 765 for a black pixel: one million pixels at tolerance
    // 500 allow 382500, as much as 500 black ones. The product is formed in 64 bits because the
    // first factor already is.
    const std::int64_t limit = pixels * 3 * 255 * tolerance / 1000000;
    std::vector<std::uint8_t> indices(bpp == 24 ? 0 : std::size_t(Width()));
    // Distance from white per palette index, 0 for white and 765 for black. Indices beyond the
    // palette stay at 0 and so count as white.
    std::int64_t darkness[256] = {};
    if (bpp != 24)
        for (std::size_t i = 0; i < Palette().size(); ++i) {
            const TPaletteEntry& e = Palette()[i];
            darkness[i] = 765 - (e.Red + e.Green + e.Blue);
        }
    std::int64_t sum = 0;
    for (int y = 0; y < Height(); ++y) {
        if (bpp == 24) {
            const std::uint8_t* row = ScanLine(y);
            std::int64_t rowSum = 0;
            for (std::size_t i = 0; i < std::size_t(Width()) * 3; ++i)
                rowSum += 255 - row[i];
            sum += rowSum;
        } else {
            icColorConvert::RowIndices(*this, y, indices.data());
            for (std::uint8_t index : indices)
                sum += darkness[index];
        }
        if (sum > limit)
            return false;
    }
    return true;
}

std::int64_t TicBitmap::ColorCount(TColor color) const {
    const std::uint8_t r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
    const int bpp = BitsPerPixel();
    std::int64_t count = 0;
    if (bpp == 24) {
        for (int y = 0; y < Height(); ++y) {
            const std::uint8_t* p = ScanLine(y);
            for (int x = 0; x < Width(); ++x, p += 3)
                count += p[0] == b && p[1] == g && p[2] == r;
        }
        return count;
    }
    // Other depths, 32 bits among them, report 0.
    if (!(bpp == 1 || bpp == 4 || bpp == 8))
        return 0;
    // Pixels per index once, then every entry of that colour adds its pixels.
    std::int64_t histogram[256] = {};
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(Width()));
    for (int y = 0; y < Height(); ++y) {
        icColorConvert::RowIndices(*this, y, indices.data());
        for (std::uint8_t index : indices)
            ++histogram[index];
    }
    for (std::size_t i = 0; i < Palette().size(); ++i) {
        const TPaletteEntry& e = Palette()[i];
        if (e.Red == r && e.Green == g && e.Blue == b)
            count += histogram[i];
    }
    return count;
}

// The centre is where the perpendicular bisectors of two chords cross. For (0, 0), (10, 10) and
// (0, 10) these are y = -x + 10 and y = 5, which gives the centre (5, 5) and a radius of 7.07,
// stored as 7.
TCircle3 CircleFrom3Points(int x1, int y1, int x2, int y2, int x3, int y3) {
    // The line y = m * x + k.
    struct Line {
        double m, k;
    };
    const int px[3] = {x1, x2, x3}, py[3] = {y1, y2, y3};
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    Line bisectors[2];
    int found = 0;
    for (const auto& pair : pairs) {
        if (found == 2)
            break;
        const int a = pair[0], b = pair[1];
        // Two points at the same height have a vertical bisector, which has no such form. The
        // third pair stands in for it; if that is not enough, the three points lie on one level.
        if (py[a] == py[b])
            continue;
        const double m = double(px[a] - px[b]) / double(py[b] - py[a]);
        const double k = double(py[a] + py[b]) / 2.0 - m * double(px[a] + px[b]) / 2.0;
        bisectors[found++] = {m, k};
    }
    TCircle3 result;
    // Parallel bisectors mean that the points are on a line or that two of them coincide, so there
    // is no single circle.
    if (found < 2 || bisectors[0].m == bisectors[1].m)
        return result;
    const double x = (bisectors[1].k - bisectors[0].k) / (bisectors[0].m - bisectors[1].m);
    const double y = bisectors[0].k + bisectors[0].m * x;
    result.ok = true;
    result.cx = int(std::trunc(x + 0.5));
    result.cy = int(std::trunc(y + 0.5));
    // Measured from the unrounded centre, so the rounding of cx and cy does not add to the error
    // of the radius.
    result.r = int(std::trunc(std::sqrt((x1 - x) * (x1 - x) + (y1 - y) * (y1 - y)) + 0.5));
    // Which side of the chord P1-P3 the point P2 lies on.
    if (x3 == x1)
        result.direction = (y1 < y3) == (x1 < x2);
    else
        result.direction =
            (double(y2 - y1) >= double(x2 - x1) * double(y3 - y1) / double(x3 - x1)) != (x1 < x3);
    return result;
}

TArc3 ArcFrom3Points(int x1, int y1, int x2, int y2, int x3, int y3) {
    const TCircle3 c = CircleFrom3Points(x1, y1, x2, y2, x3, y3);
    TArc3 arc;
    if (!c.ok)
        return arc;
    arc.ok = true;
    arc.left = c.cx - c.r;
    arc.top = c.cy - c.r;
    // The box is 2 * r + 1 wide and high: centre 5 and radius 7 give -2 to 13.
    arc.right = c.cx + c.r + 1;
    arc.bottom = c.cy + c.r + 1;
    // The ends are swapped according to the side P2 lies on, so that going counter-clockwise on
    // the screen from start to end passes through P2, in whichever order the outer points were
    // given.
    if (c.direction) {
        arc.startX = x3;
        arc.startY = y3;
        arc.endX = x1;
        arc.endY = y1;
    } else {
        arc.startX = x1;
        arc.startY = y1;
        arc.endX = x3;
        arc.endY = y3;
    }
    return arc;
}

}  // namespace pixmoor::imagebox
