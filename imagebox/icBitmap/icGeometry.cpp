// Geometry of the engine image: mirroring, rotation by right angles (index remaps) and by any
// angle, resizing by stretching or by filter resampling, and cropping.

#include "imagebox/icBitmap/TNearestColorMap.h"
#include "imagebox/icBitmap/TicBitmap.h"
#include "imagebox/icBitmap/icColorConvert.h"
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/icBitmap/icFitSize.h"
#include "imagebox/icBitmap/icResample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace pixmoor::imagebox {

namespace {

bool IsPackedDepth(int bpp) {
    return bpp == 1 || bpp == 4;
}

// Bytes per pixel of the byte-addressed depths (8, 16, 24, 32); 0 for packed or no pixels.
int BytesPerPixel(int bpp) {
    return bpp >= 8 ? bpp / 8 : 0;
}

// The pixels of a 1- or 4-bit bitmap as one index byte per pixel, or of any other depth as its
// plain bytes: every algorithm below then works on whole bytes.
struct BytePlane {
    int width = 0, height = 0, bytesPerPixel = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t* row(int y) {
        return bytes.data() + std::size_t(y) * std::size_t(width) * std::size_t(bytesPerPixel);
    }
};

BytePlane UnpackIndices(const TBitmap& source) {
    BytePlane plane{source.Width(), source.Height(), 1, {}};
    plane.bytes.resize(std::size_t(plane.width) * std::size_t(plane.height));
    for (int y = 0; y < plane.height; ++y)
        icColorConvert::RowIndices(source, y, plane.row(y));
    return plane;
}

void PackIndices(BytePlane& plane, TBitmap& target) {
    for (int y = 0; y < plane.height; ++y)
        icColorConvert::PackRow(plane.row(y), plane.width, target.BitsPerPixel(),
                                target.ScanLine(y));
}

// Copies the pixels of `source` into `target` turned by a quarter: counter-clockwise
// new (x, y) = old (width - 1 - y, x), clockwise new (x, y) = old (y, height - 1 - x).
// The source row of every destination column is looked up once; tiles keep the reads local.
void RotateQuarterBytes(const TBitmap& source, TBitmap& target, bool counterClockwise,
                        int bytesPerPixel, const std::uint8_t* srcBits, std::size_t srcStride,
                        std::uint8_t* dstBits, std::size_t dstStride) {
    const int w = source.Width(), h = source.Height();
    const int nw = target.Width(), nh = target.Height();
    std::vector<const std::uint8_t*> rowOfColumn(static_cast<std::size_t>(nw));
    for (int x = 0; x < nw; ++x)
        rowOfColumn[std::size_t(x)] =
            srcBits + std::size_t(counterClockwise ? x : h - 1 - x) * srcStride;
    constexpr int kTile = 64;
    const std::size_t bpp = std::size_t(bytesPerPixel);
    for (int y0 = 0; y0 < nh; y0 += kTile) {
        const int y1 = std::min(nh, y0 + kTile);
        for (int x0 = 0; x0 < nw; x0 += kTile) {
            const int x1 = std::min(nw, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const std::size_t sx = std::size_t(counterClockwise ? w - 1 - y : y) * bpp;
                std::uint8_t* d = dstBits + std::size_t(y) * dstStride + std::size_t(x0) * bpp;
                for (int x = x0; x < x1; ++x, d += bpp) {
                    const std::uint8_t* s = rowOfColumn[std::size_t(x)] + sx;
                    if (bpp == 3) {
                        d[0] = s[0];
                        d[1] = s[1];
                        d[2] = s[2];
                    } else {
                        std::memcpy(d, s, bpp);
                    }
                }
            }
        }
    }
}

void RotateQuarterPixels(const TBitmap& source, TBitmap& target, bool counterClockwise) {
    const int bpp = source.BitsPerPixel();
    if (IsPackedDepth(bpp)) {
        BytePlane from = UnpackIndices(source);
        BytePlane to{target.Width(), target.Height(), 1, {}};
        to.bytes.resize(std::size_t(to.width) * std::size_t(to.height));
        RotateQuarterBytes(source, target, counterClockwise, 1, from.bytes.data(),
                           std::size_t(from.width), to.bytes.data(), std::size_t(to.width));
        PackIndices(to, target);
        return;
    }
    RotateQuarterBytes(source, target, counterClockwise, BytesPerPixel(bpp), source.Bits(),
                       source.BytesPerLine(), target.Bits(), target.BytesPerLine());
}

// The pixel bytes (or palette index) that stand for `color` in an image of this depth and
// palette: the first palette entry of that colour, else entry 0, for palette images.
std::vector<std::uint8_t> BackgroundBytes(const TBitmap& image, TColor color, bool nearest) {
    const int bpp = image.BitsPerPixel();
    const std::uint8_t r = ColorRed(color), g = ColorGreen(color), b = ColorBlue(color);
    if (bpp == 1 || bpp == 4 || bpp == 8) {
        if (nearest)
            return {std::uint8_t(TNearestColorMap(image.Palette()).Nearest(r, g, b))};
        const TPalette& palette = image.Palette();
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (palette[i].Red == r && palette[i].Green == g && palette[i].Blue == b)
                return {std::uint8_t(i)};
        return {0};
    }
    if (bpp == 16) {
        const unsigned v = (unsigned(r >> 3) << 10) | (unsigned(g >> 3) << 5) | unsigned(b >> 3);
        return {std::uint8_t(v), std::uint8_t(v >> 8)};
    }
    if (bpp == 24)
        return {b, g, r};
    if (bpp == 32)
        return {b, g, r, 0};
    return {};
}

// The picture of `image` as a plane of whole bytes (indices for 1 and 4 bits, else a copy).
BytePlane ToPlane(const TBitmap& image) {
    if (IsPackedDepth(image.BitsPerPixel()))
        return UnpackIndices(image);
    BytePlane plane{image.Width(), image.Height(), BytesPerPixel(image.BitsPerPixel()), {}};
    const std::size_t rowBytes = std::size_t(plane.width) * std::size_t(plane.bytesPerPixel);
    plane.bytes.resize(rowBytes * std::size_t(plane.height));
    for (int y = 0; y < plane.height; ++y)
        std::memcpy(plane.row(y), image.ScanLine(y), rowBytes);
    return plane;
}

void FromPlane(BytePlane& plane, TBitmap& image) {
    if (IsPackedDepth(image.BitsPerPixel())) {
        PackIndices(plane, image);
        return;
    }
    const std::size_t rowBytes = std::size_t(plane.width) * std::size_t(plane.bytesPerPixel);
    for (int y = 0; y < plane.height; ++y)
        std::memcpy(image.ScanLine(y), plane.row(y), rowBytes);
}

// A new pixel area of the given size with this image's depth, palette and resolution.
TBitmap SameKind(const TBitmap& image, int width, int height) {
    TBitmap result;
    if (image.BitsPerPixel() == 0)
        return result;  // no pixels to take a depth from
    result.SetSize(width, height, image.BitsPerPixel());
    result.SetPalette(image.Palette());
    result.SetXPelsPerMeter(image.XPelsPerMeter());
    result.SetYPelsPerMeter(image.YPelsPerMeter());
    return result;
}

// Round to nearest with ties to even, in single precision.
int RoundEvenF(float v) {
    return int(std::nearbyint(v));
}

// Rows of whole-byte pixels (a plane or a bitmap of 8 bits and more).
struct ByteRows {
    std::uint8_t* data;
    std::size_t stride;
    int width, height, bytesPerPixel;
    std::uint8_t* row(int y) const { return data + std::size_t(y) * stride; }
};

ByteRows RowsOf(BytePlane& plane) {
    return {plane.bytes.data(), std::size_t(plane.width) * std::size_t(plane.bytesPerPixel),
            plane.width, plane.height, plane.bytesPerPixel};
}

ByteRows RowsOf(TBitmap& image) {
    return {image.Bits(), image.BytesPerLine(), image.Width(), image.Height(),
            BytesPerPixel(image.BitsPerPixel())};
}

// A view for reading only.
ByteRows RowsOf(const TBitmap& image) {
    return RowsOf(const_cast<TBitmap&>(image));
}

// Nearest-pixel rotation of whole-byte pixels.
void RotateNearest(const ByteRows& from, const ByteRows& to, float s, float c,
                   const std::vector<std::uint8_t>& background) {
    const float cx = (from.width - 1) / 2.0f, cy = (from.height - 1) / 2.0f;
    const float ncx = (to.width - 1) / 2.0f, ncy = (to.height - 1) / 2.0f;
    const std::size_t bpp = std::size_t(from.bytesPerPixel);
    for (int k = 0; k < to.height; ++k) {
        std::uint8_t* d = to.row(k);
        const float dy = float(k) - ncy;
        for (int i = 0; i < to.width; ++i, d += bpp) {
            const float dx = float(i) - ncx;
            const int x = RoundEvenF(dx * c - dy * s + cx);
            const int y = RoundEvenF(dx * s + dy * c + cy);
            if (x >= 0 && x < from.width && y >= 0 && y < from.height)
                std::memcpy(d, from.row(y) + std::size_t(x) * bpp, bpp);
            else
                std::memcpy(d, background.data(), bpp);
        }
    }
}

// Bilinear rotation of 24-bit pixels; samples outside the old image take the background.
void RotateBilinear(const TBitmap& from, TBitmap& to, float s, float c, TColor background) {
    const float cx = (from.Width() - 1) / 2.0f, cy = (from.Height() - 1) / 2.0f;
    const float ncx = (to.Width() - 1) / 2.0f, ncy = (to.Height() - 1) / 2.0f;
    const float bg[3] = {float(ColorBlue(background)), float(ColorGreen(background)),
                         float(ColorRed(background))};
    const int w = from.Width(), h = from.Height();
    const std::uint8_t* bits = from.Bits();
    const std::size_t stride = from.BytesPerLine();
    for (int k = 0; k < to.Height(); ++k) {
        std::uint8_t* d = to.ScanLine(k);
        const float dy = float(k) - ncy;
        for (int i = 0; i < to.Width(); ++i, d += 3) {
            const float dx = float(i) - ncx;
            const float X = dx * c - dy * s + cx;
            const float Y = dx * s + dy * c + cy;
            // floor, not truncation: between -1 and 0 the pixel blends the background with
            // column (row) 0 instead of reaching across to column 1.
            int x0 = int(X), y0 = int(Y);
            x0 -= float(x0) > X;
            y0 -= float(y0) > Y;
            const float fx = X - float(x0), fy = Y - float(y0);
            float sum[3];
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
                // All four samples inside: the common case, without bounds checks.
                const std::uint8_t* p0 = bits + std::size_t(y0) * stride + std::size_t(x0) * 3;
                const std::uint8_t* p1 = p0 + stride;
                const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy);
                const float w10 = (1 - fx) * fy, w11 = fx * fy;
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] = w00 * p0[ch] + w01 * p0[ch + 3] + w10 * p1[ch] + w11 * p1[ch + 3];
            } else {
                // Samples outside the old image count with the background colour; their
                // weights are added up first so that a pixel wholly outside is exactly the
                // background.
                const float wx[2] = {1.0f - fx, fx}, wy[2] = {1.0f - fy, fy};
                float outside = 0;
                sum[0] = sum[1] = sum[2] = 0;
                for (int j = 0; j < 2; ++j) {
                    const int yy = y0 + j;
                    for (int m = 0; m < 2; ++m) {
                        const int xx = x0 + m;
                        const float weight = wx[m] * wy[j];
                        if (xx >= 0 && xx < w && yy >= 0 && yy < h) {
                            const std::uint8_t* p =
                                bits + std::size_t(yy) * stride + std::size_t(xx) * 3;
                            for (int ch = 0; ch < 3; ++ch)
                                sum[ch] += weight * p[ch];
                        } else {
                            outside += weight;
                        }
                    }
                }
                for (int ch = 0; ch < 3; ++ch)
                    sum[ch] += outside * bg[ch];
            }
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = std::uint8_t(int(std::min(sum[ch], 255.0f) + 0.5f));
        }
    }
}

