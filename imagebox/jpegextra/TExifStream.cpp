// Parsing Exif blocks into the attribute list and building them back.
#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/ExifText.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "imagebox/jpegextra/TExif.h"
#include "platform/graphicengine/TiffFieldSize.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace pixmoor::imagebox {

namespace {

constexpr std::uint16_t kExifPointerTag = 34665;
constexpr std::uint16_t kGPSPointerTag = 34853;
constexpr std::uint32_t kMaxEntryCount = 4096;
constexpr std::int64_t kMaxJPEGPayload = 65533;
const QByteArray kExifHeader("Exif\0\0", 6);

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
            const bool sized = graphicengine::TiffFieldSize(type) != 0;
            exif_.AppendLine(name, *value, sized ? type : std::uint16_t(7));
        }
        return true;
    }

    std::optional<QString> ReadValue(std::uint16_t type, std::uint32_t count,
                                     std::int64_t fieldPosition, std::uint32_t offset) const {
        // Types of other sizes are kept as their bytes, in file order.
        const int size = graphicengine::TiffFieldSize(type);
        const bool known = (type >= 1 && type <= 5) || type == 10;
        const int tiffType = known || size != 0 ? type : 7;
        const std::int64_t length = std::int64_t(count) * std::max(size, 1);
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
        const auto rational = [&](std::uint32_t i, bool isSigned) {
            const std::uint32_t n = *value.U32(8 * i), d = *value.U32(8 * i + 4);
            return isSigned
                       ? QString::number(std::int32_t(n)) + '/' + QString::number(std::int32_t(d))
                       : QString::number(n) + '/' + QString::number(d);
        };
        if (!known) {
            for (char byte : *bytes)
                items << QStringLiteral("%1").arg(std::uint8_t(byte), 2, 16, QChar('0')).toUpper();
            return items.join(',');
        }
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
                    items << rational(i, false);
                    break;
                case 10:
                    items << rational(i, true);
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

// The value bytes of a text for one field type; throws EConvertError when an item does not
// convert. Types the list keeps as bytes (other than BYTE, ASCII, SHORT, LONG, RATIONAL,
// SRATIONAL) take their hexadecimal bytes, turned into the wanted byte order when the block
// they were read from had the other one.
TExifEntry EntryOfType(std::uint16_t tag, std::uint16_t type, const QString& text, bool utf8,
                       bool bigEndian, bool readBigEndian) {
    TExifEntry entry;
    entry.Tag = tag;
    entry.Type = type;
    TByteWriter out(entry.Value, bigEndian);
    if (type == 2) {
        out.Bytes(utf8 ? text.toUtf8() : text.toLatin1());
        out.U8(0);
        entry.Count = std::uint32_t(entry.Value.size());
        return entry;
    }
    const QStringList items = text.split(',');
    for (QString item : items) {
        item = item.trimmed();
        switch (type) {
            case 1:
                out.U8(std::uint8_t(IntegerItem(item)));
                break;
            case 3:
                out.U16(std::uint16_t(IntegerItem(item)));
                break;
            case 4:
                out.U32(std::uint32_t(IntegerItem(item)));
                break;
            case 5:
            case 10: {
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
    const int size = graphicengine::TiffFieldSize(type);
    const bool numbers = type == 1 || type == 3 || type == 4 || type == 5 || type == 10;
    if (numbers) {
        entry.Count = std::uint32_t(items.size());
    } else {
        if (size == 0 || entry.Value.size() % size != 0)
            throw EConvertError(QStringLiteral("The value does not fill its field type"));
        entry.Count = std::uint32_t(entry.Value.size() / size);
        const int unit = type == 12 ? 8 : size == 8 ? 4 : size;
        if (bigEndian != readBigEndian && unit > 1)
            for (qsizetype at = 0; at + unit <= entry.Value.size(); at += unit)
                std::reverse(entry.Value.begin() + at, entry.Value.begin() + at + unit);
    }
    return entry;
}

// Whether every item of a SHORT value fits 16 bits.
bool FitsShort(const QString& text) {
    for (const QString& item : text.split(',')) {
        const std::optional<std::int64_t> v = ExifText::Integer(item);
        if (v && (*v < 0 || *v > 0xFFFF))
            return false;
    }
    return true;
}

// The entry of a line: a value read from a block is written in the type it had there (a SHORT
// grown beyond 16 bits as a LONG), a value set from a text in the table's type; when the text
// does not convert to that type, the other one is tried.
TExifEntry MakeEntry(const TExifLookupRecord& record, const TExif::Line& line, const TExif& exif,
                     bool bigEndian) {
    const auto table = std::uint16_t(TExif::TiffType(record.DataType));
    const auto widened = [&line](std::uint16_t type) {
        return type == 3 && !FitsShort(line.Value) ? std::uint16_t(4) : type;
    };
    const std::uint16_t first = widened(line.Type != 0 ? line.Type : table);
    const std::uint16_t second = widened(table);
    const bool utf8 = exif.ExifConvertUTF8();
    try {
        return EntryOfType(record.Tag, first, line.Value, utf8, bigEndian, exif.ReadBigEndian());
    } catch (const EConvertError&) {
        if (second == first)
            throw;
        return EntryOfType(record.Tag, second, line.Value, utf8, bigEndian, exif.ReadBigEndian());
    }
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
        groups[record->Directory].push_back(MakeEntry(*record, line, exif, bigEndian));
    }
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(),
                         [](const TExifEntry& a, const TExifEntry& b) { return a.Tag < b.Tag; });
    return groups;
}

// Pieces of a block in the order they are laid out; the maker's note goes where it fits.
enum TExifPiece : int {
    kPieceMain,
    kPieceMainValues,
    kPieceExif,
    kPieceGPS,
    kPieceExifValues,
    kPieceGPSValues,
    kPieceInterop,
    kPieceInteropValues,
    kPieceIFD1,
    kPieceIFD1Values,
    kPieceThumbnail,
    kPieceMakerNote,
    kPieceCount
};

// The directories of a block, each with the pieces of its table and of its values.
enum TExifOutDir : int { kOutMain, kOutExif, kOutGPS, kOutInterop, kOutIFD1, kOutDirCount };
constexpr std::array<std::pair<int, int>, kOutDirCount> kOutDirPieces = {{
    {kPieceMain, kPieceMainValues},
    {kPieceExif, kPieceExifValues},
    {kPieceGPS, kPieceGPSValues},
    {kPieceInterop, kPieceInteropValues},
    {kPieceIFD1, kPieceIFD1Values},
}};

constexpr std::uint16_t kInteropPointerTag = 40965;
constexpr std::uint16_t kMakerNoteTag = 37500;
constexpr std::uint16_t kThumbnailOffsetTag = 513;
constexpr std::uint16_t kThumbnailLengthTag = 514;

// An entry to write; when Target is set its value is the offset of that piece.
struct TExifOutEntry {
    TExifEntry Entry;
    int Target = -1;
};

struct TExifOutDirectory {
    std::vector<TExifOutEntry> Entries;
    int Next = -1;  // piece the next-directory field points to
};

// Everything one block holds, before it is laid out.
struct TExifPlan {
    bool BigEndian = false;
    bool Headless = false;  // TIFF mode: the main table is the page's pointer entries, no count
    std::array<TExifOutDirectory, kOutDirCount> Dirs;
    QByteArray Thumbnail;
    QByteArray MakerNote;
    std::int64_t MakerNoteAt = -1;  // wanted offset of the note, -1 for anywhere
    bool MakerNoteInPlace = false;  // its bytes already stand at MakerNoteAt
    std::int64_t MakerNoteFrom = -1;  // where the note stood in the block it was read from
    bool MakerNoteBigEndian = false;  // that block's byte order
};

using TExifPieceOffsets = std::array<std::int64_t, kPieceCount>;

// Maker's notes whose directory follows a header of the maker's and counts its value offsets
// from the block's TIFF header as a plain directory does: the header's first bytes and where
// the directory starts.
struct TTiffCountedNote {
    QByteArrayView header;
    std::int64_t directory;
};
constexpr std::array<TTiffCountedNote, 7> kTiffCountedNotes{{
    {QByteArrayView("Panasonic\0", 10), 12},
    {QByteArrayView("SONY DSC "), 12},
    {QByteArrayView("SONY CAM "), 12},
    {QByteArrayView("SONY MOBILE"), 12},
    {QByteArrayView("OLYMP\0", 6), 8},
    {QByteArrayView("EPSON\0", 6), 8},
    {QByteArrayView("SANYO\0", 6), 8},
}};

// Where a note's directory would start: behind one of those headers, else at its first byte.
std::int64_t MakerNoteDirectoryAt(const QByteArray& note) {
    for (const TTiffCountedNote& known : kTiffCountedNotes)
        if (note.startsWith(known.header))
            return known.directory;
    return 0;
}

// A maker's note placed at `to` in a block of byte order `big`. A note that is a directory
// (plain, as Canon cameras write it, or behind a header named above) holding its own values at
// offsets counted as the block's are is made fit for the new place and order: its value
// offsets move with it, its numbers take the block's order. Any other note stays as it is:
// other notes with a header of their own count their offsets from it and name their own byte
// order.
QByteArray PlacedMakerNote(const QByteArray& note, bool noteBig, std::int64_t from, std::int64_t to,
                           bool big) {
    if (from < 0 || (from == to && noteBig == big))
        return note;
    const TByteReader in(note, noteBig);
    const std::int64_t directory = MakerNoteDirectoryAt(note);
    const std::optional<std::uint16_t> count = in.U16(directory);
    if (!count || *count == 0 || !in.Has(directory + 2, 12 * std::int64_t(*count)))
        return note;
    struct Field {
        std::int64_t entry;
        std::uint16_t type;
        std::int64_t length;
        std::int64_t at;  // the value's place in the note; -1 inside the entry
    };
    std::vector<Field> fields;
    for (int i = 0; i < *count; ++i) {
        const std::int64_t entry = directory + 2 + 12 * std::int64_t(i);
        const std::uint16_t type = *in.U16(entry + 2);
        const int size = graphicengine::TiffFieldSize(type);
        if (size == 0)
            return note;
        const std::int64_t length = std::int64_t(*in.U32(entry + 4)) * size;
        std::int64_t at = -1;
        if (length > 4) {
            at = std::int64_t(*in.U32(entry + 8)) - from;
            if (at < 0 || !in.Has(at, length))
                return note;  // a value outside the note: not a note of that kind
        }
        fields.push_back({entry, type, length, at});
    }
    QByteArray out = note;
    const auto put = [&](std::int64_t at, std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[qsizetype(at + i)] = char(value >> (8 * (big ? bytes - 1 - i : i)));
    };
    // The numbers of a value, unit by unit, in the new order.
    const auto putValue = [&](std::int64_t at, std::uint16_t type, std::int64_t length) {
        const int size = graphicengine::TiffFieldSize(type);
        const int unit = type == 5 || type == 10 ? 4 : size;
        for (std::int64_t u = 0; u + unit <= length; u += unit) {
            std::uint64_t v = 0;
            for (int i = 0; i < unit; ++i)
                v = (v << 8) | std::uint8_t(note[qsizetype(at + u + (noteBig ? i : unit - 1 - i))]);
            put(at + u, v, unit);
        }
    };
    put(directory, *count, 2);
    for (const Field& f : fields) {
        put(f.entry, *in.U16(f.entry), 2);
        put(f.entry + 2, f.type, 2);
        put(f.entry + 4, *in.U32(f.entry + 4), 4);
        if (f.at < 0) {
            putValue(f.entry + 8, f.type, f.length);
        } else {
            put(f.entry + 8, std::uint64_t(f.at + to), 4);
            putValue(f.at, f.type, f.length);
        }
    }
    return out;
}

void AddOutEntries(TExifOutDirectory& dir, const std::vector<TExifEntry>& entries) {
    for (const TExifEntry& e : entries)
        dir.Entries.push_back({e});
}

void AddCarriedEntries(TExifOutDirectory& dir, const TExifCarried& carried,
                       const std::vector<TExifRawEntry>& entries, bool bigEndian) {
    for (const TExifRawEntry& e : entries)
        dir.Entries.push_back({TExifEntry{e.Tag, e.Type, e.Count, carried.ValueIn(e, bigEndian)}});
}

void AddPointerEntry(TExifOutDirectory& dir, std::uint16_t tag, int target) {
    dir.Entries.push_back({TExifEntry{tag, 4, 1, {}}, target});
}

// The Exif, GPS and Interop directories and the maker's note of a carried block.
void PlanCarriedSubDirectories(TExifPlan& plan, const TExifCarried& carried) {
    auto& dirs = plan.Dirs;
    AddCarriedEntries(dirs[kOutExif], carried, carried.Exif, plan.BigEndian);
    // Unknown GPS tags only travel with GPS attributes the user kept.
    if (!dirs[kOutGPS].Entries.empty())
        AddCarriedEntries(dirs[kOutGPS], carried, carried.GPS, plan.BigEndian);
    AddCarriedEntries(dirs[kOutInterop], carried, carried.Interop, plan.BigEndian);
    if (!dirs[kOutInterop].Entries.empty())
        AddPointerEntry(dirs[kOutExif], kInteropPointerTag, kPieceInterop);
    if (!carried.HasMakerNote())
        return;
    const TExifRawEntry& note = carried.MakerNote;
    if (note.Value.size() <= 4) {
        dirs[kOutExif].Entries.push_back({TExifEntry{note.Tag, note.Type, note.Count, note.Value}});
        return;
    }
    // The note's bytes stay as they are where they can (PlacedMakerNote).
    plan.MakerNote = note.Value;
    plan.MakerNoteFrom = carried.MakerNoteOffset;
    plan.MakerNoteBigEndian = carried.BigEndian;
    dirs[kOutExif].Entries.push_back({TExifEntry{kMakerNoteTag, note.Type, note.Count, {}}, kPieceMakerNote});
}

// IFD1 and its thumbnail, behind the main directory.
void PlanThumbnail(TExifPlan& plan, const TExifCarried& carried) {
    TExifOutDirectory& ifd1 = plan.Dirs[kOutIFD1];
    AddCarriedEntries(ifd1, carried, carried.ThumbnailDirectory, plan.BigEndian);
    if (!carried.Thumbnail.isEmpty()) {
        plan.Thumbnail = carried.Thumbnail;
        AddPointerEntry(ifd1, kThumbnailOffsetTag, kPieceThumbnail);
        QByteArray length;
        TByteWriter(length, plan.BigEndian).U32(std::uint32_t(carried.Thumbnail.size()));
        ifd1.Entries.push_back({TExifEntry{kThumbnailLengthTag, 4, 1, length}});
    }
    plan.Dirs[kOutMain].Next = kPieceIFD1;
}

// The directories of a block: the groups of the list (values in the plan's byte order) and
// what `carried` adds. JPEG mode has the main directory and may have IFD1; TIFF mode writes
// only the page's pointer entries in place of the main directory.
TExifPlan MakePlan(const std::array<std::vector<TExifEntry>, 3>& groups, bool bigEndian,
                   bool jpegMode, const TExifCarried* carried, bool withThumbnail) {
    TExifPlan plan;
    plan.BigEndian = bigEndian;
    plan.Headless = !jpegMode;
    auto& dirs = plan.Dirs;
    AddOutEntries(dirs[kOutExif], groups[edExif]);
    AddOutEntries(dirs[kOutGPS], groups[edGPS]);
    if (carried)
        PlanCarriedSubDirectories(plan, *carried);
    if (jpegMode) {
        AddOutEntries(dirs[kOutMain], groups[edMain]);
        // A TIFF page's own tags belong to its file, not to an APP1 block.
        if (carried && carried->FromJPEG) {
            AddCarriedEntries(dirs[kOutMain], *carried, carried->Main, bigEndian);
            if (withThumbnail && carried->HasThumbnail())
                PlanThumbnail(plan, *carried);
        }
    }
    if (!dirs[kOutExif].Entries.empty())
        AddPointerEntry(dirs[kOutMain], kExifPointerTag, kPieceExif);
    if (!dirs[kOutGPS].Entries.empty())
        AddPointerEntry(dirs[kOutMain], kGPSPointerTag, kPieceGPS);
    for (TExifOutDirectory& dir : dirs)
        std::stable_sort(dir.Entries.begin(), dir.Entries.end(),
                         [](const TExifOutEntry& a, const TExifOutEntry& b) { return a.Entry.Tag < b.Entry.Tag; });
    return plan;
}

TExifPieceOffsets PieceSizes(const TExifPlan& plan) {
    TExifPieceOffsets sizes{};
    for (int d = 0; d < kOutDirCount; ++d) {
        const auto& entries = plan.Dirs[std::size_t(d)].Entries;
        if (entries.empty())
            continue;
        const bool headless = d == kOutMain && plan.Headless;
        sizes[std::size_t(kOutDirPieces[std::size_t(d)].first)] = (headless ? 0 : 2) + 12 * std::int64_t(entries.size()) + 4;
        std::int64_t values = 0;
        for (const TExifOutEntry& e : entries)
            if (e.Target < 0 && e.Entry.Value.size() > 4)
                values += e.Entry.Value.size();
        sizes[std::size_t(kOutDirPieces[std::size_t(d)].second)] = values;
    }
    sizes[kPieceThumbnail] = plan.Thumbnail.size();
    sizes[kPieceMakerNote] = plan.MakerNoteInPlace ? 0 : plan.MakerNote.size();
    return sizes;
}

// Places the pieces one after the other from `cursor`. The maker's note goes to its wanted
// offset when what comes before it fits there (the gap stays zero); every piece that does not
// fit before it follows it. `end` receives the end of the last piece.
TExifPieceOffsets PlacePieces(const TExifPlan& plan, const TExifPieceOffsets& sizes,
                              std::int64_t cursor, std::int64_t& end) {
    TExifPieceOffsets offsets;
    offsets.fill(-1);
    bool notePending = sizes[kPieceMakerNote] > 0;
    if (plan.MakerNoteInPlace)
        offsets[kPieceMakerNote] = plan.MakerNoteAt;
    const auto placeNote = [&](std::int64_t at) {
        offsets[kPieceMakerNote] = at;
        cursor = at + sizes[kPieceMakerNote];
        notePending = false;
    };
    for (int p = 0; p < kPieceMakerNote; ++p) {
        const std::int64_t size = sizes[std::size_t(p)];
        if (notePending && plan.MakerNoteAt >= cursor && cursor + size > plan.MakerNoteAt)
            placeNote(plan.MakerNoteAt);
        offsets[std::size_t(p)] = cursor;
        cursor += size;
    }
    if (notePending)
        placeNote(std::max(cursor, plan.MakerNoteAt));
    end = cursor;
    return offsets;
}

void PutBytes(QByteArray& out, std::int64_t at, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), out.begin() + at);
}

