/*
 * Renders the visible part of a bitmap into a caller-sized buffer in two ways. ZoomNearest works
 * out one source column per buffer column and one source row per buffer row, then SampleRow copies
 * pixels through those index lists in the source's own depth. ZoomHalftone shrinks one-bit images
 * to grey: it cuts the source area into column and row spans with Spans, counts set pixels per
 * source column through the table from SpreadTable, and blends the two palette greys by that
 * count. Nothing is kept between calls except that table, which is built once.
 */
#include "imagebox/zmImage/zmImageZoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace pixmoor::imagebox::zmImageZoom {

namespace {

// Source index of each of `count` buffer positions starting at view position `start`.
std::vector<int> SourceIndices(int start, int count, double f, int limit) {
    // A negative count gives an empty list, and `limit` must be at least 1 for the clamp to have a
    // valid range. With f = 2 and start = 3 the first three entries are 1, 2, 2, from 3/2, 4/2 and
    // 5/2 truncated.
    std::vector<int> index(std::size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const double v = std::trunc(double(start + i) / f);
        // The clamp is applied while the value is still a double, so a quotient too large for an
        // int is cut to the last index before the conversion.
        index[std::size_t(i)] = int(std::clamp(v, 0.0, double(limit - 1)));
    }
    return index;
}

// One buffer row from one source row, by depth.
void SampleRow(const std::uint8_t* src, std::uint8_t* dst, const std::vector<int>& cols,
               int depth) {
    const std::size_t n = cols.size();
    switch (depth) {
        case 24:
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* p = src + std::size_t(cols[i]) * 3;
                dst[3 * i] = p[0];
                dst[3 * i + 1] = p[1];
                dst[3 * i + 2] = p[2];
            }
            break;
        case 32:
            for (std::size_t i = 0; i < n; ++i)
                std::memcpy(dst + 4 * i, src + std::size_t(cols[i]) * 4, 4);
            break;
        case 16:
            for (std::size_t i = 0; i < n; ++i)
                std::memcpy(dst + 2 * i, src + std::size_t(cols[i]) * 2, 2);
            break;
        case 8:
            for (std::size_t i = 0; i < n; ++i)
                dst[i] = src[cols[i]];
            break;
        case 4:
            // Nibbles are merged with OR below, so old buffer contents have to be cleared first;
            // (n + 1) / 2 covers the half-used byte of an odd width.
            std::memset(dst, 0, (n + 1) / 2);
            for (std::size_t i = 0; i < n; ++i) {
                const int c = cols[i];
                // Even columns sit in the high nibble and odd ones in the low: column 5 is the low
                // nibble of byte 2. The value is brought down to 0..15 and then placed by the
                // parity of the destination.
                const std::uint8_t v = (c & 1) ? (src[c >> 1] & 0x0F) : (src[c >> 1] >> 4);
                dst[i >> 1] |= (i & 1) ? v : std::uint8_t(v << 4);
            }
            break;
        case 1:
            // Only set pixels are written in the loop, so the clear pixels come from this memset.
            std::memset(dst, 0, (n + 7) / 8);
            for (std::size_t i = 0; i < n; ++i) {
                const int c = cols[i];
                // The leftmost pixel is the top bit: column 10 is tested in byte 1 with mask 0x80
                // >> 2 = 0x20.
                if (src[c >> 3] & (0x80 >> (c & 7)))
                    dst[i >> 3] |= std::uint8_t(0x80 >> (i & 7));
            }
            break;
        default:
            break;
    }
}

// The source span [from, to) under each of `count` buffer positions covering `length` source
// pixels from `start`; never empty.
std::vector<int> Spans(int start, int length, int count) {
    std::vector<int> edge(std::size_t(count) + 1);
    // Edge i is both the end of span i - 1 and the start of span i, which is why there are count +
    // 1 of them. The product is taken in 64 bits because i * length can exceed an int.
    for (int i = 0; i <= count; ++i)
        edge[std::size_t(i)] = start + int(std::int64_t(i) * length / count);
    // When there are more positions than source pixels, equal edges are pushed apart by one until
    // the end of the source is reached. Length 3 over 5 positions gives 0, 0, 1, 1, 2, 3 and then
    // 0, 1, 2, 3, 3, 3.
    for (int i = 0; i < count; ++i)
        edge[std::size_t(i) + 1] =
            std::max(edge[std::size_t(i) + 1], std::min(edge[std::size_t(i)] + 1, start + length));
    return edge;
}

// Byte value -> its eight pixels (most significant bit first) as 0 or 1 in the byte lanes of
// a 64-bit word, lane j holding pixel j.
const std::array<std::uint64_t, 256>& SpreadTable() {
    static const std::array<std::uint64_t, 256> table = [] {
        std::array<std::uint64_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            for (int j = 0; j < 8; ++j)
                if (b & (0x80 >> j))
                    t[std::size_t(b)] |= std::uint64_t(1) << (8 * j);
        return t;
    }();
    return table;
}

}  // namespace

