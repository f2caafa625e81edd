/*
 * Checks the 24-bit resampler from its parts up to whole pictures. The first tests cover the block
 * averaging that comes before strong reductions, then the integer weight tables and the row
 * transposition, and the last ones resample complete images. Images are passed as views that hold
 * a pointer, a stride in bytes and the size, so the buffers behind them must outlive the call.
 * Expected values are exact where arithmetic allows it, and otherwise a limit on the difference
 * from another way of computing the picture.
 */
#include "imagebox/icBitmap/icResample.h"
#include "imagebox/icBitmap/icRowKernels.h"

#include "PhotoFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <QStandardPaths>

#include <cmath>
#include <numeric>
#include <vector>
#include <stdexcept>

namespace pixmoor::imagebox::icResample {
namespace {

struct Image24 {
    int width, height;
    std::vector<uint8_t> bytes;
    Image24(int w, int h, uint8_t fill = 0)
        : width(w), height(h), bytes(std::size_t(w) * h * 3, fill) {}
    // The view points into bytes and is valid as long as this object lives and bytes is not
    // resized.
    Pixels24 view() { return {bytes.data(), std::ptrdiff_t(width) * 3, width, height}; }
};

// Signal-to-noise ratio in decibels, higher meaning more alike. Both arrays must have the same
// length and not be empty.
double Psnr24(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    const double mse = sum / double(a.size());
    // Identical pictures would divide by zero, so they get 99, which is above the limits tested.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TEST(ResamplePreShrink, FactorLeavesTheFilterItsShareOfTheReduction) {
    // Source size, target size and expected factor. Halving 1200 leaves 600 / 150 = 4 for the
    // filter and is accepted, while 1199 leaves 599 / 150, just under 4, and gets factor 1. In the
    // last row the height decides: 10 / 2 = 5 rows are left for 1, but a factor of 3 would leave
    // 3.
    const int rows[][5] = {
        {6000, 4000, 160, 107, 9}, {6000, 4000, 1024, 683, 1}, {1803, 1202, 160, 107, 2},
        {1200, 800, 150, 100, 2},  {1199, 800, 150, 100, 1},   {6000, 10, 100, 1, 2},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(BoxShrinkFactor(r[0], r[1], r[2], r[3]), r[4]) << r[0] << "->" << r[2];
        if (r[4] > 1) {
            // The integer divisions count whole blocks, and the side with the smaller remaining
            // reduction decides. Below the limit the filter would have too little left to do; at
            // twice the limit a larger block would still have fitted.
            const double left = std::min(double(r[0] / r[4]) / r[2], double(r[1] / r[4]) / r[3]);
            EXPECT_GE(left, kPreShrinkLimit);
            EXPECT_LT(left, 2 * kPreShrinkLimit);
        }
    }
}

TEST(ResamplePreShrink, BlocksAverageExactly) {
    Image24 src(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 3; ++c)
                src.bytes[std::size_t(y * 6 + x) * 3 + c] = uint8_t(x * 10 + y * 50 + c);
    Image24 dst(3, 2);
    // Each output byte is the mean of a 2 x 2 block in its own channel. The first block averages 0
    // and 10 across plus 0 and 50 down, 5 + 25 = 30.
    BoxShrink24(src.view(), dst.view(), 2);
    // Block (1, 1): x 2..3, y 2..3 -> mean of 20, 30 plus 100, 150 = 25 + 125.
    EXPECT_EQ(dst.bytes[(1 * 3 + 1) * 3], 150);
    EXPECT_EQ(dst.bytes[(1 * 3 + 1) * 3 + 2], 152);
    EXPECT_EQ(dst.bytes[0], 30);
    // Blocks of 2 turn 6 x 4 into 3 x 2, so a target 4 wide must be refused. The temporary image
    // lives until the end of the whole expression, so its view stays valid during the call.
    EXPECT_THROW(BoxShrink24(src.view(), Image24(4, 2).view(), 2), std::invalid_argument);
}

// Strong reductions with the pre-shrink stay within 40 dB of the plain stepwise reduction, for
// every filter, also where the source is no multiple of the block.
TEST(ResamplePreShrink, StrongReductionsKeepTheirQuality) {
    // Blocks of 3 fit the 1203 columns exactly but leave two of the 902 rows over.
    pixmoor::test::PhotoFixture photo(1203, 902);
    const Pixels24 src{photo.bgr.data(), 1203 * 3, 1203, 902};
    const int sizes[][2] = {{100, 75}, {160, 120}, {199, 149}};
    for (int filter : {0, 1, 5, 6}) {
        for (const auto& s : sizes) {
            SCOPED_TRACE(std::string(ResampleFilters[std::size_t(filter)].name) + " to " +
                         std::to_string(s[0]));
            Image24 plain(s[0], s[1]), shrunk(s[0], s[1]);
            // The two calls differ in the last argument alone, so the ratio below measures what
            // the pre-shrink changes.
            ResampleReducing(src, plain.view(), filter, false);
            ResampleReducing(src, shrunk.view(), filter, true);
            EXPECT_GE(Psnr24(plain.bytes, shrunk.bytes), 40.0);
        }
    }
}

TEST(ResampleWeights, EveryOutputSumsToUnityAndStaysInside) {
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {10, 3}, {3, 10}, {6000, 1024}, {100, 101}};
    for (const auto& filter : ResampleFilters) {
        for (const auto& s : sizes) {
            const WeightTable t = BuildWeights(s[0], s[1], filter);
            ASSERT_EQ(int(t.count.size()), s[1]);
            for (int i = 0; i < s[1]; ++i) {
                SCOPED_TRACE(std::string(filter.name) + " " + std::to_string(s[0]) + "->" +
                             std::to_string(s[1]) + " at " + std::to_string(i));
                ASSERT_GE(t.first[i], 0);
                ASSERT_LE(t.first[i] + t.count[i], s[0]);
                // The weights of all outputs share one array. Output i owns count[i] of them from
                // offset[i], and they apply to source samples from first[i] on.
                const int16_t* w = t.weights.data() + t.offset[i];
                // The sum has to be exact, not just close: a rounding remainder would shift the
                // brightness of flat areas. Near the edges fewer samples take part, and their
                // weights must still add up to one.
                EXPECT_EQ(std::accumulate(w, w + t.count[i], 0), 1 << WeightTable::kShift);
            }
        }
    }
}

TEST(ResampleWeights, SupportAndFilterChoice) {
    EXPECT_STREQ(ResampleFilters[0].name, "Box");
    EXPECT_DOUBLE_EQ(ResampleFilters[3].support, 1.5);
    EXPECT_DOUBLE_EQ(ResampleFilters[5].support, 3.0);
    // Box and any value outside 0..6 resample with Triangle.
    for (int type : {0, 1, -1, 7, 255})
        EXPECT_STREQ(DirectFilter(type).name, "Triangle") << type;
    EXPECT_STREQ(DirectFilter(5).name, "Lanczos3");
    // A reduction by 4 with Lanczos3 reads 24 source samples per output away from the edges.
    EXPECT_EQ(BuildWeights(400, 100, ResampleFilters[5]).count[50], 24);
}

// Every size around the four-row groups and the column blocks, with padded strides: each
// pixel lands where the plain definition puts it and no byte outside the picture is written.
TEST(RowKernels, Transpose24MovesEveryPixelAndNothingElse) {
    using icRowKernels::Transpose24;
    for (const int width : {1, 2, 3, 5, 127, 128, 129, 300})
        for (const int height : {1, 3, 4, 5, 8, 11}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            // Different padding in source and target makes a mix-up of the two strides visible.
            const std::ptrdiff_t srcStride = std::ptrdiff_t(width) * 3 + 5;
            const std::ptrdiff_t dstStride = std::ptrdiff_t(height) * 3 + 2;
            std::vector<uint8_t> src(std::size_t(srcStride) * std::size_t(height));
            // The bytes count up from 7 and wrap after 255, so neighbouring pixels and channels
            // have different values.
            std::iota(src.begin(), src.end(), uint8_t(7));
            // The fill value marks the padding, where it must still be found after the call.
            std::vector<uint8_t> dst(std::size_t(dstStride) * std::size_t(width), 0xEE);
            Transpose24(src.data(), srcStride, width, height, dst.data(), dstStride);
            // Errors are counted, so a broken size gives one message instead of one for each byte.
            int wrong = 0;
            for (int x = 0; x < width; ++x)
                for (std::ptrdiff_t i = 0; i < dstStride; ++i) {
                    // Target row x holds source column x, so byte i of it belongs to source row i
                    // / 3 and channel i % 3. From y = height on it is padding.
                    const std::ptrdiff_t y = i / 3;
                    const uint8_t expected =
                        y < height ? src[std::size_t(y * srcStride + x * 3 + i % 3)] : 0xEE;
                    wrong += dst[std::size_t(x * dstStride + i)] != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
}

TEST(Resample24, ConstantImageStaysConstantUnderEveryFilter) {
    // Reduction, enlargement, a single pixel, a change by one pixel and an unchanged size. The
    // three channels get different values below, so swapped channels would fail as well.
    const int sizes[][4] = {
        {37, 23, 5, 4}, {5, 4, 37, 23}, {1, 1, 9, 3}, {64, 48, 63, 47}, {13, 9, 13, 9}};
    for (const auto& filter : ResampleFilters) {
        for (const auto& s : sizes) {
            Image24 src(s[0], s[1]);
            for (std::size_t i = 0; i < src.bytes.size(); i += 3) {
                src.bytes[i] = 10;
                src.bytes[i + 1] = 128;
                src.bytes[i + 2] = 250;
            }
            Image24 dst(s[2], s[3]);
            Resample24(src.view(), dst.view(), filter);
            for (std::size_t i = 0; i < dst.bytes.size(); i += 3)
                ASSERT_TRUE(dst.bytes[i] == 10 && dst.bytes[i + 1] == 128 &&
                            dst.bytes[i + 2] == 250)
                    << filter.name << " " << s[0] << "x" << s[1] << "->" << s[2] << "x" << s[3];
        }
    }
}

TEST(Resample24, InterpolatingFiltersKeepTheImageAtTheSameSize) {
    pixmoor::test::PhotoFixture photo(41, 29);
    Image24 dst(41, 29);
    for (int type : {1, 2, 5}) {
        Pixels24 src{photo.bgr.data(), 41 * 3, 41, 29};
        // At equal size the sample points fall on the source pixels. A filter that is 1 at its
        // centre and 0 at the other whole distances then returns each pixel itself, so the
        // comparison needs no tolerance.
        Resample24(src, dst.view(), ResampleFilters[type]);
        EXPECT_EQ(dst.bytes, photo.bgr) << ResampleFilters[type].name;
    }
}

TEST(Resample24, EmptySourceFails) {
    Image24 dst(4, 4);
    uint8_t byte = 0;
    try {
        // The pointer is valid and the width is 0, so the error has to come from the size.
        Resample24({&byte, 0, 0, 5}, dst.view(), ResampleFilters[1]);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Source bitmap too small");
    }
}

TEST(Resample24, TwoPixelRampDoublesIntoLinearSteps) {
    // 0 and 200 enlarged to 4 with Triangle: centres at -0.25, 0.25, 0.75, 1.25.
    Image24 src(2, 1);
    // Byte 3 is where the second pixel begins.
    std::fill(src.bytes.begin() + 3, src.bytes.end(), 200);
    Image24 dst(4, 1);
    // Output i is centred at (i + 0.5) / 2 - 0.5. At 0.25 the second pixel weighs a quarter, which
    // gives 50, and at 0.75 it gives 150. The outer two centres lie beyond the pixels, where the
    // one pixel in reach gets the full weight.
    Resample24(src.view(), dst.view(), ResampleFilters[1]);
    EXPECT_EQ(dst.bytes[0], 0);
    EXPECT_EQ(dst.bytes[3], 50);
    EXPECT_EQ(dst.bytes[6], 150);
    EXPECT_EQ(dst.bytes[9], 200);
}

TEST(Resample24, Lanczos3StaysCloseToVips) {
    const QString vips = QStandardPaths::findExecutable("vips");
    // The comparison needs an external program, so the test is skipped where that is absent.
    if (vips.isEmpty())
        GTEST_SKIP() << "vips is not installed (bench/imageops_vips.sh installs it)";
    pixmoor::test::ScratchDir dir;
    pixmoor::test::PhotoFixture photo(1200, 800);
    pixmoor::test::writeAll(dir.file("in.ppm"), photo.toPpm());
    ASSERT_EQ(pixmoor::test::runProgram(vips, {"resize", dir.file("in.ppm"), dir.file("out.ppm"),
                                               "0.25", "--kernel", "lanczos3"}),
              0);
    int w = 0, h = 0;
    std::vector<uint8_t> theirs;
    ASSERT_TRUE(pixmoor::test::PhotoFixture::fromPpm(pixmoor::test::readAll(dir.file("out.ppm")), w,
                                                     h, theirs));
    // The sizes are checked first because MeanAbsDiff answers a mismatch with 1e9, which would
    // hide the cause.
    ASSERT_EQ(w, 300);
    ASSERT_EQ(h, 200);
    // One step, and the engine's resize with its reduction in steps of 0.6.
    Image24 direct(300, 200);
    Resample24({photo.bgr.data(), 1200 * 3, 1200, 800}, direct.view(), ResampleFilters[5]);
    // The limits are mean differences in levels of 0 to 255. The stepwise result below is allowed
    // more, since filtering several times does not equal a single pass.
    EXPECT_LT(pixmoor::test::MeanAbsDiff(direct.bytes, theirs), 1.5);
    Image24 stepwise(300, 200);
    ResampleReducing({photo.bgr.data(), 1200 * 3, 1200, 800}, stepwise.view(), 5, false);
    EXPECT_LT(pixmoor::test::MeanAbsDiff(stepwise.bytes, theirs), 2.0);
}

}  // namespace
}  // namespace pixmoor::imagebox::icResample