// A plain (nearest) stretch of any depth: output pixel centres sample the source.
void StretchNearest(const TBitmap& source, TBitmap& target) {
    BytePlane from = ToPlane(source);
    BytePlane to{target.Width(), target.Height(), from.bytesPerPixel, {}};
    to.bytes.resize(std::size_t(to.width) * std::size_t(to.height) * std::size_t(to.bytesPerPixel));
    std::vector<std::size_t> column(std::size_t(to.width));
    for (int x = 0; x < to.width; ++x)
        column[std::size_t(x)] =
            std::size_t((2 * std::int64_t(x) + 1) * from.width / (2 * std::int64_t(to.width))) *
            std::size_t(from.bytesPerPixel);
    const std::size_t bpp = std::size_t(from.bytesPerPixel);
    for (int y = 0; y < to.height; ++y) {
        const std::uint8_t* s =
            from.row(int((2 * std::int64_t(y) + 1) * from.height / (2 * std::int64_t(to.height))));
        std::uint8_t* d = to.row(y);
        for (int x = 0; x < to.width; ++x, d += bpp)
            std::memcpy(d, s + column[std::size_t(x)], bpp);
    }
    FromPlane(to, target);
}

icResample::Pixels24 View24(TBitmap& image) {
    return {image.Bits(), std::ptrdiff_t(image.BytesPerLine()), image.Width(), image.Height()};
}

