/*
 * Edits an ordered list of attribute lines and converts their values between text, number and date
 * forms. SetAttribute is the checked way in: it finds the table record, splits the text, converts
 * the items by data type and only then replaces the line, while SetValueInPlace stores any text as
 * given. Lookups by name go through IndexOfName, so the first of several lines with one name is
 * the one that counts. Copies share the carried parts and the block read, so a change installs a
 * new object instead of altering the shared one, and UnchangedSource relies on that.
 */
#include "imagebox/jpegextra/TExif.h"

#include "imagebox/icBitmap/icErrors.h"
#include "imagebox/jpegextra/ExifText.h"
#include "platform/vb/Err.h"
#include "platform/vb/OleDate.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace pixmoor::imagebox {

void TExif::Assign(const TExif& source) {
    if (&source == this)
        return;
    // The lines are copied, but the carried parts and the read block are only shared, which works
    // because both are held as pointers to const.
    lines_ = source.lines_;
    convertUTF8_ = source.convertUTF8_;
    bigEndian_ = source.bigEndian_;
    carried_ = source.carried_;
    source_ = source.source_;
}

QByteArray TExif::UnchangedSource() const {
    // Lines are compared by content, field type included, but the carried parts by pointer.
    // Setting a value in place and then back makes the block count as unchanged again; replacing
    // the carried parts does not.
    if (source_ && lines_ == source_->Lines && convertUTF8_ == source_->ConvertUTF8 &&
        carried_ == source_->Carried)
        return source_->Payload;
    return {};
}

void TExif::DropThumbnail() {
    if (!carried_ || !carried_->HasThumbnail())
        return;
    // Other lists may hold the same object after Assign, so the change is made on a private copy.
    // The new pointer also makes UnchangedSource return empty, so the old block with its thumbnail
    // is not written back.
    auto kept = std::make_shared<TExifCarried>(*carried_);
    kept->ThumbnailDirectory.clear();
    kept->Thumbnail.clear();
    carried_ = std::move(kept);
}

void TExif::PictureTurned() {
    const int i = IndexOfName(QStringLiteral("Orientation"));
    // A list without an orientation, or with an empty one, gets none added. A value that is
    // already 1 is not rewritten, so " 1" keeps its text.
    if (i >= 0 && !lines_[std::size_t(i)].Value.isEmpty() &&
        lines_[std::size_t(i)].Value.trimmed() != QLatin1String("1"))
        lines_[std::size_t(i)].Value = QStringLiteral("1");
    DropThumbnail();
}

bool operator==(const TExif& a, const TExif& b) {
    // Equal pointers cover both the shared object and two lists without carried parts; otherwise
    // the contents decide. The byte order and the block read do not take part in the comparison.
    const bool sameCarried = a.carried_ == b.carried_ ||
                             (a.carried_ && b.carried_ && *a.carried_ == *b.carried_);
    return a.lines_ == b.lines_ && a.convertUTF8_ == b.convertUTF8_ && sameCarried;
}

QString TExif::Name(int index) const {
    return index >= 0 && index < Count() ? lines_[std::size_t(index)].Name : QString();
}

QString TExif::ValueByIndex(int index) const {
    return index >= 0 && index < Count() ? ValueByName(lines_[std::size_t(index)].Name) : QString();
}

