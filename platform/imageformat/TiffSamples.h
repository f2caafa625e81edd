#pragma once

#include <cstdint>
#include <functional>
#include <optional>

typedef struct tiff TIFF;

namespace pixmoor::imageformat {

// Grey and RGB TIFF pages whose samples libtiff's RGBA reader refuses: integer samples of
// widths other than 1, 2, 4, 8 and 16 bits (12, 24, 32...), signed integers, and floating-point
// samples of 16, 32 and 64 bits; strips or tiles, planes together or apart, any compression
// libtiff decodes. Each sample is scaled to 8 bits: unsigned integers over their full range,
// signed ones shifted by half of it, floating-point values over the page's SMinSampleValue to
// SMaxSampleValue, or 0 to 1 without them. A first extra sample that is alpha is kept.
class TiffSamples {
public:
    // The reader of the current directory of `tif` when it is such a page; nothing otherwise.
    static std::optional<TiffSamples> fncOpen(TIFF* tif);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha.
    int channels() const { return colours_ + (alpha_ ? 1 : 0); }
    bool alpha() const { return alpha_; }

    // Decodes every row, top to bottom, and hands each to `row` as width x channels() bytes.
    // False when libtiff fails to decode the data.
    bool fncRead(const std::function<void(std::uint32_t y, const std::uint8_t* samples)>& row) const;

private:
    TIFF* tif_ = nullptr;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint16_t bits_ = 8, samplesPerPixel_ = 1, format_ = 1, photometric_ = 1, planar_ = 1;
    int colours_ = 1;
    bool alpha_ = false;
    bool tiled_ = false;
    double minimum_ = 0, maximum_ = 1;

    bool readPlane(int first, int count, std::uint8_t* out, std::size_t outStride,
                   const std::function<void(std::uint32_t y)>& rowDone) const;
    void convert(const std::uint8_t* src, std::uint32_t pixels, int sampleStep, int firstChannel,
                 int count, std::uint8_t* dst, int dstStep) const;
};

}  // namespace pixmoor::imageformat
