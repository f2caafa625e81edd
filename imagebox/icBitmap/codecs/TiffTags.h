#pragma once

#include <cstdint>

namespace pixmoor::imagebox::codecs::TiffCodec {

// Field types and tag numbers of the TIFF directories that the codec writes and patches.
// clang-format off
enum FieldType : std::uint16_t {
    kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7
};
enum Tag : std::uint16_t {
    kImageWidth = 256, kImageLength = 257, kBitsPerSample = 258, kCompression = 259,
    kPhotometric = 262, kXMP = 700, kImageDescription = 270, kMake = 271, kModel = 272, kStripOffsets = 273,
    kOrientation = 274, kSamplesPerPixel = 277, kRowsPerStrip = 278, kStripByteCounts = 279,
    kXResolution = 282, kYResolution = 283, kPlanarConfig = 284, kResolutionUnit = 296,
    kSoftware = 305, kDateTime = 306, kArtist = 315, kColorMap = 320, kTileOffsets = 324,
    kTileByteCounts = 325, kCopyright = 33432, kRichTiffIptc = 33723, kPhotoshop = 34377,
    kExifIfd = 34665, kIccProfile = 34675, kGpsIfd = 34853
};
// clang-format on

}  // namespace pixmoor::imagebox::codecs::TiffCodec
