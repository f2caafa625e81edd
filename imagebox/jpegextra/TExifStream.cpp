// Parsing Exif blocks into the attribute list and building them back.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/ExifText.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "imagebox/jpegextra/TExif.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace pixmoor::imagebox {

namespace {

constexpr std::uint16_t kExifPointerTag = 34665;
constexpr std::uint16_t kGPSPointerTag = 34853;
constexpr std::uint32_t kMaxEntryCount = 4096;
constexpr std::int64_t kMaxJPEGPayload = 65533;
const QByteArray kExifHeader("Exif\0\0", 6);

int TypeSize(int tiffType) {
    switch (tiffType) {
        case 3:
            return 2;
        case 4:
            return 4;
        case 5:
        case 10:
            return 8;
        default:
            return 1;
    }
}

// ASCII bytes as text: every 0x00 left out, UTF-8 when asked and valid, else one character
// per byte.
QString AsciiText(QByteArrayView bytes, bool utf8) {
    QByteArray kept;
    kept.reserve(bytes.size());
    for (char c : bytes)
        if (c != 0)
            kept.append(c);
    if (utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder(kept);
        if (!decoder.hasError())
            return text;
    }
    return QString::fromLatin1(kept);
}

// Reads the directories of one block into the list.
class TExifParser {
public:
    TExifParser(const TByteReader& reader, std::int64_t base, TExif& exif)
        : reader_(reader), base_(base), exif_(exif) {}

    // Reads the main directory, then the Exif and GPS directories it points to.
    void Run(std::int64_t mainDirectory) {
        if (!ReadDirectory(mainDirectory))
            return;
        for (const std::optional<std::uint32_t>* offset : {&exifOffset_, &gpsOffset_}) {
            if (!offset->has_value())
                continue;
            const std::int64_t position = base_ + std::int64_t(**offset);
            if (position >= reader_.Size() || !ReadDirectory(position))
                return;
        }
    }

private:
    // False when the parse must end here.
    bool ReadDirectory(std::int64_t position) {
        const std::optional<std::uint16_t> count = reader_.U16(position);
        if (!count || *count == 0)
            return false;
        for (int i = 0; i < *count; ++i) {
            const std::int64_t entry = position + 2 + 12 * std::int64_t(i);
            if (!reader_.Has(entry, 12))
                return false;
            const std::uint16_t tag = *reader_.U16(entry);
            const std::uint16_t type = *reader_.U16(entry + 2);
            const std::uint32_t n = *reader_.U32(entry + 4);
            const std::uint32_t field = *reader_.U32(entry + 8);
            if (tag == kExifPointerTag) {
                exifOffset_ = field;
                continue;
            }
            if (tag == kGPSPointerTag) {
                gpsOffset_ = field;
                continue;
            }
            const QString name = TExif::NameOfTag(tag);
            if (name.isEmpty() || n == 0)
                continue;
            if (n > kMaxEntryCount)
                return false;
            const std::optional<QString> value = ReadValue(type, n, entry + 8, field);
            if (!value)
                return false;
            exif_.AppendLine(name, *value);
        }
        return true;
    }

    std::optional<QString> ReadValue(std::uint16_t type, std::uint32_t count,
                                     std::int64_t fieldPosition, std::uint32_t offset) const {
        const int tiffType = (type >= 1 && type <= 5) || type == 10 ? type : 7;
        const std::int64_t length = std::int64_t(count) * TypeSize(tiffType);
        const bool inField = length <= 4 && tiffType != 5 && tiffType != 10;
        const std::optional<QByteArrayView> bytes =
            inField ? reader_.Bytes(fieldPosition, length)
                    : reader_.Bytes(base_ + std::int64_t(offset), length);
        if (!bytes)
            return std::nullopt;
        const TByteReader value(*bytes, reader_.BigEndian());
        if (tiffType == 2)
            return AsciiText(*bytes, exif_.ExifConvertUTF8());
        QStringList items;
        for (std::uint32_t i = 0; i < count; ++i) {
            switch (tiffType) {
                case 1:
                    items << QString::number(*value.U8(i));
                    break;
                case 3:
                    items << QString::number(*value.U16(2 * i));
                    break;
                case 4:
                    items << QString::number(*value.U32(4 * i));
                    break;
                case 5:
                    items << QString::number(*value.U32(8 * i)) + '/' +
                                 QString::number(*value.U32(8 * i + 4));
                    break;
                case 10:
                    items << QString::number(std::int32_t(*value.U32(8 * i))) + '/' +
                                 QString::number(*value.U32(8 * i + 4));
                    break;
                default:
                    items << QStringLiteral("%1").arg(*value.U8(i), 2, 16, QChar('0')).toUpper();
                    break;
            }
        }
        return items.join(',');
    }