icResample::Pixels24 View24(const TBitmap& image) {
    return {const_cast<std::uint8_t*>(image.Bits()), std::ptrdiff_t(image.BytesPerLine()),
            image.Width(), image.Height()};
}

// A 24-bit copy of any picture (through the palette for palette images).
TBitmap Widened(const TBitmap& image) {
    TBitmap wide;
    wide.SetSize(image.Width(), image.Height(), 24);
    for (int y = 0; y < image.Height(); ++y)
        icColorConvert::RowToBGR(image, y, wide.ScanLine(y));
    return wide;
}

// Filter mode of the resize: a new 24-bit picture resampled with the engine's reduction rule.
TBitmap FilteredPixels(const TBitmap& source, int width, int height, int filterType,
                       bool preShrink) {
    TBitmap wide;
    const TBitmap* from = &source;
    if (source.BitsPerPixel() != 24) {
        wide = Widened(source);
        from = &wide;
    }
    TBitmap result;
    result.SetSize(width, height, 24);
    try {
        icResample::ResampleReducing(View24(*from), View24(result), filterType, preShrink);
    } catch (const std::invalid_argument& e) {
        throw EImageBoxError(QString::fromLatin1(e.what()));
    }
    result.SetXPelsPerMeter(source.XPelsPerMeter());
    result.SetYPelsPerMeter(source.YPelsPerMeter());
    return result;
}