// Writes every piece into a zeroed buffer that starts at offset `origin`.
QByteArray RenderPlan(const TExifPlan& plan, const TExifPieceOffsets& offsets, std::int64_t origin,
                      std::int64_t end) {
    QByteArray out(end - origin, '\0');
    for (int d = 0; d < kOutDirCount; ++d) {
        const TExifOutDirectory& dir = plan.Dirs[std::size_t(d)];
        if (dir.Entries.empty())
            continue;
        const auto [tablePiece, valuesPiece] = kOutDirPieces[std::size_t(d)];
        QByteArray table, values;
        TByteWriter w(table, plan.BigEndian);
        if (!(d == kOutMain && plan.Headless))
            w.U16(std::uint16_t(dir.Entries.size()));
        for (const TExifOutEntry& e : dir.Entries) {
            w.U16(e.Entry.Tag);
            w.U16(e.Entry.Type);
            w.U32(e.Entry.Count);
            if (e.Target >= 0) {
                w.U32(std::uint32_t(offsets[std::size_t(e.Target)]));
            } else if (e.Entry.Value.size() <= 4) {
                QByteArray field = e.Entry.Value;
                field.resize(4, '\0');
                w.Bytes(field);
            } else {
                w.U32(std::uint32_t(offsets[std::size_t(valuesPiece)] + values.size()));
                values.append(e.Entry.Value);
            }
        }
        w.U32(dir.Next >= 0 ? std::uint32_t(offsets[std::size_t(dir.Next)]) : 0);
        PutBytes(out, offsets[std::size_t(tablePiece)] - origin, table);
        PutBytes(out, offsets[std::size_t(valuesPiece)] - origin, values);
    }
    if (!plan.Thumbnail.isEmpty())
        PutBytes(out, offsets[kPieceThumbnail] - origin, plan.Thumbnail);
    if (!plan.MakerNoteInPlace && !plan.MakerNote.isEmpty())
        PutBytes(out, offsets[kPieceMakerNote] - origin,
                 PlacedMakerNote(plan.MakerNote, plan.MakerNoteBigEndian, plan.MakerNoteFrom,
                                 offsets[kPieceMakerNote], plan.BigEndian));
    return out;
}

