#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include <jpeglib.h>

// A JPEG decoded at one eighth of its width and height, for the strong reductions of fits and
// thumbnails: the image libjpeg's scaled decode gives (jpeg_idct_1x1 of each block, jpeg_idct_2x2
// of 4:2:0 chroma, chroma replicated otherwise, the same colour conversion), made without what
// that size never needs: the coefficients of luminance blocks beyond their DC term are skipped
// as they are read instead of being stored and transformed. Baseline Huffman JPEGs of one grey
// or three YCbCr components (chroma of one sample per MCU, luminance of up to 2 x 2) only; any
// other file, and any file whose data breaks or ends early, is left to libjpeg.
namespace pixmoor::imagebox::codecs::JpegEighth {

// The rows of the picture being written: row `y` (0 = top) of `bytesPerPixel` bytes a pixel:
// 1 (grey files only), 3 (blue, green, red) or 4 (blue, green, red, 255).
using RowAt = std::function<std::uint8_t*(int y)>;

// True when `cinfo`, whose header was read up to its scan (jpeg_read_header), is a file this
// decoder takes.
bool fncSupported(const jpeg_decompress_struct& cinfo);

// The width and height of the picture: the image's, divided by 8 and rounded up.
int fncWidth(const jpeg_decompress_struct& cinfo);
int fncHeight(const jpeg_decompress_struct& cinfo);

// Decodes the scan of `cinfo` (header read, fncSupported true) from its source's unread bytes
// into the rows. False when the data breaks or ends before the picture is complete; the rows
// then hold no meaningful picture.
bool fncDecode(j_decompress_ptr cinfo, int bytesPerPixel, const RowAt& row);

// The whole of it for a JPEG in memory, as an RGB32 picture; a null picture when the file is
// not one this decoder takes or its data breaks.
QImage fncDecodeFile(const std::uint8_t* data, std::size_t size);

}  // namespace pixmoor::imagebox::codecs::JpegEighth