int TExif::IndexOfName(const QString& name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString TExif::ValueByName(const QString& name) const {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : lines_[std::size_t(i)].Value;
}

void TExif::SetValueInPlace(const QString& name, const QString& value) {
    // A replaced value keeps its line's position and field type, while an appended line starts
    // with type 0.
    const int i = IndexOfName(name);
    if (i < 0)
        lines_.push_back({name, value});
    else
        lines_[std::size_t(i)].Value = value;
}

namespace {

const QString kExifVersion = QStringLiteral("ExifVersion");
const QString kGPSVersionID = QStringLiteral("GPSVersionID");

// One RATIONAL or SRATIONAL item ("a/b" or a real number) as "a/b", or nothing when it does
// not fit the type.
std::optional<QString> RationalItem(const QString& item, bool isSigned) {
    const QStringList parts = item.split('/', Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        const std::optional<double> real = ExifText::Real(parts[0]);
        if (!real || (!isSigned && *real < 0))
            return std::nullopt;
        // RealToRational does not limit the whole part, so the range is checked on its result:
        // 3000000000 gives "3000000000/1", which fits a RATIONAL but not an SRATIONAL.
        const QString text = TExif::RealToRational(*real);
        // A number beyond the 32-bit numerator cannot be stored.
        const std::int64_t numerator = text.section('/', 0, 0).toLongLong();
        if (numerator > (isSigned ? 2147483647LL : 4294967295LL) || numerator < -2147483648LL)
            return std::nullopt;
        return text;
    }
    if (parts.size() != 2 || parts[0].size() > 10 || parts[1].size() > 10)
        return std::nullopt;
    const std::optional<std::int64_t> a = ExifText::Integer(parts[0]);
    const std::optional<std::int64_t> b = ExifText::Integer(parts[1]);
    if (!a || !b)
        return std::nullopt;
    // Negative parts wrap to unsigned here and are turned back below: "-1/2" passes through
    // 4294967295 and comes out as "-1/2" for an SRATIONAL.
    const auto numerator = std::uint32_t(*a), denominator = std::uint32_t(*b);
    if (isSigned) {
        if (denominator == 0)
            return std::nullopt;
        return QString::number(std::int32_t(numerator)) + '/' +
               QString::number(std::int32_t(denominator));
    }
    // Read as signed numbers, a wrapped negative part shows up below zero, so "-1/2" is refused
    // for a RATIONAL. A written pair must therefore keep both parts below 2147483648, and its
    // denominator cannot be 0.
    if (std::int32_t(numerator) < 0 || std::int32_t(denominator) <= 0)
        return std::nullopt;
    return QString::number(numerator) + '/' + QString::number(denominator);
}

// Converts the items of a value text for an attribute; nothing when one does not convert.
std::optional<QStringList> ConvertItems(const TExifLookupRecord& record, const QString& value,
                                        QStringList items) {
    switch (record.DataType) {
        case etAscii: {
            // Text is taken from the whole value, not from the items, so its spaces and commas
            // survive. With a Count of 20, 25 characters are cut to 20, 10 are padded with spaces
            // to 19, and 19 or 20 stay as they are.
            QString text = value;
            if (record.Count != 0) {
                if (text.size() > record.Count)
                    text.truncate(record.Count);
                else if (text.size() < record.Count - 1)
                    text = text.leftJustified(record.Count - 1, ' ');
            }
            return QStringList{text};
        }
        case etByte:
        case etShort:
        case etLong:
            for (QString& item : items) {
                const std::optional<std::int64_t> v = ExifText::Integer(item);
                if (!v)
                    return std::nullopt;
                const std::uint64_t bits = record.DataType == etByte    ? 0xFF
                                           : record.DataType == etShort ? 0xFFFF
                                                                        : 0xFFFFFFFF;
                // Numbers outside the type are reduced to its low bits, not refused: -1 for a
                // SHORT becomes 65535.
                item = QString::number(std::uint64_t(*v) & bits);
            }
            return items;
        case etRational:
        case etSRational:
            for (QString& item : items) {
                const std::optional<QString> v = RationalItem(item, record.DataType == etSRational);
                if (!v)
                    return std::nullopt;
                item = *v;
            }
            return items;
        case etUndefined:
            for (QString& item : items) {
                if (item.size() != 2 || !ExifText::HexByte(item))
                    return std::nullopt;
                item = item.toLower();
            }
            return items;
    }
    return std::nullopt;
}

}  // namespace

const TExifLookupRecord* TExif::Lookup(const QString& name) {
    for (const TExifLookupRecord& record : TExifLookup())
        if (name.compare(QLatin1String(record.Name), Qt::CaseInsensitive) == 0)
            return &record;
    return nullptr;
}

QString TExif::NameOfTag(int tag) {
    for (const TExifLookupRecord& record : TExifLookup())
        if (record.Tag == tag)
            return QString::fromLatin1(record.Name);
    return {};
}

int TExif::DataCount(const QString& name) {
    const TExifLookupRecord* record = Lookup(name);
    return record ? record->Count : 0;
}

int TExif::TiffType(TExifDataType type) {
    // Indexed by the enum value, so the order must follow TExifDataType.
    static constexpr int kTiffTypes[] = {1, 2, 3, 4, 5, 7, 10};
    return kTiffTypes[type];
}

int TExif::DataType(const QString& name) {
    const TExifLookupRecord* record = Lookup(name);
    return record ? TiffType(record->DataType) : 0;
}

bool TExif::SetAttribute(const QString& name, const QString& value) {
    const TExifLookupRecord* record = Lookup(name);
    if (!record)
        return false;
    static const QRegularExpression separators(QStringLiteral("[ ,\r\n]"));
    const QStringList items = value.split(separators, Qt::SkipEmptyParts);
    // Text may hold any number of words, and undefined data any number of bytes, so neither is
    // held to the table's count.
    const bool anyCount = record->DataType == etAscii || record->DataType == etUndefined;
    if (items.isEmpty() || (!anyCount && items.size() != record->Count))
        return false;
    const QString tableName = QString::fromLatin1(record->Name);
    // Conversion comes before any erasing, so a value that does not convert leaves an existing
    // non-empty one in place. An empty line of that name is still removed, although the result is
    // false.
    const std::optional<QStringList> converted = ConvertItems(*record, value, items);
    const int old = IndexOfName(tableName);
    if (!converted) {
        if (old >= 0 && lines_[std::size_t(old)].Value.isEmpty())
            lines_.erase(lines_.begin() + old);
        return false;
    }
    if (old >= 0)
        lines_.erase(lines_.begin() + old);
    // The attribute moves to the end of the list under the table's spelling, with field type 0
    // because its value now comes from a text.
    lines_.push_back({tableName, converted->join(',')});
    // A version the list holds stays: lowering it would make a reader doubt the tags of the
    // newer version.
    if (ValueByName(kExifVersion).isEmpty())
        SetValueInPlace(kExifVersion, QStringLiteral("30,32,32,30"));
    // The scan covers the whole list, new line included, so setting any attribute also completes a
    // list that already held GPS lines without a version.
    const bool anyGPS = std::any_of(lines_.begin(), lines_.end(), [](const Line& line) {
        const TExifLookupRecord* r = Lookup(line.Name);
        return r && r->Directory == edGPS;
    });
    if (anyGPS && ValueByName(kGPSVersionID).isEmpty())
        SetValueInPlace(kGPSVersionID, QStringLiteral("2,2,0,0"));
    return true;
}

bool TExif::Delete(const QString& name) {
    const int i = IndexOfName(name);
    // A line with an empty value counts as absent: it stays and the result is false.
    if (i < 0 || lines_[std::size_t(i)].Value.isEmpty())
        return false;
    lines_.erase(lines_.begin() + i);
    return true;
}

double TExif::RationalToReal(const QString& text) {
    const QStringList parts = text.split('/', Qt::SkipEmptyParts);
    if (parts.size() == 1) {
        const std::optional<double> v = ExifText::Real(parts[0]);
        if (!v)
            throw EConvertError(QStringLiteral("Conversion error - value is not a number."));
        return *v;
    }
    // Reached with no parts, as for "" or "/", and with three or more; both give 0 without an
    // error.
    if (parts.size() != 2)
        return 0;
    std::int32_t numbers[2];
    for (int i = 0; i < 2; ++i) {
        const std::optional<std::int64_t> v = ExifText::Integer(parts[i]);
        if (!v)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(parts[i]));
        // Both parts are read as signed 32-bit numbers, so "-1/2" gives -0.5.
        numbers[i] = std::int32_t(std::uint32_t(*v));
    }
    if (numbers[1] == 0)
        throw EConvertError(QStringLiteral("Conversion error - division by zero."));
    return double(numbers[0]) / double(numbers[1]);
}