// Lays the plan out from `start` (offsets count from `origin`) and writes it.
QByteArray LayOut(const TExifPlan& plan, std::int64_t origin, std::int64_t start, TExifPieceOffsets& offsets) {
    std::int64_t end = 0;
    offsets = PlacePieces(plan, PieceSizes(plan), start, end);
    return RenderPlan(plan, offsets, origin, end);
}

// An APP1 payload: "Exif\0\0", the TIFF header, then the plan from offset 8 (the main
// directory there too, unless a maker's note in place pushed it behind the note).
QByteArray JPEGBlock(const TExifPlan& plan) {
    TExifPieceOffsets offsets;
    QByteArray tiff = LayOut(plan, 0, 8, offsets);
    QByteArray header;
    TByteWriter w(header, plan.BigEndian);
    w.Bytes(plan.BigEndian ? "MM" : "II");
    w.U16(42);
    w.U32(std::uint32_t(offsets[kPieceMain]));
    PutBytes(tiff, 0, header);
    return kExifHeader + tiff;
}

using TExifGroups = std::array<std::vector<TExifEntry>, 3>;

// The JPEG block of a list with carried parts, in the parsed block's byte order: whole; then
// without the thumbnail directory; then with the note wherever it fits. Empty when none fits;
// `lost` names what had to be left out.
QByteArray CarriedJPEGBlock(const TExif& exif, const TExifCarried& carried, QStringList& lost) {
    const TExifGroups groups = GroupEntries(exif, carried.BigEndian);
    for (auto [thumbnail, noteInPlace] : {std::pair{true, true}, {false, true}, {false, false}}) {
        TExifPlan plan = MakePlan(groups, carried.BigEndian, true, &carried, thumbnail);
        if (noteInPlace && carried.FromJPEG)
            plan.MakerNoteAt = carried.MakerNoteOffset;
        const QByteArray block = JPEGBlock(plan);
        if (block.size() <= kMaxJPEGPayload) {
            if (!thumbnail && carried.HasThumbnail())
                lost << QStringLiteral("EXIF thumbnail");
            return block;
        }
    }
    if (carried.HasThumbnail())
        lost << QStringLiteral("EXIF thumbnail");
    lost << QStringLiteral("maker's note and other camera tags");
    return {};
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
    carried_.reset();
    source_.reset();
    bigEndian_ = reader.BigEndian();
    std::int64_t mainDirectory = position;
    if (!tiffMode) {
        const std::optional<std::uint32_t> offset = reader.U32(base + 4);
        if (!offset || base + std::int64_t(*offset) > reader.Size())
            return true;
        mainDirectory = base + std::int64_t(*offset);
    }
    TExifParser(reader, base, *this).Run(mainDirectory);
    carried_ = TExifCarried::Capture(reader, base, mainDirectory, !tiffMode);
    if (!tiffMode)
        source_ = std::make_shared<const Source>(
            Source{data.toByteArray(), lines_, convertUTF8_, carried_});
    return true;
}

