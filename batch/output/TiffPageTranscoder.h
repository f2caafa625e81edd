#pragma once

#include <QString>

#include <cstdint>

// Re-encodes pages of TIFF files written by the image box with a compression the box does not
// write itself (CCITT Group 3, LZW, JPEG, Deflate). Pixels, resolution, orientation, the
// text, ICC, IPTC, Photoshop and XMP tags and the Exif and GPS directories are carried over.
// Failures throw vb::Err 57 with libtiff's message.
namespace pixmoor::TiffPageTranscoder {

// Writes every page of `source` to the new file `dest` with `compression` (a libtiff
// COMPRESSION_ value).
void transcodeDocument(const QString& source, const QString& dest, int compression);

// Appends the first page of `source`, re-encoded with `compression`, to the TIFF file `dest`
// (created when missing) and makes it page `position` (1-based; 0 or beyond the end leaves it
// last). The bytes of the pages already in `dest` are not touched; only the links of the page
// chain change.
void appendPage(const QString& source, const QString& dest, int compression, std::int32_t position);

}  // namespace pixmoor::TiffPageTranscoder