void ZoomNearest(const TBitmap& source, int hpos, int vpos, double zoom, TBitmap& buffer) {
    if (source.Empty() || buffer.Empty())
        return;
    buffer.SetPalette(source.Palette());
    const double f = zoom / 100.0;
    const std::vector<int> cols = SourceIndices(hpos, buffer.Width(), f, source.Width());
    const std::vector<int> rows = SourceIndices(vpos, buffer.Height(), f, source.Height());
    // Bytes that hold pixels, with a partial last byte counted whole: 12 one-bit pixels take 2
    // bytes.
    const std::size_t rowBytes =
        (std::size_t(buffer.Width()) * std::size_t(buffer.BitsPerPixel()) + 7) / 8;
    for (int r = 0; r < buffer.Height(); ++r) {
        // Zoomed in, neighbouring buffer rows often come from the same source row.
        if (r > 0 && rows[std::size_t(r)] == rows[std::size_t(r - 1)])
            std::memcpy(buffer.ScanLine(r), buffer.ScanLine(r - 1), rowBytes);
        else
            SampleRow(source.ScanLine(rows[std::size_t(r)]), buffer.ScanLine(r), cols,
                      source.BitsPerPixel());
    }
}

void ZoomHalftone(const TBitmap& source, const QRect& sourceRect, TBitmap& buffer) {
    if (source.Empty() || buffer.Empty() || source.BitsPerPixel() != 1)
        return;
    const QRect area = sourceRect.intersected(QRect(0, 0, source.Width(), source.Height()));
    if (area.isEmpty())
        return;
    const int bw = buffer.Width(), bh = buffer.Height();
    const std::vector<int> xs = Spans(area.left(), area.width(), bw);
    const std::vector<int> ys = Spans(area.top(), area.height(), bh);
    const TPalette& palette = source.Palette();
    // The weights add up to 256, so the shift by 8 keeps pure white at 255 and black at 0. Entries
    // 0 and 1 of the source palette must exist.
    const int grey0 = (palette[0].Red * 77 + palette[0].Green * 150 + palette[0].Blue * 29) >> 8;
    const int grey1 = (palette[1].Red * 77 + palette[1].Green * 150 + palette[1].Blue * 29) >> 8;

    // Set pixels are counted per source column over each buffer row's run of source rows:
    // eight columns at once in byte lanes, moved to 32-bit counts before a lane can overflow.
    const std::array<std::uint64_t, 256>& spread = SpreadTable();
    // Counting works on whole source bytes, so it may start a few columns left of the area.
    // Columns 10 to 25 use bytes 1 to 3, `base` is 8, and column 10 is found at ones[2].
    const int firstByte = area.left() >> 3;
    const std::size_t byteCount = std::size_t((area.right() >> 3) - firstByte + 1);
    const int base = firstByte * 8;
    std::vector<std::uint64_t> lanes(byteCount);
    std::vector<std::uint32_t> ones(byteCount * 8);
    const auto flush = [&] {
        for (std::size_t k = 0; k < byteCount; ++k) {
            const std::uint64_t lane = lanes[k];
            for (std::size_t j = 0; j < 8; ++j)
                ones[k * 8 + j] += std::uint32_t((lane >> (8 * j)) & 0xFF);
            lanes[k] = 0;
        }
    };
    for (int r = 0; r < bh; ++r) {
        std::fill(ones.begin(), ones.end(), 0);
        const int y0 = std::min(ys[std::size_t(r)], area.bottom());
        const int y1 = std::max(ys[std::size_t(r) + 1], y0 + 1);
        int pending = 0;
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* src = source.ScanLine(y) + firstByte;
            for (std::size_t k = 0; k < byteCount; ++k)
                lanes[k] += spread[src[k]];
            // A lane grows by at most one per source row, so 255 rows are the most a byte can
            // count before it would carry into its neighbour.
            if (++pending == 255) {
                flush();
                pending = 0;
            }
        }
        if (pending > 0)
            flush();
        std::uint8_t* dst = buffer.ScanLine(r);
        for (int i = 0; i < bw; ++i) {
            // Edges that piled up at the end of the area would start past its last column. They
            // are pulled back onto it and kept one pixel wide, which also keeps `total` above zero
            // for the division.
            const int x0 = std::min(xs[std::size_t(i)], area.right());
            const int x1 = std::max(xs[std::size_t(i) + 1], x0 + 1);
            int set = 0;
            for (int x = x0; x < x1; ++x)
                set += int(ones[std::size_t(x - base)]);
            const int total = (x1 - x0) * (y1 - y0);
            // Adding half of `total` rounds to nearest: one set pixel of four with greys 255 and 0
            // gives (255 + 2) / 4 = 64.
            dst[i] = std::uint8_t(
                (std::int64_t(set) * grey1 + std::int64_t(total - set) * grey0 + total / 2) /
                total);
        }
    }
}

}  // namespace pixmoor::imagebox::zmImageZoom
