/*
 * Scales 24-bit pictures with separable filters in 14-bit fixed point. For each axis a weight
 * table is built first, listing which source samples feed each output and how strongly. The
 * vertical pass sums whole source rows with those weights, and the horizontal pass reuses it on
 * transposed strips of rows. The one-step routine estimates the cost of both pass orders and runs
 * the cheaper one. On top of it, the reducing routine may average whole blocks first and then
 * approach the target size in several steps, each one reading the result of the step before.
 */
#include "imagebox/icBitmap/icResample.h"

#include "imagebox/icBitmap/icPixelMemory.h"
#include "imagebox/icBitmap/icRowKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace pixmoor::imagebox::icResample {

namespace {

// The interval is open on the left and closed on the right, so a sample exactly halfway between
// two unit-spaced centres counts for one of them and not for both.
double BoxFilter(double x) {
    return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0;
}

double TriangleFilter(double x) {
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

// Falls smoothly from 1 at the centre through 0.5 at distance 0.5 to 0 at distance 1.
double HermiteFilter(double x) {
    x = std::fabs(x);
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

// The two parabolas join at distance 0.5, where both give 0.5.
double BellFilter(double x) {
    x = std::fabs(x);
    if (x < 0.5)
        return 0.75 - x * x;
    if (x < 1.5)
        return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}

// The pieces meet at distance 1 with the value 1/6. The centre value is 2/3 and not 1, so this
// filter softens a picture even when the size stays the same.
double BSplineFilter(double x) {
    x = std::fabs(x);
    if (x < 1.0)
        return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

double Sinc(double x) {
    // The limit at zero, taken apart because the division below would be 0/0.
    if (x == 0.0)
        return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double Lanczos3Filter(double x) {
    x = std::fabs(x);
    return x < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

// Both cubics give 1/18 at distance 1, so the curve has no jump there. Between distances 1 and 2
// it dips below zero, which is why the row kernel has to clamp its sums.
double MitchellFilter(double x) {
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    x = std::fabs(x);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x < 1.0)
        return ((12 - 9 * B - 6 * C) * x3 + (-18 + 12 * B + 6 * C) * x2 + (6 - 2 * B)) / 6.0;
    if (x < 2.0)
        return ((-B - 6 * C) * x3 + (6 * B + 30 * C) * x2 + (-12 * B - 48 * C) * x +
                (8 * B + 24 * C)) /
               6.0;
    return 0.0;
}

constexpr int32_t kOne = 1 << WeightTable::kShift;

// Filters one output row from the source rows of its taps.
void FilterRow(const uint8_t* const* rows, const WeightTable& table, int i, std::size_t len,
               int32_t* acc, uint8_t* out) {
    const int n = table.count[i];
    const int16_t* w = table.weights.data() + table.offset[i];
    // A single full weight would give the source bytes back unchanged, since (16384 * v + 8192) >>
    // 14 is v, so a copy does the same work faster.
    if (n == 1 && w[0] == kOne) {
        std::memcpy(out, rows[0], len);
        return;
    }
    icRowKernels::WeightedRowSum(rows, w, n, len, acc, out);
}

// The outputs first .. first + count - 1 of a weight table.
struct TableRows {
    const WeightTable& table;
    int first;
};

// The count is ignored: VerticalPass takes the number of rows from the height of its output view.
TableRows Rows(const WeightTable& table, int first, int /*count*/) {
    return {table, first};
}

// Output row i of `out` is the weighted sum of the rows of `in` given by output first + i of
// the table.
void VerticalPass(const Pixels24& in, TableRows part, const Pixels24& out) {
    const WeightTable& table = part.table;
    const std::size_t len = std::size_t(in.width) * 3;
    // The kernel works through a row in blocks of kChunk bytes and reuses the accumulator for
    // each, so longer rows need no larger one.
    std::vector<int32_t> acc(std::min<std::size_t>(len, icRowKernels::kChunk));
    std::vector<const uint8_t*> rows;
    for (int r = 0; r < out.height; ++r) {
        const int i = part.first + r;
        rows.resize(std::size_t(table.count[i]));
        // The rows stay inside `in` as long as its height is the source size the table was built
        // for.
        for (int k = 0; k < table.count[i]; ++k)
            rows[std::size_t(k)] = in.row(table.first[i] + k);
        FilterRow(rows.data(), table, i, len, acc.data(), out.row(r));
    }
}

void VerticalPass(const Pixels24& in, const WeightTable& table, const Pixels24& out) {
    VerticalPass(in, TableRows{table, 0}, out);
}

// Rows per strip of the horizontal pass: enough for long transposed rows, few enough that the
// strip and its transposed copies stay in the cache.
int StripRows(int width) {
    // Aims at 256 KB of source pixels per strip: width 4000 gives 262144 / 12001 = 21 rows. Width
    // 1000 would give 87 and is held to 64, width 20000 would give 4 and is raised to 8.
    return std::clamp(int((std::size_t(256) << 10) / (std::size_t(width) * 3 + 1)), 8, 64);
}

// Output column j of `out` is the weighted sum of the columns of `in` (same height). Done as
// the vertical pass on transposed strips of rows, so that the inner loop runs along contiguous
// rows.
class HorizontalPass {
public:
    // Reserves both scratch areas once for strips of up to maxRows rows, so one object serves a
    // whole picture. A call of Run with more rows would overrun them. An identity table needs no
    // scratch, because Run then just copies.
    HorizontalPass(const WeightTable& table, int srcWidth, int dstWidth, int maxRows)
        : table_(table),
          identity_(table.isIdentity()),
          transposed_(identity_ ? 0 : std::size_t(srcWidth) * 3 * std::size_t(maxRows)),
          filtered_(identity_ ? 0 : std::size_t(dstWidth) * 3 * std::size_t(maxRows)) {}

    void Run(const Pixels24& in, const Pixels24& out) {
        if (identity_) {
            for (int y = 0; y < out.height; ++y)
                std::memcpy(out.row(y), in.row(y), std::size_t(out.width) * 3);
            return;
        }
        // Rows and columns change places: a 4000 x 21 strip becomes 21 x 4000, is filtered to 21 x
        // 1000 and turned back into 1000 x 21. Each source column is now a contiguous row, so the
        // table of the x axis can drive the vertical pass.
        const Pixels24 t{transposed_.data(), std::ptrdiff_t(in.height) * 3, in.height, in.width};
        icRowKernels::Transpose24(in.data, in.stride, in.width, in.height, t.data, t.stride);
        const Pixels24 r{filtered_.data(), std::ptrdiff_t(in.height) * 3, in.height, out.width};
        VerticalPass(t, table_, r);
        icRowKernels::Transpose24(r.data, r.stride, r.width, r.height, out.data, out.stride);
    }

private:
    // Held by reference, so the table must outlive this object.
    const WeightTable& table_;
    bool identity_;
    icPixelMemory::PixelBuffer transposed_;
    icPixelMemory::PixelBuffer filtered_;
};

Pixels24 Rows(const Pixels24& view, int y0, int count) {
    return {view.row(y0), view.stride, view.width, count};
}

// Average number of source samples per output, counted after zero weights were trimmed from the
// ends.
double MeanTaps(const WeightTable& t) {
    return t.count.empty() ? 0.0 : double(t.weights.size()) / double(t.count.size());
}

}  // namespace

const std::array<TResampleFilter, 7> ResampleFilters = {{
    {"Box", BoxFilter, 0.5},
    {"Triangle", TriangleFilter, 1.0},
    {"Hermite", HermiteFilter, 1.0},
    {"Bell", BellFilter, 1.5},
    {"B-Spline", BSplineFilter, 2.0},
    {"Lanczos3", Lanczos3Filter, 3.0},
    {"Mitchell", MitchellFilter, 2.0},
}};

const TResampleFilter& DirectFilter(int filterType) {
    if (filterType <= kFilterBox || filterType >= int(ResampleFilters.size()))
        return ResampleFilters[kFilterTriangle];
    return ResampleFilters[std::size_t(filterType)];
}

// Holds for filters that are zero at the other whole distances, such as Triangle at equal sizes.
// B-Spline fails it even then, because its neighbours keep weight. An empty table counts as
// identity.
bool WeightTable::isIdentity() const {
    for (std::size_t i = 0; i < count.size(); ++i)
        if (count[i] != 1 || first[i] != int32_t(i) || weights[std::size_t(offset[i])] != kOne)
            return false;
    return true;
}

WeightTable BuildWeights(int srcSize, int dstSize, const TResampleFilter& filter) {
    WeightTable t;
    if (srcSize < 1 || dstSize < 1)
        return t;
    const double scale = double(dstSize) / double(srcSize);
    // When reducing, the filter is stretched over the source so that no sample is skipped; when
    // enlarging it keeps its own width. Going from 100 to 25 with Triangle, fscale is 0.25 and the
    // reach grows from 1 to 4 samples.
    const double fscale = scale < 1.0 ? scale : 1.0;
    const double width = filter.support / fscale;
    t.first.resize(std::size_t(dstSize));
    t.count.resize(std::size_t(dstSize));
    t.offset.resize(std::size_t(dstSize));
    std::vector<double> w;
    for (int i = 0; i < dstSize; ++i) {
        // Pixel centres line up: output i covers source positions around (i + 0.5) / scale.
        const double center = (i + 0.5) / scale - 0.5;
        // In that example output 0 has its centre at 1.5 and covers samples -2 to 5.
        const int left = int(std::ceil(center - width));
        const int right = int(std::floor(center + width));
        const int lo = std::clamp(left, 0, srcSize - 1);
        const int hi = std::clamp(right, 0, srcSize - 1);
        w.assign(std::size_t(hi - lo + 1), 0.0);
        double sum = 0.0;
        for (int j = left; j <= right; ++j) {
            const double v = filter.fn((center - j) * fscale);
            // Samples outside the source add their weight to the edge sample. Above, -2 and -1
            // fold onto 0, which gets 0.125 + 0.375 + 0.625 = 1.125 of a sum of 4, stored as 4608.
            w[std::size_t(std::clamp(j, lo, hi) - lo)] += v;
            sum += v;
        }
        std::vector<int32_t> q(w.size(), 0);
        if (std::fabs(sum) < 1e-12) {
            // No filter mass here (a narrow filter between samples): take the nearest sample.
            const int nearest = std::clamp(int(std::lround(center)), lo, hi);
            q[std::size_t(nearest - lo)] = kOne;
        } else {
            int32_t total = 0;
            std::size_t biggest = 0;
            for (std::size_t k = 0; k < w.size(); ++k) {
                q[k] = int32_t(std::lround(w[k] / sum * kOne));
                total += q[k];
                if (std::abs(q[k]) > std::abs(q[biggest]))
                    biggest = k;
            }
            // Rounding can miss the total: three equal taps give 3 * 5461 = 16383, and the missing
            // 1 goes to one of them. The largest weight takes it because the change matters least
            // there.
            q[biggest] += kOne - total;  // exact unity: a flat image stays flat
        }
        std::size_t a = 0;
        std::size_t b = q.size();
        // Zero weights at the ends are dropped to save kernel work, but one tap stays. Zeros in
        // the middle must remain, because the taps of an output are consecutive samples.
        while (a + 1 < b && q[a] == 0)
            ++a;
        while (b > a + 1 && q[b - 1] == 0)
            --b;
        t.first[std::size_t(i)] = lo + int32_t(a);
        t.count[std::size_t(i)] = int32_t(b - a);
        t.offset[std::size_t(i)] = int32_t(t.weights.size());
        for (std::size_t k = a; k < b; ++k)
            t.weights.push_back(int16_t(q[k]));
    }
    return t;
}

// Both orders use the same tables and differ in the size of the intermediate picture. For 4000 x
// 3000 to 1000 x 750 with Triangle, about 8 taps per axis, the estimate is 37.5 million for
// vertical first against 60 million.
void Resample24(const Pixels24& src, const Pixels24& dst, const TResampleFilter& filter) {
    if (src.width < 1 || src.height < 1)
        throw std::invalid_argument("Source bitmap too small");
    if (dst.width < 1 || dst.height < 1)
        return;
    const WeightTable wx = BuildWeights(src.width, dst.width, filter);
    const WeightTable wy = BuildWeights(src.height, dst.height, filter);
    // Work of each order, in byte operations: filter taps plus the two transposes of the
    // horizontal pass (weighted like two taps each).
    const double sw = src.width, sh = src.height, dw = dst.width, dh = dst.height;
    const double tx = MeanTaps(wx), ty = MeanTaps(wy);
    const double verticalFirst = dh * sw * ty + (dw * dh * tx + 2 * (dh * sw + dw * dh));
    const double horizontalFirst = (sh * dw * tx + 2 * (sh * sw + sh * dw)) + dh * dw * ty;
    if (verticalFirst <= horizontalFirst) {
        // Strip by strip: the vertical pass into a few rows, then those rows horizontally.
        const int strip = StripRows(src.width);
        HorizontalPass horizontal(wx, src.width, dst.width, strip);
        icPixelMemory::PixelBuffer rows(std::size_t(src.width) * 3 * std::size_t(strip));
        for (int y0 = 0; y0 < dst.height; y0 += strip) {
            const int n = std::min(strip, dst.height - y0);
            // The last strip may be shorter; the view then covers just the first n rows of the
            // buffer.
            const Pixels24 part{rows.data(), std::ptrdiff_t(src.width) * 3, src.width, n};
            VerticalPass(src, Rows(wy, y0, n), part);
            horizontal.Run(part, Rows(dst, y0, n));
        }
    } else {
        const int strip = StripRows(src.width);
        HorizontalPass horizontal(wx, src.width, dst.width, strip);
        // The vertical pass may reach any source row, so here the narrowed picture is kept at full
        // source height before that pass starts.
        icPixelMemory::PixelBuffer mid(std::size_t(dst.width) * 3 * std::size_t(src.height));
        const Pixels24 midView{mid.data(), std::ptrdiff_t(dst.width) * 3, dst.width, src.height};
        for (int y0 = 0; y0 < src.height; y0 += strip) {
            const int n = std::min(strip, src.height - y0);
            horizontal.Run(Rows(src, y0, n), Rows(midView, y0, n));
        }
        VerticalPass(midView, wy, dst);
    }
}

void BoxShrink24(const Pixels24& src, const Pixels24& dst, int factor) {
    const int k = factor;
    // Every block must lie wholly inside the source, since the loops below do no bounds checks of
    // their own.
    if (k < 1 || k > 256 || dst.width < 1 || dst.height < 1 || dst.width * k > src.width ||
        dst.height * k > src.height)
        throw std::invalid_argument("Box shrink out of the source");
    const std::size_t sourceBytes = std::size_t(dst.width) * std::size_t(k) * 3;
    // Column sums of k rows (k * 255 fits 16 bits for every factor BoxShrinkFactor chooses).
    std::vector<uint16_t> columns(sourceBytes);
    const float scale = 1.0f / float(k * k);
    for (int y = 0; y < dst.height; ++y) {
        const uint8_t* first = src.row(y * k);
        // Assigned, not added, which also clears the sums left by the previous output row.
        for (std::size_t i = 0; i < sourceBytes; ++i)
            columns[i] = first[i];
        for (int j = 1; j < k; ++j) {
            const uint8_t* in = src.row(y * k + j);
            for (std::size_t i = 0; i < sourceBytes; ++i)
                columns[i] = uint16_t(columns[i] + in[i]);
        }
        uint8_t* out = dst.row(y);
        const uint16_t* column = columns.data();
        for (int x = 0; x < dst.width; ++x, column += 3 * std::size_t(k)) {
            uint32_t b = 0, g = 0, r = 0;
            for (int j = 0; j < k; ++j) {
                b += column[3 * j];
                g += column[3 * j + 1];
                r += column[3 * j + 2];
            }
            // The largest sum, 256 * 256 * 255 = 16711680, is below 2^24, so float holds it
            // exactly. Adding 0.5 before the cut rounds to nearest.
            out[3 * x] = uint8_t(float(b) * scale + 0.5f);
            out[3 * x + 1] = uint8_t(float(g) * scale + 0.5f);
            out[3 * x + 2] = uint8_t(float(r) * scale + 0.5f);
        }
    }
}

int BoxShrinkFactor(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (dstWidth < 1 || dstHeight < 1)
        return 1;
    // The less reduced axis decides. 6000 x 4000 to 300 x 200 is a reduction of 20, so k is 5 and
    // the filter starts from 1200 x 800. A result below 1, as when enlarging, is raised to 1.
    const double reduction = std::min(double(srcWidth) / dstWidth, double(srcHeight) / dstHeight);
    return std::clamp(int(reduction / kPreShrinkLimit), 1, 256);
}

void ResampleReducing(const Pixels24& src, const Pixels24& dst, int filterType, bool preShrink) {
    // Judged on the original source, before any pre-shrink. Both divisions are integer ones, so
    // 1000 x 750 and 200 x 150 agree, each giving 1.
    const bool progressive = filterType != kFilterBox && dst.height > 0 && src.height > 0 &&
                             dst.width / dst.height == src.width / src.height &&
                             dst.width < src.width;
    const TResampleFilter& filter = DirectFilter(filterType);
    // Declared at this level because `start` may point into it until the last resampling is done.
    icPixelMemory::PixelBuffer shrunk;
    Pixels24 start = src;
    if (preShrink && src.width > 0 && src.height > 0) {
        const int k = BoxShrinkFactor(src.width, src.height, dst.width, dst.height);
        if (k > 1) {
            const int w = src.width / k, h = src.height / k;
            shrunk = icPixelMemory::PixelBuffer(std::size_t(w) * 3 * std::size_t(h));
            start = {shrunk.data(), std::ptrdiff_t(w) * 3, w, h};
            BoxShrink24(src, start, k);
        }
    }
    if (!progressive) {
        Resample24(start, dst, filter);
        return;
    }
    icPixelMemory::PixelBuffer previous, current;
    Pixels24 from = start;
    int w = start.width, h = start.height;
    for (;;) {
        // From 1000 x 750 to 200 x 150 the steps are 600 x 450, 360 x 270 and 216 x 162. The next
        // width, 130, is not above 200, so the 216 x 162 picture goes straight to the destination.
        w = int(std::nearbyint(w * 0.6));
        h = int(std::nearbyint(h * 0.6));
        if (w <= dst.width) {
            Resample24(from, dst, filter);
            return;
        }
        current = icPixelMemory::PixelBuffer(std::size_t(w) * 3 * std::size_t(h));
        const Pixels24 step{current.data(), std::ptrdiff_t(w) * 3, w, h};
        Resample24(from, step, filter);
        // The new picture moves to `previous`, where `from` will read it. The area it replaces
        // ends up in `current` and is freed by the next assignment, after `from` has stopped
        // pointing at it.
        previous.Swap(current);
        from = {previous.data(), step.stride, w, h};
    }
}

}  // namespace pixmoor::imagebox::icResample