// Stretch mode of the resize: the same depth and palette at the new size; 24-bit pictures are
// scaled smoothly, palette pictures by nearest pixel so that indices stay valid.
TBitmap StretchedPixels(const TBitmap& source, int width, int height) {
    TBitmap area = SameKind(source, width, height);
    if (source.Empty() || area.Empty())
        return area;
    if (StretchFilters(source.BitsPerPixel()))
        icResample::Resample24(View24(source), View24(area),
                               icResample::ResampleFilters[icResample::kFilterTriangle]);
    else
        StretchNearest(source, area);
    return area;
}

// The pixels of a rotation by any angle (all arithmetic in single precision): the new size
// holds the turned picture, uncovered corners take the background.
TBitmap RotatedPixels(const TBitmap& image, TColor background, bool resample, float angle) {
    const float t = angle * std::numbers::pi_v<float> / 180.0f;
    const float s = std::sin(t), c = std::cos(t);
    const float w = float(image.Width()), h = float(image.Height());
    const int nw = RoundEvenF(std::fabs(w * c) + std::fabs(h * s));
    const int nh = RoundEvenF(std::fabs(w * s) + std::fabs(h * c));
    TBitmap area = SameKind(image, nw, nh);
    const int bpp = image.BitsPerPixel();
    if (bpp == 0 || area.Empty() || image.Empty())
        return area;
    if (bpp == 24 && resample) {
        RotateBilinear(image, area, s, c, background);
        return area;
    }
    // Palette images look for the background among their entries (a system colour, with the
    // high bit set, is never there and takes entry 0).
    const bool systemColor = (background & 0x80000000u) != 0;
    std::vector<std::uint8_t> bg = BackgroundBytes(image, background & 0xFFFFFFu, false);
    if (systemColor && bpp <= 8)
        bg = {0};
    if (!IsPackedDepth(bpp)) {
        RotateNearest(RowsOf(image), RowsOf(area), s, c, bg);
        return area;
    }
    BytePlane from = ToPlane(image);
    BytePlane to{nw, nh, 1, {}};
    to.bytes.resize(std::size_t(nw) * std::size_t(nh));
    RotateNearest(RowsOf(from), RowsOf(to), s, c, bg);
    FromPlane(to, area);
    return area;
}

