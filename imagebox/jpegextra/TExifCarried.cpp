// Capturing the parts of an Exif block that the attribute list does not hold.
#include "imagebox/jpegextra/TExifCarried.h"

#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TExif.h"
#include "platform/graphicengine/TiffFieldSize.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

namespace pixmoor::imagebox {

namespace {

enum : std::uint16_t {
    kCarryExifPointer = 34665,
    kCarryGPSPointer = 34853,
    kCarryInteropPointer = 40965,
    kCarryMakerNote = 37500,
    kCarryThumbnailOffset = 513,
    kCarryThumbnailLength = 514,
};

// Entries whose values are offsets to data this block does not rebuild.
bool IsUncarriedPointer(const TExifRawEntry& e) {
    switch (e.Tag) {
        case 273:  // StripOffsets
        case 279:  // StripByteCounts
        case 324:  // TileOffsets
        case 325:  // TileByteCounts
        case 330:  // SubIFDs
        case kCarryThumbnailOffset:
        case kCarryThumbnailLength:
        case kCarryExifPointer:
        case kCarryGPSPointer:
        case kCarryInteropPointer:
            return true;
        default:
            return e.Type == 13;  // IFD
    }
}

// A directory read whole: every entry whose value lies inside the data, where each
// out-of-line value stood (-1 for one inside its entry), and the link.
struct TCarriedDirectory {
    std::vector<TExifRawEntry> Entries;
    std::vector<std::int64_t> ValueOffsets;
    std::uint32_t Next = 0;

    // Index of the first entry with that tag, or -1.
    int Find(std::uint16_t tag) const {
        for (std::size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Tag == tag)
                return int(i);
        return -1;
    }
};

class TExifCapture {
public:
    TExifCapture(const TByteReader& reader, std::int64_t base)
        : reader_(reader), base_(base), budget_(reader.Size()) {}

    // The directory at `position` of the data, once; nothing for one read before, for an
    // empty one or one outside the data.
    // Without `outOfLine` only the values inside their entries are read (a TIFF page's own
    // directory, which may hold megabytes of other data, is wanted for its pointers only).
    std::optional<TCarriedDirectory> Read(std::int64_t position, bool outOfLine = true) {
        if (!visited_.insert(position).second)
            return std::nullopt;
        const std::optional<std::uint16_t> count = reader_.U16(position);
        if (!count || *count == 0)
            return std::nullopt;
        TCarriedDirectory dir;
        for (int i = 0; i < *count; ++i) {
            const std::int64_t entry = position + 2 + 12 * std::int64_t(i);
            if (!reader_.Has(entry, 12))
                return dir;
            ReadEntry(entry, outOfLine, dir);
        }
        dir.Next = reader_.U32(position + 2 + 12 * std::int64_t(*count)).value_or(0);
        return dir;
    }

    // The directory at an offset counted from the block's base.
    std::optional<TCarriedDirectory> ReadAt(std::uint32_t offset) {
        return Read(base_ + std::int64_t(offset));
    }

    // The directory the entry of that tag points to.
    std::optional<TCarriedDirectory> Follow(const TCarriedDirectory& from, std::uint16_t tag) {
        const int i = from.Find(tag);
        const std::optional<std::uint32_t> offset =
            i < 0 ? std::nullopt : Number(from.Entries[std::size_t(i)]);
        return offset ? ReadAt(*offset) : std::nullopt;
    }

    // `length` bytes at an offset counted from the base, within what may still be copied.
    std::optional<QByteArray> Take(std::int64_t offset, std::int64_t length) {
        const std::optional<QByteArrayView> bytes = reader_.Bytes(base_ + offset, length);
        if (!bytes || length > budget_)
            return std::nullopt;
        budget_ -= length;
        return bytes->toByteArray();
    }

    // The first value of a SHORT, LONG or IFD entry.
    std::optional<std::uint32_t> Number(const TExifRawEntry& e) const {
        const TByteReader value(e.Value, reader_.BigEndian());
        if (e.Type == 3)
            return value.U16(0);
        if (e.Type == 4 || e.Type == 13)
            return value.U32(0);
        return std::nullopt;
    }

private:
    void ReadEntry(std::int64_t entry, bool outOfLine, TCarriedDirectory& dir) {
        TExifRawEntry e;
        e.Tag = *reader_.U16(entry);
        e.Type = *reader_.U16(entry + 2);
        e.Count = *reader_.U32(entry + 4);
        const std::int64_t length = std::int64_t(e.Count) * graphicengine::TiffFieldSize(e.Type);
        if (length == 0)
            return;
        std::int64_t at = -1;
        std::optional<QByteArray> value;
        if (length <= 4) {
            value = reader_.Bytes(entry + 8, length)->toByteArray();
        } else if (outOfLine) {
            at = *reader_.U32(entry + 8);
            value = Take(at, length);
        }
        if (!value)
            return;
        e.Value = std::move(*value);
        dir.Entries.push_back(std::move(e));
        dir.ValueOffsets.push_back(at);
    }

