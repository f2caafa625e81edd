#include "imagebox/jpegextra/TFileInfo.h"

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/TByteReader.h"
#include "imagebox/jpegextra/TByteWriter.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QStringDecoder>

#include <optional>

namespace pixmoor::imagebox {

namespace {

constexpr std::uint16_t kIPTCResource = 0x0404;
constexpr std::uint16_t kCopyrightResource = 0x040A;
constexpr std::uint16_t kURLResource = 0x040B;
constexpr std::uint16_t kIPTCDigestResource = 0x0425;
constexpr std::uint8_t kRecordVersion = 0;
constexpr std::uint8_t kCodedCharacterSet = 90;
// Record 1 (envelope): its version 4 and the coded character set "ESC % G", UTF-8.
const QByteArray kUTF8Mark("\x1B%G");
constexpr std::uint8_t kUrgency = 10;
constexpr std::uint8_t kKeywords = 25;
constexpr std::uint8_t kSupplementalCategories = 20;
constexpr qsizetype kMaxDatasetText = 32767;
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
    while (length < text.size() && length > 0 && (std::uint8_t(text[length]) & 0xC0) == 0x80)
        --length;
    return QByteArrayView(text).first(length);
}

void WriteDataset(QByteArray& out, std::uint8_t number, QByteArrayView text, std::uint8_t record = 2) {
    TByteWriter w(out, true);
    w.U8(0x1C);
    w.U8(record);
    w.U8(number);
    w.U16(std::uint16_t(text.size()));
    w.Bytes(text);
}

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
        [[maybe_unused]] const QString decoded = decoder(text);
        if (decoder.hasError())
            return QString::fromLatin1(text).toUtf8();
    }
    return text.toByteArray();
}

}  // namespace

void TFileInfo::Assign(const TFileInfo& source) {
    if (&source != this)
        *this = source;
}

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
            lists_[Keywords].append(RecordText(text, declaredUTF8));
            break;
        case kSupplementalCategories:
            lists_[SupplementalCategories].append(RecordText(text, declaredUTF8));
            break;
        case kUrgency: {
            bool ok = false;
            const int v = text.toByteArray().trimmed().toInt(&ok, 10);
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
        if (record == 1 && number == kCodedCharacterSet)
            declaredUTF8 = *text == kUTF8Mark;
        else if (record == 2)
            ApplyDataset(number, *text, declaredUTF8);
        pos += length;
    }
    return result;
}

bool TFileInfo::ReadResources(QByteArrayView resources) {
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
    const qsizetype end = payload.indexOf('\0');
    return end >= 0 && ReadResources(payload.sliced(end + 1));
}

bool TFileInfo::ReadIPTCData(QByteArrayView datasets) {
    ReadDatasets(datasets);
    hasFileInfo_ = true;
    return true;
}

QByteArray TFileInfo::Datasets() const {
    QByteArray out;
    WriteDataset(out, kRecordVersion, QByteArrayView("\x00\x02", 2));
    for (int field = 0; field < TextFieldCount; ++field)
        if (!texts_[std::size_t(field)].isEmpty())
            WriteDataset(out, kTextDatasets[field], DatasetText(texts_[std::size_t(field)]));
    for (int field = 0; field < DateFieldCount; ++field) {
        if (dates_[std::size_t(field)] == 0)
            continue;
        const QByteArray text = FormatDate(dates_[std::size_t(field)], kDateDatasets[field].IsTime);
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
    return out;
}

QByteArray TFileInfo::EnvelopeAndDatasets() const {
    QByteArray out;
    WriteDataset(out, kRecordVersion, QByteArrayView("\x00\x04", 2), 1);
    WriteDataset(out, kCodedCharacterSet, kUTF8Mark, 1);
    return out + Datasets();
}

QByteArray TFileInfo::WriteResources() const {
    QByteArray out;
    WriteResource(out, kIPTCResource, "Caption", EnvelopeAndDatasets());
    if (!imageURL_.isEmpty())
        WriteResource(out, kURLResource, "Image URL", imageURL_);
    if (copyrightFlag_)
        WriteResource(out, kCopyrightResource, "Copyright Flag", QByteArray(1, '\x01'));
    return out;
}

QByteArray TFileInfo::WriteAPP13() const {
    const QByteArray payload = kPhotoshopIdentifier + WriteResources();
    if (payload.size() > kMaxAPP13Payload)
        throw EInvalidGraphic(QStringLiteral("The IPTC data is too large for a JPEG segment."));
    return payload;
}

QByteArray TFileInfo::MergeAPP13(QByteArrayView existing) const {
    const QByteArray resources = MergeResources(existing);
    if (resources.isEmpty())
        return {};
    const QByteArray payload = kPhotoshopIdentifier + resources;
    if (payload.size() > kMaxAPP13Payload)
        throw EInvalidGraphic(QStringLiteral("The IPTC data is too large for a JPEG segment."));
    return payload;
}

QByteArrayView TFileInfo::PhotoshopIdentifier() {
    return kPhotoshopIdentifier;
}

QByteArray TFileInfo::MergeResources(QByteArrayView existing) const {
    const TByteReader reader(existing, true);
    QByteArray kept;
    std::int64_t pos = 0;
    while (pos < reader.Size()) {
        const std::int64_t start = pos;
        const std::optional<std::uint16_t> id = reader.U16(pos + 4);
        const std::optional<std::uint8_t> nameLength = reader.U8(pos + 6);
        if (!id || !nameLength)
            throw EInvalidGraphic(QStringLiteral("The image resources are damaged."));
        pos += 7 + *nameLength + (*nameLength % 2 == 0 ? 1 : 0);
        const std::optional<std::uint32_t> size = reader.U32(pos);
        if (!size || !reader.Has(pos + 4, std::int64_t(*size)))
            throw EInvalidGraphic(QStringLiteral("The image resources are damaged."));
        pos += 4 + std::int64_t(*size);
        // The pad byte of an odd size may be missing at the very end.
        pos = std::min<std::int64_t>(pos + (*size % 2), reader.Size());
        if (*id != kIPTCResource && *id != kCopyrightResource && *id != kURLResource &&
            *id != kIPTCDigestResource)
            kept += existing.sliced(start, pos - start);
    }
    if (kept.size() % 2 == 1)
        kept += '\0';
    return hasFileInfo_ ? kept + WriteResources() : kept;
}

QByteArray TFileInfo::WriteIPTCData() const {
    QByteArray data = EnvelopeAndDatasets();
    data.resize((data.size() + 3) / 4 * 4, '\0');
    return data;
}

}  // namespace pixmoor::imagebox
