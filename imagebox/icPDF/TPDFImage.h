#pragma once

#include <QByteArray>

#include <cstdint>

namespace pixmoor::imagebox {

// One encoded page of a PDF document: a complete JPEG file or a CCITT Group 4 bit stream,
// with the page size in points and the image size in pixels.
struct TPDFImage {
    enum Kind : std::uint8_t { Fax = 0, JpegRGB = 1, JpegGray = 2 };

    QByteArray Data;
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t ImageWidth = 0;
    std::int32_t ImageHeight = 0;
    std::uint8_t Kind = JpegRGB;
};

// Sets the image size and derives the page size in points from the resolution in pixels per
// metre; an image without a resolution is laid out at 72 pixels per inch.
void SetPDFImageSize(TPDFImage& page, std::int32_t imageWidth, std::int32_t imageHeight,
                     std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);

}  // namespace pixmoor::imagebox
