#pragma once

#include "imagebox/icBitmap/TBitmap.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pixmoor::imagebox::codecs {

// A read-only view of encoded data (a mapped file or a byte array).
struct ByteSpan {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

inline ByteSpan SpanOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// How a reader found the resolution of an image.
enum class ResolutionKind { None, PelsPerMeter, Dpi };

// What a reader hands over besides the pixels. Metadata blocks stay encoded: the engine image
// parses them with its own records.
struct ReadResult {
    ResolutionKind resolution = ResolutionKind::None;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    bool transparent = false;
    TColor bgColor = 0xFFFFFF;  // the transparent colour when `transparent`
    bool wasCMYK = false;
    bool progressive = false;
    std::int32_t approxQuality = 0;
    double approxQualityError = 0.0;
    // JPEG: every APP13 payload (identifier, 0x00, resources) before the scan data, in order.
    std::vector<QByteArray> app13Blocks;
    // TIFF tag 34377 or the PSD image-resources section: Photoshop resources alone.
    QByteArray photoshopResources;
    // TIFF tag 33723 when the file has no tag 34377: raw IPTC datasets.
    QByteArray iptcData;
    // JPEG: every APP1 payload before the scan data, in file order.
    std::vector<QByteArray> app1Blocks;
    // JPEG: every COM payload before the scan data, in file order.
    std::vector<QByteArray> comments;
    // TIFF tag 700: the XMP packet.
    QByteArray xmpPacket;
    // TIFF: offset of the directory of the page read, for the Exif parser's TIFF mode.
    std::uint64_t tiffDirectoryOffset = 0;
    QByteArray iccProfile;
    std::int32_t compression = 0;  // TxCompression from the TIFF compression tag
    // JPEG: the decoder's words for data that ends early or is corrupt (the pixels it could
    // not read are filled); empty when the data is whole.
    QString damage;
};

// What a writer receives besides the pixels.
struct WriteOptions {
    std::int32_t jpegQuality = 90;  // 1..100
    bool progressive = false;
    bool useLZW = false;
    bool transparent = false;
    TColor bgColor = 0xFFFFFF;
    std::int32_t compression = 0;  // TxCompression for TIFF
    std::int32_t xDpi = 0;
    std::int32_t yDpi = 0;
    // JPEG APP1 payload ("Exif", 0, 0, TIFF block); empty: none.
    QByteArray exifApp1;
    // JPEG APP13 payloads ("Photoshop 3.0", 0x00, resources), one per segment.
    std::vector<QByteArray> app13Segments;
    // JPEG APP1 payloads of the XMP packet and its extension parts.
    std::vector<QByteArray> xmpSegments;
    // JPEG COM payloads.
    std::vector<QByteArray> comments;
    // PSD image resources to add (IPTC, and the Exif, XMP and ICC resources); empty: none.
    QByteArray photoshopResources;
    // ICC profile to embed; empty: none.
    QByteArray iccProfile;
};

// Refuses an image whose decoded size (`decodedBytes`) could not come out of `encodedBytes`
// of data under the format's largest expansion ratio, before anything is allocated: a damaged
// header cannot make a small file ask for gigabytes. Throws EInvalidGraphic(message).
void CheckExpansion(std::uint64_t decodedBytes, std::uint64_t encodedBytes, std::uint64_t maxRatio,
                    const QString& message);


}  // namespace pixmoor::imagebox::codecs