    const TByteReader& reader_;
    std::int64_t base_;
    std::int64_t budget_;  // value bytes that may still be copied
    std::unordered_set<std::int64_t> visited_;
};

// Adds an unknown, carriable tag once.
void KeepUnknown(std::vector<TExifRawEntry>& into, const TExifRawEntry& e) {
    if (!TExif::NameOfTag(e.Tag).isEmpty() || IsUncarriedPointer(e))
        return;
    const auto same = [&](const TExifRawEntry& k) { return k.Tag == e.Tag; };
    if (std::none_of(into.begin(), into.end(), same))
        into.push_back(e);
}

// The Exif directory's own parts: unknown tags, the maker's note, the Interop directory.
void CaptureExifDirectory(TExifCapture& capture, const TCarriedDirectory& exif, TExifCarried& out) {
    const int note = exif.Find(kCarryMakerNote);
    if (note >= 0) {
        out.MakerNote = exif.Entries[std::size_t(note)];
        out.MakerNoteOffset = exif.ValueOffsets[std::size_t(note)];
    }
    for (const TExifRawEntry& e : exif.Entries)
        if (e.Tag != kCarryMakerNote)
            KeepUnknown(out.Exif, e);
    if (const std::optional<TCarriedDirectory> interop = capture.Follow(exif, kCarryInteropPointer))
        for (const TExifRawEntry& e : interop->Entries)
            if (!IsUncarriedPointer(e))
                out.Interop.push_back(e);
}

// IFD1 with its JPEG thumbnail; left out whole when it points at data it cannot keep.
void CaptureThumbnail(TExifCapture& capture, std::uint32_t next, TExifCarried& out) {
    const std::optional<TCarriedDirectory> dir = next != 0 ? capture.ReadAt(next) : std::nullopt;
    if (!dir)
        return;
    std::optional<std::uint32_t> offset, length;
    std::vector<TExifRawEntry> kept;
    for (const TExifRawEntry& e : dir->Entries) {
        if (e.Tag == kCarryThumbnailOffset)
            offset = capture.Number(e);
        else if (e.Tag == kCarryThumbnailLength)
            length = capture.Number(e);
        else if (IsUncarriedPointer(e))
            return;  // a strip thumbnail or a sub-directory
        else
            kept.push_back(e);
    }
    if (offset.has_value() != length.has_value())
        return;
    if (offset && *length > 0) {
        std::optional<QByteArray> thumbnail = capture.Take(*offset, *length);
        if (!thumbnail)
            return;
        out.Thumbnail = std::move(*thumbnail);
    }
    out.ThumbnailDirectory = std::move(kept);
}

}  // namespace

std::shared_ptr<const TExifCarried> TExifCarried::Capture(const TByteReader& reader,
                                                          std::int64_t base,
                                                          std::int64_t mainDirectory,
                                                          bool jpegBlock) {
    TExifCapture capture(reader, base);
    const std::optional<TCarriedDirectory> main = capture.Read(mainDirectory, jpegBlock);
    if (!main)
        return nullptr;
    auto out = std::make_shared<TExifCarried>();
    out->BigEndian = reader.BigEndian();
    out->FromJPEG = jpegBlock;

    const std::optional<TCarriedDirectory> exif = capture.Follow(*main, kCarryExifPointer);
    // The GPS pointer may stand in either directory, as the parser takes it.
    std::optional<TCarriedDirectory> gps = capture.Follow(*main, kCarryGPSPointer);
    if (!gps && exif && main->Find(kCarryGPSPointer) < 0)
        gps = capture.Follow(*exif, kCarryGPSPointer);

    if (jpegBlock)
        for (const TExifRawEntry& e : main->Entries)
            KeepUnknown(out->Main, e);
    if (exif)
        CaptureExifDirectory(capture, *exif, *out);
    if (gps)
        for (const TExifRawEntry& e : gps->Entries)
            KeepUnknown(out->GPS, e);
    if (jpegBlock)
        CaptureThumbnail(capture, main->Next, *out);
    if (out->Main.empty() && out->Exif.empty() && out->GPS.empty() && out->Interop.empty() &&
        !out->HasThumbnail() && !out->HasMakerNote())
        return nullptr;
    return out;
}

QByteArray TExifCarried::ValueIn(const TExifRawEntry& entry, bool bigEndian) const {
    const int size = graphicengine::TiffFieldSize(entry.Type);
    if (bigEndian == BigEndian || size == 1)
        return entry.Value;
    // Rationals are two 32-bit numbers; every other number is turned around whole.
    const int unit = entry.Type == 5 || entry.Type == 10 ? 4 : size;
    QByteArray turned = entry.Value;
    for (qsizetype at = 0; at + unit <= turned.size(); at += unit)
        std::reverse(turned.begin() + at, turned.begin() + at + unit);
    return turned;
}

}  // namespace pixmoor::imagebox
