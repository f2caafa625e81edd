/*
 * Recovers a quality setting by inverting libjpeg's scaling: each table entry is expressed as a
 * percentage of its standard counterpart, and the mean percentage is turned back into a quality.
 * The spread of these percentages is returned as the variance.
 */
#include "imagebox/icBitmap/codecs/JpegQuality.h"

#include <cmath>

namespace pixmoor::imagebox::codecs {

namespace {

// Annex K tables K.1 and K.2, natural order.
constexpr std::uint16_t kLuminance[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::uint16_t kChrominance[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

}  // namespace

JpegQualityEstimate EstimateJpegQuality(const std::vector<QuantTable>& tables) {
    JpegQualityEstimate result;
    if (tables.empty())
        return result;
    double sum = 0.0;
    double sumSquares = 0.0;
    bool allOnes = true;
    std::size_t count = 0;
    for (const QuantTable& table : tables) {
        const std::uint16_t* standard = (table.id & 1) ? kChrominance : kLuminance;
        for (int i = 0; i < 64; ++i) {
            // An entry of 8 where the standard has 16 gives 50.
            const double ratio = table.entries[i] * 100.0 / standard[i];
            sum += ratio;
            sumSquares += ratio * ratio;
            allOnes = allOnes && table.entries[i] == 1;
            ++count;
        }
    }
    const double mean = sum / static_cast<double>(count);
    result.variance = sumSquares / static_cast<double>(count) - mean * mean;
    // Tables of ones still have a mean above 1, which the formula below would round to 99.
    if (allOnes) {
        result.quality = 100;
        return result;
    }
    // Undoes libjpeg's two branches, 5000 / quality below 50 and 200 - 2 * quality from there on:
    // a mean of 200 gives 25, a mean of 50 gives 75.
    const double quality = mean > 100.0 ? 5000.0 / mean : (200.0 - mean) / 2.0;
    const double rounded = std::floor(quality + 0.5);
    // A mean above 10000 rounds to 0, which stands for no estimate.
    result.quality = (rounded < 0.0 || rounded > 100.0) ? 0 : static_cast<std::int32_t>(rounded);
    return result;
}

}  // namespace pixmoor::imagebox::codecs
