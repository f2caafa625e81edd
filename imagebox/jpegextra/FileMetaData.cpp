/*
 * Puts new metadata into TIFF and PSD files by building only the bytes that change and passing the
 * rest of the old file through as it is. For a TIFF, a replacement first directory with its values
 * and sub-directories is appended after the old data and the header is pointed at it, so no
 * existing offset moves. For a PSD, the image resources section is rebuilt and takes the place of
 * the old one between two cut positions. OverwriteFileMetaData picks the format from the leading
 * bytes, has the matching builder make the new pieces, then hands them to SaveFileParts in file
 * order.
 */
#include "imagebox/jpegextra/FileMetaData.h"

#include "imagebox/icBitmap/codecs/CodecErrors.h"
#include "imagebox/icBitmap/icSaveFile.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "imagebox/jpegextra/TExif.h"
#include "imagebox/jpegextra/TFileInfo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <vector>

namespace pixmoor::imagebox {

namespace {

enum : std::uint16_t {
    kTypeByte = 1,
    kTypeLong = 4,
    kTagIPTC = 33723,
    kTagPhotoshop = 34377,
    kTagExifDirectory = 34665,
    kTagGPSDirectory = 34853,
};
constexpr std::uint32_t kMaxDirectoryEntries = 4096;

// The main-directory attributes that travel with the Exif list; every other main-directory tag
// of a page (size, strips, resolution...) stays as the file has it.
bool IsDescriptiveTag(std::uint32_t tag) {
    switch (tag) {
        case 270:    // ImageDescription
        case 271:    // Make
        case 272:    // Model
        case 274:    // Orientation
        case 305:    // Software
        case 306:    // DateTime
        case 315:    // Artist
        case 33432:  // Copyright
            return true;
        default:
            return false;
    }
}

// Tags matched here are dropped from the old directory even when the records supply no new value,
// so emptying a record removes its entry from the page.
bool IsReplacedTag(std::uint32_t tag) {
    return IsDescriptiveTag(tag) || tag == kTagIPTC || tag == kTagPhotoshop ||
           tag == kTagExifDirectory || tag == kTagGPSDirectory;
}

[[noreturn]] void NoTIFF() {
    throw EInvalidGraphic(QStringLiteral("File is not TIFF format"));
}

[[noreturn]] void Corrupt() {
    throw EInvalidGraphic(QStringLiteral("Source file is corrupt"));
}

// One entry of the new directory: either 12 bytes kept from the old one, or a new value.
struct TDirectoryEntry {
    std::uint16_t Tag = 0;
    QByteArray Kept;  // the old entry as it stands; empty for a new one
    // Type, Count and Value are used only while Kept is empty.
    std::uint16_t Type = 0;
    std::uint32_t Count = 0;
    QByteArray Value;  // in the file's byte order
};

// The bytes of a BYTE or UNDEFINED entry's value, inline or at its offset.
QByteArrayView EntryBytes(const TByteReader& reader, std::int64_t entry) {
    // The caller must have checked that the whole 12-byte entry lies in the data. Count is taken
    // as a byte count: 3 bytes sit in the entry itself at entry + 8, while 20 bytes lie at the
    // offset stored there.
    const std::uint32_t count = *reader.U32(entry + 4);
    const std::int64_t at = count <= 4 ? entry + 8 : std::int64_t(*reader.U32(entry + 8));
    const std::optional<QByteArrayView> bytes = reader.Bytes(at, count);
    if (!bytes)
        Corrupt();
    return *bytes;
}

// The count is in units of the type, not in bytes, and the value must already be in the file's
// byte order.
void AddEntry(std::vector<TDirectoryEntry>& entries, std::uint16_t tag, std::uint16_t type,
              std::uint32_t count, QByteArray value) {
    TDirectoryEntry e;
    e.Tag = tag;
    e.Type = type;
    e.Count = count;
    e.Value = std::move(value);
    entries.push_back(std::move(e));
}

// The Photoshop resources of the new directory: the old block with the record put in, or the
// record's own block when the page had none.
QByteArray PhotoshopResources(const TByteReader& reader, std::optional<std::int64_t> oldEntry,
                              const TFileInfo& fileInfo) {
    if (oldEntry)
        return fileInfo.MergeResources(EntryBytes(reader, *oldEntry));
    // An empty result means that no Photoshop entry is written.
    return fileInfo.HasResources() ? fileInfo.WriteResources() : QByteArray();
}

}  // namespace

TTIFFMetaDataParts TIFFMetaDataParts(QByteArrayView tiff, const TFileInfo& fileInfo,
                                     const TExif& exif) {
    if (tiff.size() < 8 || (!tiff.startsWith("II") && !tiff.startsWith("MM")))
        NoTIFF();
    const bool big = tiff[0] == 'M';
    const TByteReader reader(tiff, big);
    if (reader.U16(2) != 42)
        NoTIFF();
    const std::int64_t first = *reader.U32(4);
    const std::optional<std::uint16_t> count = reader.U16(first);
    // This one check covers the entries and the four-byte link after them, so the unchecked reads
    // below stay in range. With 10 entries, 124 bytes must follow the count.
    if (!count || *count == 0 || *count > kMaxDirectoryEntries ||
        !reader.Has(first + 2, 12 * std::int64_t(*count) + 4))
        Corrupt();
    const std::uint32_t nextPage = *reader.U32(first + 2 + 12 * std::int64_t(*count));

    // The old directory without the metadata tags, then the new metadata entries.
    std::vector<TDirectoryEntry> entries;
    std::optional<std::int64_t> oldPhotoshop;
    for (std::int64_t i = 0; i < *count; ++i) {
        const std::int64_t entry = first + 2 + 12 * i;
        const std::uint16_t tag = *reader.U16(entry);
        // Noted before the skip below, because the old block is still needed for merging. If the
        // tag occurs twice, the last one counts.
        if (tag == kTagPhotoshop)
            oldPhotoshop = entry;
        if (IsReplacedTag(tag))
            continue;
        TDirectoryEntry kept;
        kept.Tag = tag;
        // The entry may hold an absolute file offset. It stays valid because the new head is also
        // 8 bytes long and everything after it keeps its position.
        kept.Kept = tiff.sliced(entry, 12).toByteArray();
        entries.push_back(std::move(kept));
    }
    for (TExif::Entry& e : exif.Entries(edMain, big))
        if (IsDescriptiveTag(e.Tag))
            AddEntry(entries, e.Tag, e.Type, e.Count, std::move(e.Value));
    if (fileInfo.HasFileInfo()) {
        // Counted in 32-bit units but kept as a byte stream in either byte order.
        const QByteArray iptc = fileInfo.WriteIPTCData();
        // 40 bytes of records give a count of 10.
        AddEntry(entries, kTagIPTC, kTypeLong, std::uint32_t(iptc.size() / 4), iptc);
    }
    const QByteArray photoshop = PhotoshopResources(reader, oldPhotoshop, fileInfo);
    if (!photoshop.isEmpty())
        AddEntry(entries, kTagPhotoshop, kTypeByte, std::uint32_t(photoshop.size()), photoshop);
    const bool exifDirectory = exif.WritesDirectory(edExif);
    const bool gpsDirectory = exif.WritesDirectory(edGPS);
    // Four zero bytes hold the place until the directory's offset is known. They fit inside the
    // entry, so filling them in later does not shift the layout.
    if (exifDirectory)
        AddEntry(entries, kTagExifDirectory, kTypeLong, 1, QByteArray(4, '\0'));
    if (gpsDirectory)
        AddEntry(entries, kTagGPSDirectory, kTypeLong, 1, QByteArray(4, '\0'));
    // TIFF requires entries in ascending tag order. valueOffsets below is indexed in parallel with
    // this list, so the order must not change after this point.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const TDirectoryEntry& a, const TDirectoryEntry& b) { return a.Tag < b.Tag; });

    // Layout after the old data: the directory, its values, the Exif and GPS directories.
    const std::int64_t base = tiff.size() + (tiff.size() & 1);
    // Two bytes of count, 12 per entry and four for the next-page link: 10 entries at 1002 put the
    // first value at 1128.
    std::int64_t valuesEnd = base + 2 + 12 * std::int64_t(entries.size()) + 4;
    std::vector<std::int64_t> valueOffsets(entries.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Kept entries already have their values in the old data, and values of up to four bytes
        // go inside the entry. A 7-byte value at 1128 ends at 1135, so the next one starts at
        // 1136.
        if (entries[i].Kept.isEmpty() && entries[i].Value.size() > 4) {
            valueOffsets[i] = valuesEnd;
            valuesEnd += entries[i].Value.size();
            valuesEnd += valuesEnd & 1;
        }
    }
    std::int64_t exifOffset = 0, gpsOffset = 0;
    const QByteArray subDirectories = exif.SubDirectoryBlock(valuesEnd, big, exifOffset, gpsOffset, tiff);
    // Checked before any offset is narrowed to the 32 bits a TIFF entry can hold.
    if (valuesEnd + subDirectories.size() > 0xFFFFFFFFll)
        throw EInvalidGraphic(QStringLiteral("The TIFF file would exceed 4 GB"));

    QByteArray tail(base - tiff.size(), '\0');
    QByteArray values;
    TByteWriter w(tail, big);
    w.U16(std::uint16_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TDirectoryEntry& e = entries[i];
        if (!e.Kept.isEmpty()) {
            w.Bytes(e.Kept);
            continue;
        }
        if (e.Tag == kTagExifDirectory || e.Tag == kTagGPSDirectory) {
            e.Value.clear();
            TByteWriter(e.Value, big)
                .U32(std::uint32_t(e.Tag == kTagExifDirectory ? exifOffset : gpsOffset));
        }
        w.U16(e.Tag);
        w.U16(e.Type);
        w.U32(e.Count);
        // Must follow the same size test and padding as the layout loop, or the stored offsets
        // would miss their values. The value area starts at an even offset, so padding by the size
        // of `values` gives the same result.
        if (e.Value.size() > 4) {
            w.U32(std::uint32_t(valueOffsets[i]));
            values += e.Value;
            if (values.size() & 1)
                values += '\0';
        } else {
            // Short values are left-aligned: a two-byte value is followed by two zero bytes.
            w.Bytes(e.Value + QByteArray(4 - e.Value.size(), '\0'));
        }
    }
    w.U32(nextPage);
    tail += values + subDirectories;

    TTIFFMetaDataParts parts;
    // The byte-order mark and the number 42 are kept, and the new directory offset completes the 8
    // bytes.
    parts.head = tiff.first(4).toByteArray();
    TByteWriter(parts.head, big).U32(std::uint32_t(base));
    parts.tail = std::move(tail);
    return parts;
}

TPSDResourcesSection PSDResourcesSection(QByteArrayView psd, const TFileInfo& fileInfo,
                                         const TExif& exif) {
    const TByteReader reader(psd, true);
    const std::optional<std::uint16_t> version = reader.U16(4);
    if (!psd.startsWith("8BPS") || !version || (*version != 1 && *version != 2))
        throw EInvalidGraphic(QStringLiteral("Invalid PSD file"));
    const std::optional<std::uint32_t> colorModeLength = reader.U32(26);
    if (!colorModeLength)
        throw EInvalidGraphic(QStringLiteral("Invalid PSD file"));
    TPSDResourcesSection section;
    // The position of the section's length field: a 768-byte colour table puts it at 798.
    section.start = 30 + qsizetype(*colorModeLength);
    const std::optional<std::uint32_t> length = reader.U32(section.start);
    if (!length || !reader.Has(section.start + 4, *length))
        throw EInvalidGraphic(QStringLiteral("Invalid PSD file"));
    section.end = section.start + 4 + qsizetype(*length);
    QByteArray resources = fileInfo.MergeResources(psd.sliced(section.start + 4, *length));
    // The Exif block (resource 0x0422: the block without its "Exif" identifier).
    constexpr std::uint16_t kExifResource = 0x0422;
    const QByteArray app1 = exif.HasBlock() ? exif.APP1Payload() : QByteArray();
    // The old Exif resource is removed first, so a list with nothing to write leaves none and a
    // new block never stands beside an old one.
    resources = TFileInfo::WithoutResources(resources, {kExifResource});
    // The first six bytes of the payload are the identifier, so a payload no longer than that
    // holds no Exif data.
    if (app1.size() > 6)
        resources += TFileInfo::Resource(kExifResource, app1.mid(6));
    TByteWriter(section.bytes, true).U32(std::uint32_t(resources.size()));
    section.bytes += resources;
    return section;
}

void OverwriteFileMetaData(const QString& fileName, const TFileInfo& fileInfo, const TExif& exif) {
    const QFileInfo info(fileName);
    if (!info.exists() || info.isDir())
        throw EFOpenError(QStringLiteral("File not found: ") + info.fileName());
    const QString failed = QStringLiteral("Error overwriting TIFF or PSD Meta Data.");
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(failed);
    // The file is mapped, not copied: its pages and layers go to the new file unchanged.
    const qint64 size = in.size();
    // Null for an empty file or a failed mapping, in which case the contents are read into memory
    // instead. `data` only views one of the two, so `in` and `copy` must outlive the saving below.
    const uchar* mapped = size > 0 ? in.map(0, size) : nullptr;
    const QByteArray copy = mapped ? QByteArray() : in.readAll();
    const QByteArrayView data =
        mapped ? QByteArrayView(reinterpret_cast<const char*>(mapped), size) : QByteArrayView(copy);
    try {
        if (data.startsWith("8BPS")) {
            const TPSDResourcesSection section = PSDResourcesSection(data, fileInfo, exif);
            SaveFileParts(fileName,
                          {data.first(section.start), section.bytes, data.sliced(section.end)});
            return;
        }
        const TTIFFMetaDataParts parts = TIFFMetaDataParts(data, fileInfo, exif);
        // Skipping 8 bytes is valid here because shorter data has already been rejected by
        // TIFFMetaDataParts.
        SaveFileParts(fileName, {parts.head, data.sliced(8), parts.tail});
    } catch (const EFCreateError&) {
        // Caught ahead of the general handler so that a failure to create the new file keeps its
        // own type instead of becoming the general message.
        throw;
    } catch (const EImageBoxError&) {
        throw EInvalidGraphic(failed);
    }
}

}  // namespace pixmoor::imagebox
