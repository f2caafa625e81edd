#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

#include <vector>

namespace pixmoor::imagebox::codecs {

// JPEG through libjpeg-turbo: decoding straight into the engine's rows, CMYK input, JFIF
// density, the quality estimate, the metadata segments (APP1 Exif and XMP, APP2 ICC in chunks,
// APP13 Photoshop resources, comments) and baseline or progressive encoding.
namespace JpegCodec {

struct ReadOptions {
    bool keepICCProfile = false;   // collect the APP2 ICC chunks
    bool estimateQuality = true;   // fill approxQuality and approxQualityError
    bool metadataOnly = false;     // read the header and segments, decode no pixels
    // When both are above 0, the image is wanted only to be fitted into fitWidth x fitHeight:
    // the decoder reduces it by 1/2, 1/4 or 1/8 while decoding, the smallest of these whose
    // size still covers twice the fitted size; the full size when none does (the fit itself
    // then takes the full image's fitted size, see TzmImage::ResizeFit). Only a fit that will
    // be filtered is reduced (FitFilters): with `fitResample` on, a colour picture (stretched
    // smoothly), or a fitted size small enough to be filtered anyway; a fit by nearest pixel (a
    // grey picture without resampling) reads the full image.
    std::int32_t fitWidth = 0;
    std::int32_t fitHeight = 0;
    bool fitResample = false;
};

// Grey data gives 8 bits with a grey palette, anything else 24 bits. Fails with
// EInvalidGraphic carrying libjpeg's message when the data is not a valid JPEG. Data that ends
// early or is corrupt further on is decoded as far as it can be (the rest grey) and named in
// `result.damage`.
// `fullWidth` and `fullHeight`, when given, receive the size of the image in the file.
void Read(ByteSpan data, TBitmap& image, ReadResult& result, const ReadOptions& options,
          std::int32_t* fullWidth = nullptr, std::int32_t* fullHeight = nullptr);

// Encodes the image. A palette image whose entries are all grey writes one grey component;
// every other image three. Markers: JFIF APP0 with the density, then the Exif APP1, the XMP
// APP1 segments, the ICC APP2 chunks, the Photoshop APP13 segments and the comments, as given
// in the options; a payload beyond one segment is left out (callers split what can be split).
QByteArray Write(const TBitmap& image, const WriteOptions& options);

// Largest payload of one marker segment, and the ICC data per APP2 chunk.
constexpr std::size_t kMaxSegmentData = 65533;
constexpr std::size_t kMaxIccChunk = 65519;

// APP2 payloads ("ICC_PROFILE", 0, sequence number, count, data) for a profile; none for an
// empty profile or one that needs more than 255 chunks.
std::vector<QByteArray> SplitIccProfile(const QByteArray& profile);
// The profile from the APP2 payloads of a file, in any order; empty unless every chunk of
// one consistent sequence is there exactly once.
QByteArray AssembleIccProfile(const std::vector<QByteArray>& app2Payloads);

}  // namespace JpegCodec

}  // namespace pixmoor::imagebox::codecs