std::vector<TExif::Entry> TExif::Entries(TExifDirectory directory, bool bigEndian) const {
    return GroupEntries(*this, bigEndian)[directory];
}

bool TExif::WritesDirectory(TExifDirectory directory) const {
    const TExifGroups groups = GroupEntries(*this, false);
    if (directory == edMain || (groups[edExif].empty() && groups[edGPS].empty()))
        return false;
    const TExifPlan plan = MakePlan(groups, false, false, carried_.get(), false);
    return !plan.Dirs[directory == edExif ? kOutExif : kOutGPS].Entries.empty();
}

QByteArray TExif::SubDirectoryBlock(std::int64_t start, bool bigEndian, std::int64_t& exifOffset,
                                    std::int64_t& gpsOffset, QByteArrayView file) const {
    const TExifGroups groups = GroupEntries(*this, bigEndian);
    exifOffset = gpsOffset = 0;
    if (groups[edExif].empty() && groups[edGPS].empty())
        return {};
    TExifPlan plan = MakePlan(groups, bigEndian, false, carried_.get(), false);
    plan.Dirs[kOutMain].Entries.clear();
    // Past the 8-byte header, which a rewrite may change.
    if (carried_ && carried_->MakerNoteOffset >= 8 && !plan.MakerNote.isEmpty() &&
        file.size() - plan.MakerNote.size() >= carried_->MakerNoteOffset &&
        file.sliced(carried_->MakerNoteOffset, plan.MakerNote.size()) == plan.MakerNote) {
        plan.MakerNoteAt = carried_->MakerNoteOffset;
        plan.MakerNoteInPlace = true;
    }
    TExifPieceOffsets offsets;
    const QByteArray block = LayOut(plan, start, start, offsets);
    if (!plan.Dirs[kOutExif].Entries.empty())
        exifOffset = offsets[kPieceExif];
    if (!plan.Dirs[kOutGPS].Entries.empty())
        gpsOffset = offsets[kPieceGPS];
    return block;
}

