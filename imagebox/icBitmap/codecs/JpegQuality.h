#pragma once

#include <cstdint>
#include <vector>

namespace pixmoor::imagebox::codecs {

// One quantization table of a JPEG file: its slot identifier (bit 0 clear: luminance, set:
// chrominance) and its 64 entries in natural (row-major) order.
struct QuantTable {
    int id = 0;
    std::uint16_t entries[64] = {};
};

struct JpegQualityEstimate {
    std::int32_t quality = 0;   // 1..100, 0 when no estimate is possible
    double variance = 0.0;      // variance of the entry ratios against the standard tables
};

// Estimates the quality factor a file was saved with by comparing every table entry with the
// example tables of the JPEG standard (Annex K), which libjpeg scales for its quality setting.
JpegQualityEstimate EstimateJpegQuality(const std::vector<QuantTable>& tables);

}  // namespace pixmoor::imagebox::codecs