QString TExif::RealToRational(double value) {
    constexpr std::int64_t kMaxDenominator = 1000000000;
    constexpr std::int64_t kMaxNumerator = 2147483647;
    const double x = std::fabs(value);
    const double whole = std::floor(x);
    // h/k is the current convergent and hPrev/kPrev the one before, seeded with 1/0. For 2.5 it
    // starts at 2/1 with f = 0.5; the inverse 2 then gives h = 2*2+1 = 5 and k = 2*1+0 = 2. A
    // whole number has f = 0 and skips the loop.
    std::int64_t h = std::int64_t(whole), k = 1, hPrev = 1, kPrev = 0;
    double f = x - whole;
    while (f != 0) {
        const double inverse = 1 / f;
        // A remainder this small is mostly rounding error: 2.8 reaches 14/5 with a tiny f left
        // over, and stopping here keeps that fraction. It also keeps the factor a below
        // 1000000000.
        if (inverse >= double(kMaxDenominator))
            break;
        const double a = std::floor(inverse);
        f = inverse - a;
        const std::int64_t hNext = std::int64_t(a) * h + hPrev;
        const std::int64_t kNext = std::int64_t(a) * k + kPrev;
        if (kNext <= kMaxDenominator && hNext <= kMaxNumerator) {
            hPrev = h;
            kPrev = k;
            h = hNext;
            k = kNext;
            continue;
        }
        // The next convergent is too large: the best semiconvergent within the limits, when
        // it is strictly closer.
        const std::int64_t m = (kMaxDenominator - kPrev) / k;
        // m is the largest multiple that keeps the denominator within its limit. When its
        // numerator would be too large, no smaller multiple is tried and the last convergent
        // stands.
        if (m > 0 && m * h + hPrev < kMaxNumerator) {
            const std::int64_t hs = m * h + hPrev, ks = m * k + kPrev;
            if (std::fabs(double(hs) / double(ks) - x) < std::fabs(double(h) / double(k) - x)) {
                h = hs;
                k = ks;
            }
        }
        break;
    }
    // The loop works on the absolute value, so the sign goes back on the numerator and the
    // denominator stays positive.
    return QString::number(value < 0 ? -h : h) + '/' + QString::number(k);
}

QString TExif::ExifDateToString(double date) {
    try {
        const QDateTime dt = vb::fromOleDate(date);
        // The case of the letters matters to Qt: MM is the month, mm the minutes, and HH the
        // 24-hour clock.
        return dt.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    } catch (const vb::Err&) {
        return {};
    }
}

double TExif::ExifStringToDate(const QString& text) {
    if (text.size() != 19)
        return 0;
    int parts[6];
    // In "2024:05:17 08:30:00" the year starts at 0, the month at 5, the day at 8 and the time
    // fields at 11, 14 and 17; the characters between are skipped.
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const std::optional<std::int64_t> v = ExifText::Integer(text.mid(starts[i], lengths[i]));
        if (!v)
            return 0;
        parts[i] = int(*v);
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    const EConvertError invalid(QStringLiteral("'%1' is not a valid date and time").arg(text));
    // Six numbers that form no date, such as month 13, are an error, unlike text that is not
    // numeric, which gives 0.
    if (!date.isValid() || !time.isValid())
        throw invalid;
    try {
        return vb::toOleDate(date, time);
    } catch (const vb::Err&) {
        throw invalid;  // outside the years 100 to 9999
    }
}

}  // namespace pixmoor::imagebox
