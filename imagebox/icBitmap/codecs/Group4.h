#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace pixmoor::imagebox::codecs {

// CCITT Group 4 (ITU-T T.6) coding of a one-bit image, as TIFF compression 4 and PDF's
// CCITTFaxDecode with K -1 expect it: rows top to bottom, first reference line white, a set
// bit is a black pixel, the stream ends with EOFB. `rows` points at row 0; rows are `stride`
// bytes apart and hold `width` pixels, leftmost in the most significant bit; when
// `setBitIsBlack` is false the bits are inverted on the way (0 black, 1 white as the engine's
// black-and-white images hold them). Throws EInvalidGraphic when the coder fails.
QByteArray EncodeGroup4(const std::uint8_t* rows, std::ptrdiff_t stride, std::int32_t width,
                        std::int32_t height, bool setBitIsBlack);

}  // namespace pixmoor::imagebox::codecs
