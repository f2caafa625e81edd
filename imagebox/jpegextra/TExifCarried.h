#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace pixmoor::imagebox {

class TByteReader;

// One directory entry as the block had it: the value bytes in the block's byte order.
struct TExifRawEntry {
    std::uint16_t Tag = 0;
    std::uint16_t Type = 0;
    std::uint32_t Count = 0;
    QByteArray Value;
    friend bool operator==(const TExifRawEntry&, const TExifRawEntry&) = default;
};

// What a parsed Exif block holds beyond the attribute list, so that a block built again for
// the picture keeps it: the tags the tag table does not know (main, Exif and GPS directories),
// the Interoperability directory, the maker's note (its bytes and where they stood) and, from
// a JPEG block, the thumbnail directory (IFD1) with its JPEG thumbnail. Entries whose values
// are offsets that cannot be rebuilt (strips, tiles, sub-IFDs) are not kept. Captured once by
// the parser and shared read-only between copies of the list.
struct TExifCarried {
    bool BigEndian = false;  // byte order of the kept values
    bool FromJPEG = false;   // read from an APP1 block: offsets count from its TIFF header
    std::vector<TExifRawEntry> Main, Exif, GPS, Interop, ThumbnailDirectory;
    QByteArray Thumbnail;               // the JPEG thumbnail IFD1 points to
    TExifRawEntry MakerNote;            // Count 0 when the block had none
    std::int64_t MakerNoteOffset = -1;  // where its bytes stood (-1: inside its entry)

    bool HasThumbnail() const { return !ThumbnailDirectory.empty() || !Thumbnail.isEmpty(); }
    bool HasMakerNote() const { return MakerNote.Count != 0; }
    friend bool operator==(const TExifCarried&, const TExifCarried&) = default;

    // The carried parts of the block whose main directory stands at `mainDirectory`, offsets
    // counting from `base`; IFD0's own extra tags and IFD1 only for a JPEG block (a TIFF
    // page's directory and next page belong to the TIFF file). nullptr when there is nothing
    // to carry. Reads only inside the data and copies at most its size in values.
    static std::shared_ptr<const TExifCarried> Capture(const TByteReader& reader, std::int64_t base,
                                                       std::int64_t mainDirectory, bool jpegBlock);

    // The entry's value with every number turned into the wanted byte order.
    QByteArray ValueIn(const TExifRawEntry& entry, bool bigEndian) const;
};

}  // namespace pixmoor::imagebox