int TExif::SaveToStream(QByteArray& stream, bool tiffMode, std::int64_t startPosition,
                        std::int64_t* nextDirectoryPosition) const {
    if (!tiffMode) {
        stream += APP1Payload();
        if (nextDirectoryPosition)
            *nextDirectoryPosition = 0;
        return 0;
    }
    if (lines_.empty())
        return 0;
    const TExifGroups groups = GroupEntries(*this, false);
    if (groups[edExif].empty() && groups[edGPS].empty())
        return 0;
    const TExifPlan plan = MakePlan(groups, false, false, carried_.get(), false);
    const int pointers = int(plan.Dirs[kOutMain].Entries.size());
    TExifPieceOffsets offsets;
    const QByteArray block = LayOut(plan, startPosition, startPosition, offsets);
    if (stream.size() < startPosition + block.size())
        stream.resize(startPosition + block.size(), '\0');
    PutBytes(stream, startPosition, block);
    if (nextDirectoryPosition)
        *nextDirectoryPosition = startPosition + 12 * pointers;
    return pointers;
}

QByteArray TExif::APP1Payload(QStringList* lost) const {
    const QByteArray unchanged = UnchangedSource();
    if (!unchanged.isEmpty() && unchanged.size() <= kMaxJPEGPayload)
        return unchanged;
    const TExifGroups groups = GroupEntries(*this, false);
    if (groups[edMain].empty() && groups[edExif].empty() && groups[edGPS].empty())
        return {};
    QStringList dropped;
    QByteArray block = carried_ ? CarriedJPEGBlock(*this, *carried_, dropped) : QByteArray();
    if (block.isEmpty())
        block = JPEGBlock(MakePlan(groups, false, true, nullptr, false));
    if (block.size() > kMaxJPEGPayload)
        throw EInvalidGraphic(QStringLiteral("The Exif data is too large for a JPEG segment."));
    if (lost)
        *lost << dropped;
    return block;
}

}  // namespace pixmoor::imagebox
