#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace pixmoor::imagebox::codecs {

// PackBits run-length coding (TIFF compression 32773, PSD compression 1).
namespace PackBits {

// Appends the coding of `size` bytes to `out`.
void Encode(const std::uint8_t* data, std::size_t size, QByteArray& out);

// Decodes from `src` (at most `srcSize` bytes) until `dstSize` bytes are produced. Returns the
// number of source bytes consumed, or -1 when the source ends first or a run overruns `dst`.
std::ptrdiff_t Decode(const std::uint8_t* src, std::size_t srcSize, std::uint8_t* dst,
                      std::size_t dstSize);

}  // namespace PackBits

}  // namespace pixmoor::imagebox::codecs
