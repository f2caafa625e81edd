#include "imagebox/jpegextra/TFileInfo.h"

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace pixmoor::imagebox {

namespace {

constexpr std::uint16_t kIPTCResource = 0x0404;
constexpr std::uint16_t kCopyrightResource = 0x040A;
constexpr std::uint16_t kURLResource = 0x040B;
constexpr std::uint16_t kIPTCDigestResource = 0x0425;
// Dataset 0 holds the version in both records written here: 4 in record 1 and 2 in record 2.
constexpr std::uint8_t kRecordVersion = 0;
constexpr std::uint8_t kCodedCharacterSet = 90;
// Record 1 (envelope): its version 4 and the coded character set "ESC % G", UTF-8.
const QByteArray kUTF8Mark("\x1B%G");
constexpr std::uint8_t kUrgency = 10;
constexpr std::uint8_t kKeywords = 25;
constexpr std::uint8_t kSupplementalCategories = 20;
// 0x7FFF, the longest length that leaves the top bit of the 16-bit length field clear. With that
// bit set, the readers below take the field as an extended length.
constexpr qsizetype kMaxDatasetText = 32767;
// A JPEG segment length has 16 bits and counts its own two bytes, which leaves 65535 - 2 = 65533
// for the payload.
constexpr qsizetype kMaxAPP13Payload = 65533;
const QByteArray kResourceMark("8BIM");
const QByteArray kPhotoshopIdentifier("Photoshop 3.0\0", 14);

// Dataset numbers of the text fields, in the order of TFileInfo::TextField.
constexpr std::uint8_t kTextDatasets[TFileInfo::TextFieldCount] = {
    120, 122, 105, 40,  5,   90,  95,  101, 15,  80,  85,  110, 115, 103, 116, 7,
    22,  45,  50,  65,  70,  75,  92,  100, 121, 200, 201, 202, 203, 204, 205, 206,
    207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 230};

// Dataset numbers of the date and time fields, in the order of TFileInfo::DateField, and
// whether each holds a time.
constexpr struct {
    std::uint8_t Dataset;
    bool IsTime;
} kDateDatasets[TFileInfo::DateFieldCount] = {
    {55, false}, {30, false}, {60, true}, {35, true}, {47, false}};

// A decimal number made of the characters [start, start + length) of a text, or nothing.
std::optional<int> NumberAt(QByteArrayView text, qsizetype start, qsizetype length) {
    // Tested first because sliced() must stay inside the view. A text such as "202403" has a year
    // and a month but no day, so ParseDate gives 0 for it.
    if (start + length > text.size())
        return std::nullopt;
    bool ok = false;
    const int v = text.sliced(start, length).toByteArray().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// "yyyyMMdd" as a DATE; 0 when it is no valid date.
double ParseDate(QByteArrayView text) {
    const auto year = NumberAt(text, 0, 4), month = NumberAt(text, 4, 2),
               day = NumberAt(text, 6, 2);
    if (!year || !month || !day)
        return 0;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return 0;
    // An error from the conversion counts as no date, so one odd dataset does not stop the reading
    // of the others.
    try {
        return vb::toOleDate(date);
    } catch (const vb::Err&) {
        return 0;
    }
}

// "HH:mm:ss" (characters 1-2, 4-5, 7-8) as a DATE time of day; 0 when it is no valid time.
double ParseTime(QByteArrayView text) {
    const auto hours = NumberAt(text, 0, 2), minutes = NumberAt(text, 3, 2),
               seconds = NumberAt(text, 6, 2);
    if (!hours || !minutes || !seconds)
        return 0;
    const QTime time(*hours, *minutes, *seconds);
    // 1899-12-30 is day zero of a DATE, so only the fraction of a day remains: "12:00:00" gives
    // 0.5. Midnight gives 0, the same value as no time.
    return time.isValid() ? vb::toOleDate(QDate(1899, 12, 30), time) : 0;
}

// The text a date or time field is written as; empty when the value cannot be formatted.
QByteArray FormatDate(double value, bool isTime) {
    try {
        return isTime ? vb::oleTimePart(value).toString(QStringLiteral("HH:mm:ss")).toLatin1()
                      : vb::oleDatePart(value).toString(QStringLiteral("yyyyMMdd")).toLatin1();
    } catch (const vb::Err&) {
        return {};
    }
}

// A text cut to the longest prefix a 16-bit dataset length can describe, never inside a
// UTF-8 sequence.
QByteArrayView DatasetText(const QByteArray& text) {
    qsizetype length = std::min(text.size(), kMaxDatasetText);
    // text[length] is the first byte left out. While it is a continuation byte (10xxxxxx), the cut
    // lies inside a character and moves back. With a two-byte character at offsets 32766 and
    // 32767, the length drops from 32767 to 32766.
    while (length < text.size() && length > 0 && (std::uint8_t(text[length]) & 0xC0) == 0x80)
        --length;
    return QByteArrayView(text).first(length);
}

// Writes the short form only, so the text must not be longer than kMaxDatasetText; callers pass it
// through DatasetText or give short texts such as dates. Version 2 of record 2 becomes the bytes
// 1C 02 00 00 02 00 02.
void WriteDataset(QByteArray& out, std::uint8_t number, QByteArrayView text, std::uint8_t record = 2) {
    TByteWriter w(out, true);
    w.U8(0x1C);
    w.U8(record);
    w.U8(number);
    w.U16(std::uint16_t(text.size()));
    w.Bytes(text);
}

// The name length is a single byte, so a name can have at most 255 bytes. "Caption" takes 1 + 7 =
// 8 bytes and needs no fill, while an empty name takes 1 + 1 = 2. The size field gives the data
// without its pad byte.
void WriteResource(QByteArray& out, std::uint16_t id, const QByteArray& name,
                   const QByteArray& data) {
    TByteWriter w(out, true);
    w.Bytes(kResourceMark);
    w.U16(id);
    w.U8(std::uint8_t(name.size()));
    w.Bytes(name);
    if (name.size() % 2 == 0)
        w.U8(0);  // length byte and name fill an even number of bytes
    w.U32(std::uint32_t(data.size()));
    w.Bytes(data);
    if (data.size() % 2 == 1)
        w.U8(0);
}

// A text of a dataset as UTF-8: as it stands when the record declares UTF-8 or the bytes are
// valid UTF-8, else read as Latin-1, the usual character set of records without a
// declaration.
QByteArray RecordText(QByteArrayView text, bool declaredUTF8) {
    if (!declaredUTF8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder returns a lazy object. Turning it into a QString is what runs the decoding,
        // and hasError() has nothing to report before that, so this line must stay although the
        // string itself is not needed.
        [[maybe_unused]] const QString decoded = decoder(text);
        if (decoder.hasError())
            return QString::fromLatin1(text).toUtf8();
    }
    return text.toByteArray();
}

// One dataset of an IPTC stream: its record, number and bytes (tag, length and data).
struct TDataset {
    std::uint8_t Record = 0;
    std::uint8_t Number = 0;
    // Points into the stream that was split and owns nothing, so those bytes must outlive the
    // dataset.
    QByteArrayView Whole;
};

// The datasets of a stream, up to the first damage.
std::vector<TDataset> SplitDatasets(QByteArrayView data) {
    const TByteReader reader(data, true);
    std::vector<TDataset> sets;
    std::int64_t pos = 0;
    // This walk has to agree with ReadDatasets on where a dataset begins and ends, because
    // RecordDatasets compares values read by the one and copies bytes found by the other.
    while (pos < reader.Size()) {
        if (reader.U8(pos) != 0x1C || !reader.Has(pos, 5))
            break;
        const std::int64_t start = pos;
        std::int64_t length = *reader.U16(pos + 3);
        pos += 5;
        if (length & 0x8000) {
            const int lengthBytes = int(length & 0x7FFF);
            // More than four length bytes count as damage, which also keeps the 64-bit length
            // below from overflowing.
            if (lengthBytes > 4 || !reader.Has(pos, lengthBytes))
                break;
            length = 0;
            for (int i = 0; i < lengthBytes; ++i)
                length = (length << 8) | *reader.U8(pos + i);
            pos += lengthBytes;
        }
        if (!reader.Has(pos, length))
            break;
        pos += length;
        sets.push_back(
            {*reader.U8(start + 1), *reader.U8(start + 2), data.sliced(start, pos - start)});
    }
    return sets;
}

// The resources of a block, up to the first damage: id, and the bytes of the whole resource
// and of its data. `damaged` tells whether the walk stopped before the end.
struct TResource {
    std::uint16_t Id = 0;
    // Runs from the mark to the pad byte, so joining these views gives a valid block again. Both
    // views point into the block that was split.
    QByteArrayView Whole;
    QByteArrayView Data;
};

std::vector<TResource> SplitResources(QByteArrayView resources, bool& damaged) {
    const TByteReader reader(resources, true);
    std::vector<TResource> list;
    std::int64_t pos = 0;
    damaged = false;
    // Each resource must begin right where the last one ended. Stray bytes between or after
    // resources therefore count as damage here, whereas ReadResources searches on for the next
    // mark.
    while (pos < reader.Size()) {
        const std::int64_t start = pos;
        const std::optional<std::uint16_t> id = reader.U16(pos + 4);
        const std::optional<std::uint8_t> nameLength = reader.U8(pos + 6);
        // The two optionals have to be tested first: a name length at pos + 6 proves that the four
        // bytes sliced for the mark exist.
        if (!id || !nameLength || resources.sliced(pos, 4) != kResourceMark) {
            damaged = true;
            break;
        }
        // Mark, id and length byte take 7 bytes, and the name with its length byte is filled to an
        // even number. "Caption" puts the size field at 7 + 7 = 14, an empty name at 7 + 0 + 1 =
        // 8.
        pos += 7 + *nameLength + (*nameLength % 2 == 0 ? 1 : 0);
        const std::optional<std::uint32_t> size = reader.U32(pos);
        if (!size || !reader.Has(pos + 4, std::int64_t(*size))) {
            damaged = true;
            break;
        }
        const QByteArrayView data = resources.sliced(pos + 4, *size);
        pos += 4 + std::int64_t(*size);
        // The pad byte of an odd size may be missing at the very end.
        pos = std::min<std::int64_t>(pos + (*size % 2), reader.Size());
        list.push_back({*id, resources.sliced(start, pos - start), data});
    }
    return list;
}

bool IsRecordResource(std::uint16_t id) {
    return id == kIPTCResource || id == kCopyrightResource || id == kURLResource ||
           id == kIPTCDigestResource;
}

// The data of the first IPTC resource of a block; empty when there is none or it is damaged.
QByteArrayView IPTCOfResources(QByteArrayView resources) {
    // The view returned points into the given block, so the caller must keep that block alive
    // while using it.
    bool damaged = false;
    for (const TResource& r : SplitResources(resources, damaged))
        if (r.Id == kIPTCResource)
            return r.Data;
    return {};
}

// Whether a dataset number of record 2 is one the record holds.
bool IsKnownDataset(std::uint8_t number) {
    // RecordDatasets writes these numbers itself and copies only the others at its end. A number
    // that it writes but that is not covered here would appear twice when the base has it too.
    if (number == kRecordVersion || number == kUrgency || number == kKeywords ||
        number == kSupplementalCategories)
        return true;
    for (std::uint8_t text : kTextDatasets)
        if (text == number)
            return true;
    for (const auto& date : kDateDatasets)
        if (date.Dataset == number)
            return true;
    return false;
}

bool IsASCII(const QByteArray& text) {
    for (char c : text)
        if (std::uint8_t(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

// The kept source bytes are not compared, so a record read from resources can equal one read from
// a bare stream. Unchanged and MergeResources depend on this to compare values alone.
bool operator==(const TFileInfo& a, const TFileInfo& b) {
    return a.hasFileInfo_ == b.hasFileInfo_ && a.texts_ == b.texts_ && a.dates_ == b.dates_ &&
           a.urgency_ == b.urgency_ && a.copyrightFlag_ == b.copyrightFlag_ &&
           a.imageURL_ == b.imageURL_ && a.lists_ == b.lists_;
}

// Parses the kept bytes again into a fresh record, which gives the values as they were first read.
// Each reader empties one source when it fills the other, so at most one of them has bytes.
TFileInfo TFileInfo::SourceRecord() const {
    TFileInfo record;
    if (!sourceResources_.isEmpty())
        record.ReadResources(sourceResources_);
    else if (!sourceDatasets_.isEmpty())
        record.ReadIPTCData(sourceDatasets_);
    return record;
}

// False without a source, since there are then no bytes to hand back and the fields must be
// written.
bool TFileInfo::Unchanged() const {
    return (!sourceResources_.isEmpty() || !sourceDatasets_.isEmpty()) && *this == SourceRecord();
}

// A bare stream is wrapped in an IPTC resource, which lets the writers treat both kinds of source
// alike.
QByteArray TFileInfo::SourceResources() const {
    if (!sourceResources_.isEmpty())
        return sourceResources_;
    if (sourceDatasets_.isEmpty())
        return {};
    // The zero fill of a TIFF tag is no dataset.
    QByteArray datasets = sourceDatasets_;
    while (datasets.endsWith('\0'))
        datasets.chop(1);
    QByteArray out;
    WriteResource(out, kIPTCResource, "Caption", datasets);
    return out;
}

// ASCII bytes mean the same with or without a UTF-8 declaration, so MergedDatasets can leave the
// envelope alone while this holds. The image URL is not looked at because it is a resource of its
// own, not a dataset.
bool TFileInfo::AllTextsASCII() const {
    for (const QByteArray& text : texts_)
        if (!IsASCII(text))
            return false;
    for (const QList<QByteArray>& list : lists_)
        for (const QByteArray& item : list)
            if (!IsASCII(item))
                return false;
    return true;
}

void TFileInfo::Assign(const TFileInfo& source) {
    if (&source != this)
        *this = source;
}

// The source bytes go as well, so the next write has nothing to merge into.
void TFileInfo::Clear() {
    *this = TFileInfo();
}

void TFileInfo::ApplyDataset(std::uint8_t number, QByteArrayView text, bool declaredUTF8) {
    for (int field = 0; field < TextFieldCount; ++field) {
        if (kTextDatasets[field] != number)
            continue;
        const bool firstWins = field <= CopyrightNotice;
        if (!firstWins || texts_[std::size_t(field)].isEmpty())
            texts_[std::size_t(field)] = RecordText(text, declaredUTF8);
        return;
    }
    for (int field = 0; field < DateFieldCount; ++field) {
        if (kDateDatasets[field].Dataset == number) {
            dates_[std::size_t(field)] =
                kDateDatasets[field].IsTime ? ParseTime(text) : ParseDate(text);
            return;
        }
    }
    switch (number) {
        case kKeywords:
            // Each occurrence adds one item in stream order, so reading into a record that already
            // has keywords extends its list.
            lists_[Keywords].append(RecordText(text, declaredUTF8));
            break;
        case kSupplementalCategories:
            lists_[SupplementalCategories].append(RecordText(text, declaredUTF8));
            break;
        case kUrgency: {
            bool ok = false;
            const int v = text.toByteArray().trimmed().toInt(&ok, 10);
            // 0 stands for no urgency, and RecordDatasets writes no dataset for it.
            urgency_ = ok ? std::uint8_t(v) : 0;
            break;
        }
        default:
            break;
    }
}

TFileInfo::TDatasetResult TFileInfo::ReadDatasets(QByteArrayView data) {
    const TByteReader reader(data, true);
    TDatasetResult result;
    bool declaredUTF8 = false;
    std::int64_t pos = 0;
    while (pos < reader.Size()) {
        result.Damaged = true;  // until this dataset has been read whole
        if (reader.U8(pos) != 0x1C || !reader.Has(pos, 5))
            return result;
        const std::uint8_t record = *reader.U8(pos + 1);
        const std::uint8_t number = *reader.U8(pos + 2);
        std::int64_t length = *reader.U16(pos + 3);
        pos += 5;
        if (length & 0x8000) {
            // Extended form: the low bits give how many bytes of length follow.
            const int lengthBytes = int(length & 0x7FFF);
            if (lengthBytes > 4 || !reader.Has(pos, lengthBytes))
                return result;
            // The length bytes come highest first: a length field of 0x8004 followed by 00 00 9C
            // 40 gives 0x9C40 = 40000.
            length = 0;
            for (int i = 0; i < lengthBytes; ++i)
                length = (length << 8) | *reader.U8(pos + i);
            pos += lengthBytes;
        }
        const std::optional<QByteArrayView> text = reader.Bytes(pos, length);
        if (!text)
            return result;
        result.Damaged = false;
        ++result.Count;
        // The declaration reaches only the datasets after it, so record 1 has to come before
        // record 2, as the writers below arrange it. Any other character set value leaves
        // RecordText to test the bytes.
        if (record == 1 && number == kCodedCharacterSet)
            declaredUTF8 = *text == kUTF8Mark;
        else if (record == 2)
            ApplyDataset(number, *text, declaredUTF8);
        pos += length;
    }
    return result;
}

bool TFileInfo::ReadResources(QByteArrayView resources) {
    // The block is kept even when nothing in it is taken, so that its other resources survive the
    // next write. The fields are not cleared, so a caller that wants the values of this block
    // alone needs a fresh record.
    sourceResources_ = resources.toByteArray();
    sourceDatasets_.clear();
    const TByteReader reader(resources, true);
    bool taken = false;
    std::int64_t pos = 0;
    while (reader.Size() - pos >= 2) {
        const qsizetype mark = resources.indexOf(kResourceMark, pos);
        if (mark < 0)
            break;
        pos = mark + 4;
        const std::optional<std::uint16_t> id = reader.U16(pos);
        const std::optional<std::uint8_t> nameLength = reader.U8(pos + 2);
        if (!id || !nameLength)
            break;
        pos += 3 + *nameLength + (*nameLength % 2 == 0 ? 1 : 0);
        const std::optional<std::uint32_t> size = reader.U32(pos);
        if (!size)
            break;
        pos += 4;
        const std::optional<QByteArrayView> data = reader.Bytes(pos, *size);
        if (!data)
            break;
        // This can step one byte past the end when the last pad byte is missing; the difference in
        // the loop condition is then -1 and the reading ends.
        pos += std::int64_t(*size) + (*size % 2);
        switch (*id) {
            case kIPTCResource:
                taken = true;
                if (ReadDatasets(*data).Count == 0)
                    pos = reader.Size();  // an empty IPTC record ends the reading
                break;
            case kCopyrightResource:
                taken = true;
                copyrightFlag_ = !data->isEmpty() && data->front() == 0x01;
                break;
            case kURLResource:
                taken = true;
                imageURL_ = data->toByteArray().replace('\0', QByteArray());
                break;
            default:
                break;
        }
    }
    if (taken)
        hasFileInfo_ = true;
    return taken;
}

bool TFileInfo::ReadAPP13(QByteArrayView payload) {
    // What stands before the first zero byte is skipped without being compared with the Photoshop
    // identifier. If there is no zero byte, the record stays as it was.
    const qsizetype end = payload.indexOf('\0');
    return end >= 0 && ReadResources(payload.sliced(end + 1));
}

bool TFileInfo::ReadIPTCData(QByteArrayView datasets) {
    sourceResources_.clear();
    sourceDatasets_ = datasets.toByteArray();
    ReadDatasets(datasets);
    // Set even for an empty or damaged stream; the datasets read before the damage stay in the
    // fields.
    hasFileInfo_ = true;
    return true;
}

QByteArray TFileInfo::Datasets() const {
    return RecordDatasets({});
}

// Writes record 2, then any higher records of the base. Record 1 is left to the callers, which put
// the envelope in front. With an empty base the output comes from the fields alone.
QByteArray TFileInfo::RecordDatasets(QByteArrayView base) const {
    const std::vector<TDataset> sets = SplitDatasets(base);
    TFileInfo baseRecord;
    baseRecord.ReadDatasets(base);
    // The base's datasets of one number, when it has any.
    const auto fromBase = [&sets](QByteArray& out, std::uint8_t number) {
        bool found = false;
        for (const TDataset& d : sets) {
            if (d.Record == 2 && d.Number == number) {
                out += d.Whole.toByteArray();
                found = true;
            }
        }
        return found;
    };
    QByteArray out;
    if (!fromBase(out, kRecordVersion))
        WriteDataset(out, kRecordVersion, QByteArrayView("\x00\x02", 2));
    for (int field = 0; field < TextFieldCount; ++field)
        if (!texts_[std::size_t(field)].isEmpty())
            WriteDataset(out, kTextDatasets[field], DatasetText(texts_[std::size_t(field)]));
    for (int field = 0; field < DateFieldCount; ++field) {
        // The comparison with the base comes before the test for 0. A base text that could not be
        // read as a date is 0 on both sides and so is copied, while a date that was cleared to 0
        // differs from the base and is dropped.
        const double value = dates_[std::size_t(field)];
        // A date or time that did not change keeps the text it had.
        if (!sets.empty() && value == baseRecord.dates_[std::size_t(field)] &&
            fromBase(out, kDateDatasets[field].Dataset))
            continue;
        if (value == 0)
            continue;
        const QByteArray text = FormatDate(value, kDateDatasets[field].IsTime);
        if (!text.isEmpty())
            WriteDataset(out, kDateDatasets[field].Dataset, text);
    }
    for (const QByteArray& keyword : lists_[Keywords])
        if (!keyword.isEmpty())
            WriteDataset(out, kKeywords, DatasetText(keyword));
    for (const QByteArray& category : lists_[SupplementalCategories])
        if (!category.isEmpty())
            WriteDataset(out, kSupplementalCategories, DatasetText(category));
    if (urgency_ != 0)
        WriteDataset(out, kUrgency, QByteArray::number(urgency_));
    // Datasets the record does not hold, and other records, as the base has them.
    for (const TDataset& d : sets)
        if ((d.Record == 2 && !IsKnownDataset(d.Number)) || d.Record > 2)
            out += d.Whole.toByteArray();
    return out;
}

QByteArray TFileInfo::MergedDatasets(QByteArrayView base) const {
    const std::vector<TDataset> sets = SplitDatasets(base);
    if (sets.empty())
        return EnvelopeAndDatasets();
    QByteArray out;
    // The envelope of the base while it still describes the texts, else one declaring UTF-8.
    bool envelope = false, declaresUTF8 = false;
    for (const TDataset& d : sets) {
        envelope = envelope || d.Record == 1;
        if (d.Record == 1 && d.Number == kCodedCharacterSet)
            declaresUTF8 = d.Whole.endsWith(kUTF8Mark);
    }
    // Texts are written as UTF-8, so an envelope is kept only if it declares that or the texts are
    // plain ASCII. A base without an envelope gets one just for non-ASCII texts: a Latin-1 "é"
    // read as byte E9 goes out as C3 A9 and needs the declaration.
    if (envelope && (declaresUTF8 || AllTextsASCII())) {
        for (const TDataset& d : sets)
            if (d.Record == 1)
                out += d.Whole.toByteArray();
    } else if (envelope || !AllTextsASCII()) {
        WriteDataset(out, kRecordVersion, QByteArrayView("\x00\x04", 2), 1);
        WriteDataset(out, kCodedCharacterSet, kUTF8Mark, 1);
    }
    return out + RecordDatasets(base);
}

QByteArray TFileInfo::OtherResources(QByteArrayView resources) {
    return WithoutResources(resources,
                            {kIPTCResource, kCopyrightResource, kURLResource, kIPTCDigestResource});
}

QByteArray TFileInfo::WithoutResources(QByteArrayView resources,
                                       std::initializer_list<std::uint16_t> ids) {
    bool damaged = false;
    QByteArray kept;
    for (const TResource& r : SplitResources(resources, damaged))
        if (std::find(ids.begin(), ids.end(), r.Id) == ids.end())
            kept += r.Whole.toByteArray();
    // Only the last resource of a block can lack its pad byte, so one fill byte at the end is
    // enough.
    if (kept.size() % 2 == 1)
        kept += '\0';
    return kept;
}

QByteArray TFileInfo::Resource(std::uint16_t id, QByteArrayView data) {
    QByteArray out;
    WriteResource(out, id, QByteArray(), data.toByteArray());
    return out;
}

QByteArray TFileInfo::ResourceData(QByteArrayView resources, std::uint16_t id) {
    bool damaged = false;
    for (const TResource& r : SplitResources(resources, damaged))
        if (r.Id == id)
            return r.Data.toByteArray();
    return {};
}

QByteArray TFileInfo::EnvelopeAndDatasets() const {
    QByteArray out;
    WriteDataset(out, kRecordVersion, QByteArrayView("\x00\x04", 2), 1);
    WriteDataset(out, kCodedCharacterSet, kUTF8Mark, 1);
    return out + Datasets();
}

QByteArray TFileInfo::WriteResources() const {
    const QByteArray source = SourceResources();
    if (!source.isEmpty()) {
        try {
            // An unchanged source comes back as it stands, before any check for damage. This
            // throws only when changed fields would have to be merged into a damaged block.
            return MergeResources(source);
        } catch (const EImageBoxError&) {
            // Damaged source resources are not written again; the record is.
            if (!hasFileInfo_)
                return {};
        }
    }
    QByteArray out;
    WriteResource(out, kIPTCResource, "Caption", EnvelopeAndDatasets());
    if (!imageURL_.isEmpty())
        WriteResource(out, kURLResource, "Image URL", imageURL_);
    if (copyrightFlag_)
        WriteResource(out, kCopyrightResource, "Copyright Flag", QByteArray(1, '\x01'));
    return out;
}

// Cuts at fixed sizes without regard to resource borders, so a reader must join the pieces before
// parsing them. Each segment has room for 65533 - 14 = 65519 bytes: 70000 bytes become pieces of
// 65519 and 4481, and an empty block gives no segment.
std::vector<QByteArray> TFileInfo::SplitAPP13(const QByteArray& resources) {
    std::vector<QByteArray> segments;
    const qsizetype room = kMaxAPP13Payload - kPhotoshopIdentifier.size();
    for (qsizetype at = 0; at < resources.size(); at += room)
        segments.push_back(kPhotoshopIdentifier + resources.mid(at, room));
    return segments;
}

// Makes a single segment and throws when the resources do not fit, unlike SplitAPP13.
QByteArray TFileInfo::WriteAPP13() const {
    const QByteArray payload = kPhotoshopIdentifier + WriteResources();
    if (payload.size() > kMaxAPP13Payload)
        throw EInvalidGraphic(QStringLiteral("The IPTC data is too large for a JPEG segment."));
    return payload;
}

QByteArrayView TFileInfo::PhotoshopIdentifier() {
    return kPhotoshopIdentifier;
}

QByteArray TFileInfo::MergeResources(QByteArrayView existing) const {
    TFileInfo existingRecord;
    existingRecord.ReadResources(existing);
    // Has to come before the damage check, so that a block whose values did not change is returned
    // byte for byte even if it cannot be split to its end.
    if (existingRecord == *this)
        return existing.toByteArray();
    bool damaged = false;
    const std::vector<TResource> resources = SplitResources(existing, damaged);
    if (damaged)
        throw EInvalidGraphic(QStringLiteral("The image resources are damaged."));
    QByteArray kept;
    // The digest resource is dropped with the record's others and not written anew, since it
    // belongs to the IPTC data being replaced.
    for (const TResource& r : resources)
        if (!IsRecordResource(r.Id))
            kept += r.Whole.toByteArray();
    // Needed before the record's own resources are appended; otherwise the next mark would stand
    // where SplitResources expects a pad byte.
    if (kept.size() % 2 == 1)
        kept += '\0';
    // Without file info the block loses the record's resources and keeps just the others.
    if (!hasFileInfo_)
        return kept;
    QByteArray own;
    WriteResource(own, kIPTCResource, "Caption", MergedDatasets(IPTCOfResources(existing)));
    if (!imageURL_.isEmpty())
        WriteResource(own, kURLResource, "Image URL", imageURL_);
    if (copyrightFlag_)
        WriteResource(own, kCopyrightResource, "Copyright Flag", QByteArray(1, '\x01'));
    return kept + own;
}

QByteArray TFileInfo::WriteIPTCData() const {
    // base is a view into source, so source must stay a named local until the data has been
    // copied.
    const QByteArray source = SourceResources();
    const QByteArrayView base = IPTCOfResources(source);
    // Three cases: an unchanged record gives back its old datasets, a record without a base gets a
    // full new stream, and a changed one is merged into the base.
    QByteArray data = Unchanged() && !base.isEmpty() ? base.toByteArray()
                      : base.isEmpty()               ? EnvelopeAndDatasets()
                                                     : MergedDatasets(base);
    // Rounds up to whole groups of four bytes, so 10 becomes 12 and 12 stays 12. SourceResources
    // strips this zero fill again after the tag has been read back.
    data.resize((data.size() + 3) / 4 * 4, '\0');
    return data;
}

}  // namespace pixmoor::imagebox