    const TByteReader& reader_;
    std::int64_t base_;
    TExif& exif_;
    std::optional<std::uint32_t> exifOffset_;
    std::optional<std::uint32_t> gpsOffset_;
};

using TExifEntry = TExif::Entry;

[[noreturn]] void NotANumber(const QString& item) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(item));
}

std::int64_t IntegerItem(const QString& item) {
    const std::optional<std::int64_t> v = ExifText::Integer(item);
    if (!v)
        NotANumber(item);
    return *v;
}

TExifEntry MakeEntry(const TExifLookupRecord& record, const QString& text, bool utf8, bool bigEndian) {
    TExifEntry entry;
    entry.Tag = record.Tag;
    entry.Type = std::uint16_t(TExif::TiffType(record.DataType));
    TByteWriter out(entry.Value, bigEndian);
    if (record.DataType == etAscii) {
        out.Bytes(utf8 ? text.toUtf8() : text.toLatin1());
        out.U8(0);
        entry.Count = std::uint32_t(entry.Value.size());
        return entry;
    }
    const QStringList items = text.split(',');
    for (QString item : items) {
        item = item.trimmed();
        switch (record.DataType) {
            case etByte:
                out.U8(std::uint8_t(IntegerItem(item)));
                break;
            case etShort:
                out.U16(std::uint16_t(IntegerItem(item)));
                break;
            case etLong:
                out.U32(std::uint32_t(IntegerItem(item)));
                break;
            case etRational:
            case etSRational: {
                const QStringList parts =
                    item.contains('/') ? item.split('/') : QStringList{item, "1"};
                if (parts.size() != 2)
                    NotANumber(item);
                out.U32(std::uint32_t(IntegerItem(parts[0])));
                out.U32(std::uint32_t(IntegerItem(parts[1])));
                break;
            }
            default: {
                const std::optional<std::uint8_t> byte = ExifText::HexByte(item);
                if (!byte)
                    throw EConvertError(
                        QStringLiteral("'%1' is not a valid hexadecimal byte").arg(item));
                out.U8(*byte);
                break;
            }
        }
    }
    entry.Count = std::uint32_t(items.size());
    return entry;
}

// The attributes of each directory, ordered by tag; a name present twice is written once
// with the value of its first line. Lines without a value are not written.
std::array<std::vector<TExifEntry>, 3> GroupEntries(const TExif& exif, bool bigEndian) {
    std::array<std::vector<TExifEntry>, 3> groups;
    std::vector<const TExifLookupRecord*> seen;
    for (const TExif::Line& line : exif.Lines()) {
        const TExifLookupRecord* record = TExif::Lookup(line.Name);
        if (!record || line.Value.isEmpty() ||
            std::find(seen.begin(), seen.end(), record) != seen.end())
            continue;
        seen.push_back(record);
        groups[record->Directory].push_back(MakeEntry(*record, line.Value, exif.ExifConvertUTF8(), bigEndian));
    }
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(),
                         [](const TExifEntry& a, const TExifEntry& b) { return a.Tag < b.Tag; });
    return groups;
}

std::int64_t DirectorySize(std::size_t entries) {
    return 2 + 12 * std::int64_t(entries) + 4;
}

std::int64_t ValuesSize(const std::vector<TExifEntry>& entries) {
    std::int64_t size = 0;
    for (const TExifEntry& e : entries)
        if (e.Value.size() > 4)
            size += e.Value.size();
    return size;
}

// Writes the entries of a directory; values longer than four bytes go to `values`, whose
// first byte lies at offset `valuesOffset`.
void WriteEntries(TByteWriter& out, const std::vector<TExifEntry>& entries,
                  std::int64_t valuesOffset, QByteArray& values) {
    for (const TExifEntry& e : entries) {
        out.U16(e.Tag);
        out.U16(e.Type);
        out.U32(e.Count);
        if (e.Value.size() <= 4) {
            QByteArray field = e.Value;
            field.resize(4, '\0');
            out.Bytes(field);
        } else {
            out.U32(std::uint32_t(valuesOffset + values.size()));
            values.append(e.Value);
        }
    }
}

void WritePointer(TByteWriter& out, std::uint16_t tag, std::int64_t offset) {
    out.U16(tag);
    out.U16(4);  // LONG
    out.U32(1);
    out.U32(std::uint32_t(offset));
}

// The Exif and GPS directories and then their values, starting at file offset `start`.
QByteArray SubDirectories(const std::vector<TExifEntry>& exif, const std::vector<TExifEntry>& gps,
                          std::int64_t start, std::int64_t& exifOffset, std::int64_t& gpsOffset,
                          bool bigEndian) {
    exifOffset = start;
    gpsOffset = start + (exif.empty() ? 0 : DirectorySize(exif.size()));
    const std::int64_t exifValues = gpsOffset + (gps.empty() ? 0 : DirectorySize(gps.size()));
    const std::int64_t gpsValues = exifValues + ValuesSize(exif);
    QByteArray out, exifArea, gpsArea;
    TByteWriter w(out, bigEndian);
    if (!exif.empty()) {
        w.U16(std::uint16_t(exif.size()));
        WriteEntries(w, exif, exifValues, exifArea);
        w.U32(0);
    }
    if (!gps.empty()) {
        w.U16(std::uint16_t(gps.size()));
        WriteEntries(w, gps, gpsValues, gpsArea);
        w.U32(0);
    }
    return out + exifArea + gpsArea;
}

}  // namespace