int CheckedSide(std::int64_t side) {
    if (side > INT_MAX)
        TBitmap::CheckSize(side, 1, 24);  // throws the engine's size error
    return int(side);
}

}  // namespace

int TicBitmap::Flip(int mode) {
    ClearSelection();
    const int bpp = BitsPerPixel();
    if ((mode != 0 && mode != 1) || !(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24))
        return 0;
    const int w = Width(), h = Height();
    if (mode == 1) {
        std::vector<std::uint8_t> tmp(BytesPerLine());
        for (int y = 0; y < h / 2; ++y) {
            std::memcpy(tmp.data(), ScanLine(y), tmp.size());
            std::memcpy(ScanLine(y), ScanLine(h - 1 - y), tmp.size());
            std::memcpy(ScanLine(h - 1 - y), tmp.data(), tmp.size());
        }
        return 0;
    }
    std::vector<std::uint8_t> indices(IsPackedDepth(bpp) ? std::size_t(w) : 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = ScanLine(y);
        if (bpp == 24) {
            for (int a = 0, b = w - 1; a < b; ++a, --b)
                std::swap_ranges(p + a * 3, p + a * 3 + 3, p + b * 3);
        } else if (bpp == 8) {
            std::reverse(p, p + w);
        } else {
            icColorConvert::RowIndices(*this, y, indices.data());
            std::reverse(indices.begin(), indices.end());
            icColorConvert::PackRow(indices.data(), w, bpp, p);
        }
    }
    return 0;
}

void TicBitmap::RotateQuarter(bool counterClockwise, TColor background) {
    TBitmap turned;
    turned.SetSize(Height(), Width(), BitsPerPixel());
    turned.SetPalette(Palette());
    turned.SetXPelsPerMeter(YPelsPerMeter());
    turned.SetYPelsPerMeter(XPelsPerMeter());
    RotateQuarterPixels(*this, turned, counterClockwise);
    TBitmap::Swap(turned);
    // The image takes over a new engine image carrying the background colour and no JPEG
    // quality figures; its colour format is detected afresh.
    SetBGColor(background);
    SetJPEGApproxQuality(0);
    SetJPEGApproxQualityError(0);
    DetectColorFormat();
}

