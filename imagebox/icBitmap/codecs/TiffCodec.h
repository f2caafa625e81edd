#pragma once

#include "imagebox/icBitmap/codecs/CodecTypes.h"

#include <functional>
#include <vector>

namespace pixmoor::imagebox::codecs {

// TIFF: reading of any page through libtiff; writing of single- and multi-page files by our
// own writer (classic TIFF, first directory at offset 8, uncompressed, PackBits or CCITT
// Group 4 through libtiff's coder).
namespace TiffCodec {

struct ReadOptions {
    std::int32_t page = 1;          // 1-based
    bool keepICCProfile = false;
    bool useLZW = false;            // LZW-compressed pages are refused unless set
    bool metadataOnly = false;      // resolution and metadata only, no pixels
};

// Bilevel data gives 1 bit (palette black, white), grey and palette data 4 or 8 bits, the
// rest 24 bits. Fails with EInvalidGraphic (libtiff's message, or "Reading of LZW-compressed
// files not supported").
void Read(ByteSpan data, TBitmap& image, ReadResult& result, const ReadOptions& options);
// Number of pages (directories); 0 when the data is not a TIFF libtiff can open.
std::int32_t PageCount(ByteSpan data);

// The Exif and GPS directories of a page, built for a given file offset.
struct ExifDirectories {
    QByteArray bytes;               // both directories with their values
    std::uint32_t exifOffset = 0;   // file offset of the Exif directory; 0: none
    std::uint32_t gpsOffset = 0;    // file offset of the GPS directory; 0: none
};
using ExifBuilder = std::function<ExifDirectories(std::uint32_t offset, bool bigEndian)>;

// One page to write.
struct Page {
    const TBitmap* image = nullptr;  // 1, 4, 8 or 24 bits
    std::int32_t compression = 0;    // TxCompression
    std::int32_t xDpi = 0;
    std::int32_t yDpi = 0;
    QByteArray photoshopResources;   // tag 34377: resources without identifier; empty: none
    QByteArray iptcData;             // tag 33723: IPTC datasets, a multiple of 4 bytes
    QByteArray iccProfile;           // empty: none
    QByteArray xmpPacket;            // tag 700; empty: none
    // Further main-directory entries (tag, type, count, value in the file's byte order) kept
    // from the picture's Exif block; tags the writer writes itself are left out.
    struct ExtraEntry {
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        QByteArray value;
    };
    std::vector<ExtraEntry> extraEntries;
    QByteArray description;          // ImageDescription, Make, Model; empty: none
    QByteArray make;
    QByteArray model;
    QByteArray software;             // Software, DateTime, Artist, Copyright; empty: none
    QByteArray dateTime;
    QByteArray artist;
    QByteArray copyright;
    std::int32_t orientation = 0;    // 0: none
    ExifBuilder exif;                // empty: no Exif or GPS directory
};

// A page encoded for placement at file offset `base`: the directory comes first (at `base`,
// word-aligned), then its values and pixel data. `nextFieldOffset` is the file offset of the
// directory's next-directory field, which the caller links (it holds 0).
struct EncodedPage {
    QByteArray bytes;
    std::uint64_t nextFieldOffset = 0;
};
EncodedPage EncodePage(const Page& page, std::uint32_t base, bool bigEndian);

// A complete little-endian file of the pages in order: "II", 42, first directory at 8.
QByteArray Write(const std::vector<Page>& pages);

}  // namespace TiffCodec

}  // namespace pixmoor::imagebox::codecs