bool TExif::LoadFromStream(QByteArrayView data, bool tiffMode, std::int64_t position) {
    if (data.size() < 20)
        return false;
    const std::int64_t base = tiffMode ? 0 : kExifHeader.size();
    if (!tiffMode && !data.startsWith(kExifHeader))
        return false;
    const QByteArrayView mark = data.sliced(base, 2);
    if (mark != "II" && mark != "MM")
        return false;
    const TByteReader reader(data, mark == "MM");
    if (!tiffMode && reader.U16(base + 2) != 42)
        return false;
    lines_.clear();
    std::int64_t mainDirectory = position;
    if (!tiffMode) {
        const std::optional<std::uint32_t> offset = reader.U32(base + 4);
        if (!offset || base + std::int64_t(*offset) > reader.Size())
            return true;
        mainDirectory = base + std::int64_t(*offset);
    }
    TExifParser(reader, base, *this).Run(mainDirectory);
    return true;
}

std::vector<TExif::Entry> TExif::Entries(TExifDirectory directory, bool bigEndian) const {
    return GroupEntries(*this, bigEndian)[directory];
}

QByteArray TExif::SubDirectoryBlock(std::int64_t start, bool bigEndian, std::int64_t& exifOffset,
                                    std::int64_t& gpsOffset) const {
    const auto groups = GroupEntries(*this, bigEndian);
    exifOffset = gpsOffset = 0;
    if (groups[edExif].empty() && groups[edGPS].empty())
        return {};
    const QByteArray block = SubDirectories(groups[edExif], groups[edGPS], start, exifOffset, gpsOffset, bigEndian);
    if (groups[edExif].empty())
        exifOffset = 0;
    if (groups[edGPS].empty())
        gpsOffset = 0;
    return block;
}

int TExif::SaveToStream(QByteArray& stream, bool tiffMode, std::int64_t startPosition,
                        std::int64_t* nextDirectoryPosition) const {
    if (lines_.empty())
        return 0;
    const auto groups = GroupEntries(*this, false);
    const std::vector<TExifEntry>& main = groups[edMain];
    const std::vector<TExifEntry>& exif = groups[edExif];
    const std::vector<TExifEntry>& gps = groups[edGPS];
    const int pointers = int(!exif.empty()) + int(!gps.empty());
    std::int64_t exifOffset = 0, gpsOffset = 0;

    if (tiffMode) {
        if (pointers == 0)
            return 0;
        const std::int64_t next = startPosition + 12 * pointers;
        const QByteArray sub = SubDirectories(exif, gps, next + 4, exifOffset, gpsOffset, false);
        QByteArray block;
        TByteWriter w(block, false);
        if (!exif.empty())
            WritePointer(w, kExifPointerTag, exifOffset);
        if (!gps.empty())
            WritePointer(w, kGPSPointerTag, gpsOffset);
        w.U32(0);
        block += sub;
        if (stream.size() < startPosition + block.size())
            stream.resize(startPosition + block.size(), '\0');
        std::copy(block.begin(), block.end(), stream.begin() + startPosition);
        if (nextDirectoryPosition)
            *nextDirectoryPosition = next;
        return pointers;
    }

    if (main.empty() && pointers == 0)
        return 0;
    // Offsets count from the byte-order mark; the main directory starts at 8.
    const std::size_t mainCount = main.size() + std::size_t(pointers);
    const std::int64_t mainValues = 8 + DirectorySize(mainCount);
    const std::int64_t subStart = mainValues + ValuesSize(main);
    const QByteArray sub = SubDirectories(exif, gps, subStart, exifOffset, gpsOffset, false);
    QByteArray tiff, mainArea;
    TByteWriter w(tiff, false);
    w.Bytes("II");
    w.U16(42);
    w.U32(8);
    w.U16(std::uint16_t(mainCount));
    WriteEntries(w, main, mainValues, mainArea);
    if (!exif.empty())
        WritePointer(w, kExifPointerTag, exifOffset);
    if (!gps.empty())
        WritePointer(w, kGPSPointerTag, gpsOffset);
    w.U32(0);
    tiff += mainArea + sub;
    if (kExifHeader.size() + tiff.size() > kMaxJPEGPayload)
        throw EInvalidGraphic(QStringLiteral("The Exif data is too large for a JPEG segment."));
    stream += kExifHeader + tiff;
    if (nextDirectoryPosition)
        *nextDirectoryPosition = 0;
    return 0;
}

}  // namespace pixmoor::imagebox