void TicBitmap::Rotate(bool resample, TColor background, float angle) {
    float a = angle;
    if (a >= 360.0f)
        a = a - std::trunc(a / 360.0f) * 360.0f;
    if (a < 0.0f)
        a = a + (std::trunc(std::fabs(a) / 360.0f) + 1.0f) * 360.0f;
    if (a == 0.0f || a == 360.0f)
        return;
    if (BitsPerPixel() == 0) {
        // No pixels to turn.
    } else if (a == 90.0f || a == 270.0f) {
        RotateQuarter(a == 90.0f, background);
    } else if (a == 180.0f) {
        Flip(0);
        Flip(1);
    } else {
        // The image keeps every property; only its pixels turn.
        TBitmap area = RotatedPixels(*this, background, resample, a);
        TBitmap::Swap(area);
    }
    ClearSelection();
    // The Exif list describes the turned picture: its size, and an orientation of its own.
    SetExifSize();
    exif_.PictureTurned();
}

void TicBitmap::RotateFree(TicBitmap& result, TColor background, bool resample, float angle) const {
    result.Assign(*this);
    TBitmap area = RotatedPixels(*this, background, resample, angle);
    result.TBitmap::Swap(area);
}

void TicBitmap::StretchInto(int width, int height, TicBitmap& result, const TicBitmap& source,
                            bool resample, int filterIndex) {
    if (!resample) {
        // Stretch mode: a copy of the image with every property, at the new size.
        result.Assign(source);
        TBitmap area = StretchedPixels(source, width, height);
        result.TBitmap::Swap(area);
        return;
    }
    // Filter mode: a new engine image that carries the resolution and the photograph's
    // metadata.
    TBitmap area = FilteredPixels(source, width, height, filterIndex, true);
    TicBitmap fresh;
    fresh.TBitmap::Swap(area);
    fresh.DetectColorFormat();
    fresh.SetUseLZW(result.UseLZW());
    fresh.TakeResizedMetadata(source);
    result = std::move(fresh);
}

std::optional<std::pair<int, int>> TicBitmap::ResizeTarget(int newWidth, int newHeight) const {
    if (newWidth == 0 && newHeight == 0)
        return std::nullopt;
    const std::int64_t w = Width(), h = Height();
    std::int64_t nw = newWidth, nh = newHeight;
    if (nw == 0 || nh == 0) {
        if ((nw == 0 && h == 0) || (nh == 0 && w == 0))
            throw EImageBoxError(QStringLiteral("Division by zero"));
        // The proportional side is at least one pixel, so a thin image never becomes empty.
        if (nw == 0)
            nw = std::max<std::int64_t>(1, nh * w / h);
        if (nh == 0)
            nh = std::max<std::int64_t>(1, nw * h / w);
    }
    return std::pair{CheckedSide(nw), CheckedSide(nh)};
}

void TicBitmap::ResizeImage(int newWidth, int newHeight, bool resample, int filterType) {
    ClearSelection();
    const auto target = ResizeTarget(newWidth, newHeight);
    if (!target)
        return;
    const auto [tw, th] = *target;
    // Small results of large images are always filtered.
    if (!(resample || ForcesFilter(Width(), Height(), th))) {
        Stretch(tw, th);
        return;
    }
    // The image becomes the new one: every property back to its default but the resolution,
    // the photograph's metadata and what the file's JPEG coding was (and the stored selection
    // rectangle, which is not part of a copy).
    TicBitmap fresh;
    // Only a resize that asks for resampling takes the block pre-shrink; the forced filtering of
    // small results keeps its exact output.
    TBitmap area = FilteredPixels(*this, tw, th, filterType, resample);
    fresh.TBitmap::Swap(area);
    fresh.DetectColorFormat();
    fresh.SetUseLZW(UseLZW());
    fresh.SetSelBounds(SelX1(), SelX2(), SelY1(), SelY2());
    fresh.TakeResizedMetadata(*this);
    *this = std::move(fresh);
}

