// The metadata vocabulary: name tables, membership tests, the key test of a list, and the
// splitting of rational and decimal texts.
#include "metadata/modMetadata.h"

#include "platform/app/AppInfo.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/Strings.h"

namespace pixmoor::modMetadata {

std::array<QString, 11> EditableExifAttributes;
std::array<QString, 3> ExifDateAttributes;
std::array<QString, 5> IptcDateFields;
QString gstrSoftwareName;
std::uint8_t gbMetadataKind = 0;
QString gstrAttributeName;
QString gstrAttributeValue;
std::int16_t gblnAttributeChanged = 0;

namespace {

constexpr const char* kEditableExifAttributes[] = {
    "Make",        "Model",           "DateTime",         "ImageDescription",
    "Artist",      "Copyright",       "DateTimeOriginal", "DateTimeDigitized",
    "UserComment", "PixelXDimension", "PixelYDimension"};
constexpr const char* kExifDateAttributes[] = {"DateTime", "DateTimeOriginal", "DateTimeDigitized"};
constexpr const char* kIptcDateFields[] = {"Date Created", "Date Released", "Time Released",
                                           "Reference Date", "Time Created"};

// N is deduced from both arrays, so a name list whose length differs from its table does not
// compile.
template <std::size_t N>
void fillTable(std::array<QString, N>& table, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        table[i] = QString::fromLatin1(names[i]);
}

template <std::size_t N>
bool isMemberOf(const std::array<QString, N>& table, const QString& argument) {
    // Only blanks are taken off, as the tables' users type them.
    const QString wanted = vb::Trim(argument).toLower();
    // Without the test for empty entries, a blank argument would match a table that has not been
    // filled yet.
    for (const QString& entry : table)
        if (!entry.isEmpty() && entry.toLower() == wanted)
            return true;
    return false;
}

// A part of a split text as a whole number; 0 when it is no number or out of range.
std::int32_t wholeNumberOf(const QString& part) {
    try {
        return vb::CLng(part);
    } catch (const vb::Err&) {
        return 0;
    }
}

// An empty separator counts as not found, since lastIndexOf would report a match for an empty
// string.
qsizetype lastSeparator(const QString& text, const QString& separator) {
    return separator.isEmpty() ? -1 : text.lastIndexOf(separator);
}

}  // namespace

void subInitMetadataTables() {
    gstrSoftwareName = QString::fromUtf8(app::kTitle);
    fillTable(EditableExifAttributes, kEditableExifAttributes);
    fillTable(ExifDateAttributes, kExifDateAttributes);
    fillTable(IptcDateFields, kIptcDateFields);
}

bool fncIsEditableAttribute(const QString& name) {
    return isMemberOf(EditableExifAttributes, name);
}

bool fncIsExifDateAttribute(const QString& name) {
    return isMemberOf(ExifDateAttributes, name);
}

bool fncIsIptcDateField(const QString& caption) {
    return isMemberOf(IptcDateFields, caption);
}

// Keys are compared with case. Asking for "" gives false as soon as one row without a key exists.
bool fncKeyNotInListView(const ui::ListView& list, const QString& key) {
    for (const ui::ListItemPtr& row : list.listItems().items())
        if (row->Key() == key)
            return false;
    return true;
}

// "28/10" with "/" splits at index 2 and gives 28. "/10" splits at index 0, has nothing before the
// separator and gives 0.
std::int32_t fncNumerator(const QString& text, const QString& separator) {
    const qsizetype at = lastSeparator(text, separator);
    if (at <= 0)
        return 0;
    return wholeNumberOf(text.left(at));
}

// "28/10" gives 10. Text without the separator is read whole, so "5" has denominator 5 but
// numerator 0 and must not be taken for 5/1. A result of 0 can mean a real zero or unreadable
// text, so test it before dividing.
std::int32_t fncDenominator(const QString& text, const QString& separator) {
    const qsizetype at = lastSeparator(text, separator);
    return wholeNumberOf(at < 0 ? text : text.mid(at + separator.size()));
}

// The last occurrence decides: "a.b.c" with "." gives "a.b" here and "c" from fncTextAfterLast.
QString fncTextBeforeLast(const QString& text, const QString& separator) {
    const qsizetype at = lastSeparator(text, separator);
    return at < 0 ? QString() : text.left(at);
}

// The whole separator is skipped, so longer ones work too: "a::b" with "::" gives "b". Text that
// ends with the separator gives "".
QString fncTextAfterLast(const QString& text, const QString& separator) {
    const qsizetype at = lastSeparator(text, separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

}  // namespace pixmoor::modMetadata
