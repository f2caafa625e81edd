#pragma once

#include "batch/BatchImageBox.h"

#include <QString>

#include <array>
#include <cstdint>

namespace pixmoor::ui {
class ListView;
}

// EXIF and IPTC handling of the metadata pane and the batch.
namespace pixmoor::modMetadata {

// The fixed vocabulary of the metadata subsystem, filled once by subInitMetadataTables: the
// EXIF attributes the user may add and edit (in the order the new-attribute dialog offers
// them), the EXIF attributes that hold dates, and the IPTC captions that hold dates or times.
// Until then every entry is empty and matches nothing.
extern std::array<QString, 11> EditableExifAttributes;
extern std::array<QString, 3> ExifDateAttributes;
extern std::array<QString, 5> IptcDateFields;
// The application title, written as the EXIF "Software" value after every metadata change.
extern QString gstrSoftwareName;
// Which metadata list the main window shows: 0 the EXIF list, 1 the IPTC list.
extern std::uint8_t gbMetadataKind;

// Stores the application title and fills the three tables.
void subInitMetadataTables();

// Membership tests: the argument is stripped of surrounding spaces and compared with each
// entry without regard to case.
bool fncIsEditableAttribute(const QString& name);
bool fncIsExifDateAttribute(const QString& name);
bool fncIsIptcDateField(const QString& caption);

// True when no row of the list has exactly this key (rows added without a key have "").
bool fncKeyNotInListView(const ui::ListView& list, const QString& key);

// The text before and after the last occurrence of a separator, read as a whole number
// (surrounding spaces allowed, halves rounded to the even number); 0 when the part is missing,
// is no number or leaves the 32-bit range. Without the separator the numerator is 0 and the
// denominator reads the whole text.
std::int32_t fncNumerator(const QString& text, const QString& separator);
std::int32_t fncDenominator(const QString& text, const QString& separator);
// The text before the last separator ("" without one) and after it (the whole text without
// one).
QString fncTextBeforeLast(const QString& text, const QString& separator);
QString fncTextAfterLast(const QString& text, const QString& separator);

// A date value of an EXIF side file as a date: the Exif form "yyyy:mm:dd hh:mm:ss" or a date
// in the user's locale form. Throws vb::Err 13 for a text that is no date.
double fncSideFileDate(BatchImageBox& box, const QString& value);

// The batch import of an EXIF side file (".xiff"): every "name","value" record is set on the
// box in file order (date attributes pass through a date into the Exif form), then
// "Software" is set to the application title. Records the box refuses are left out. A file
// that cannot be opened imports nothing; an error (a date value that is no date) ends the
// import and is reported with the source "modMetadata.subLoadEXIFFile".
void subLoadEXIFFile(const QString& fileName, BatchImageBox& box);

}  // namespace pixmoor::modMetadata
