/*
 * Converts pixel sizes to page points separately per axis, so unequal resolutions keep the
 * physical proportions.
 */
#include "imagebox/icPDF/TPDFImage.h"

namespace pixmoor::imagebox {

namespace {

constexpr double kPointsPerMetre = 2834.645669;  // 72 / 0.0254

std::int32_t pageExtent(std::int32_t pixels, std::int32_t pelsPerMeter) {
    if (pelsPerMeter == 0)
        return pixels;
    // 2480 pixels at 11811 per metre give 595.2 points, and adding 0.5 before truncation rounds
    // that to 595.
    return static_cast<std::int32_t>(pixels * kPointsPerMetre / pelsPerMeter + 0.5);
}

}  // namespace

void SetPDFImageSize(TPDFImage& page, std::int32_t imageWidth, std::int32_t imageHeight,
                     std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter) {
    page.ImageWidth = imageWidth;
    page.ImageHeight = imageHeight;
    page.PageWidth = pageExtent(imageWidth, xPelsPerMeter);
    page.PageHeight = pageExtent(imageHeight, yPelsPerMeter);
}

}  // namespace pixmoor::imagebox