void TicBitmap::StretchImage(int newWidth, int newHeight) {
    ClearSelection();
    if (const auto target = ResizeTarget(newWidth, newHeight))
        Stretch(target->first, target->second);
}

void TicBitmap::Stretch(int width, int height) {
    TBitmap area = StretchedPixels(*this, width, height);
    TBitmap::Swap(area);
    SetExifSize();
}

void TicBitmap::SetExifSize() {
    TExif& exif = Exif();
    if (exif.IsEmpty())
        return;
    if (exif.IndexOfName(QStringLiteral("PixelXDimension")) >= 0)
        exif.SetValueInPlace(QStringLiteral("PixelXDimension"), QString::number(Width()));
    if (exif.IndexOfName(QStringLiteral("PixelYDimension")) >= 0)
        exif.SetValueInPlace(QStringLiteral("PixelYDimension"), QString::number(Height()));
}

void TicBitmap::TakeResizedMetadata(const TicBitmap& source) {
    TakeMetadata(source);
    SetProgressiveJPEG(source.ProgressiveJPEG());
    SetJPEGApproxQuality(source.JPEGApproxQuality());
    SetJPEGApproxQualityError(source.JPEGApproxQualityError());
    SetExifSize();
}

void TicBitmap::Crop(int x1, int y1, int x2, int y2) {
    ClearSelection();
    if (!(x1 < x2 && y1 < y2 && x1 < Width() && y1 < Height()))
        return;
    const int nw = CheckedSide(std::int64_t(x2) - x1 + 1);
    const int nh = CheckedSide(std::int64_t(y2) - y1 + 1);
    TBitmap area = SameKind(*this, nw, nh);
    if (area.Empty()) {
        TBitmap::Swap(area);
        return;
    }
    const std::vector<std::uint8_t> background =
        BackgroundBytes(*this, BGColor() & 0xFFFFFFu, true);
    // The part of the rectangle that lies on the old image.
    const int sx0 = std::max(x1, 0), sy0 = std::max(y1, 0);
    const int sx1 = std::min(x2, Width() - 1), sy1 = std::min(y2, Height() - 1);
    const bool packed = IsPackedDepth(BitsPerPixel());
    // Packed pixels go through one index byte each; whole-byte pixels are copied row by row.
    const std::size_t bpp = packed ? 1 : std::size_t(BytesPerPixel(BitsPerPixel()));
    std::vector<std::uint8_t> source(packed ? std::size_t(Width()) : 0);
    std::vector<std::uint8_t> line(std::size_t(nw) * bpp);
    std::vector<std::uint8_t> blank(line.size());
    for (std::size_t i = 0; i + bpp <= blank.size(); i += bpp)
        std::memcpy(blank.data() + i, background.data(), bpp);
    for (int y = 0; y < nh; ++y) {
        const int sy = y1 + y;
        const bool onImage = sy >= sy0 && sy <= sy1 && sx0 <= sx1;
        std::uint8_t* out = packed ? line.data() : area.ScanLine(y);
        std::memcpy(out, blank.data(), blank.size());
        if (onImage) {
            const std::uint8_t* in = ScanLine(sy);
            if (packed) {
                icColorConvert::RowIndices(*this, sy, source.data());
                in = source.data();
            }
            std::memcpy(out + std::size_t(sx0 - x1) * bpp, in + std::size_t(sx0) * bpp,
                        std::size_t(sx1 - sx0 + 1) * bpp);
        }
        if (packed)
            icColorConvert::PackRow(line.data(), nw, BitsPerPixel(), area.ScanLine(y));
    }
    TBitmap::Swap(area);
}

}  // namespace pixmoor::imagebox
