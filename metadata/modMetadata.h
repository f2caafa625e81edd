#pragma once

#include "batch/BatchImageBox.h"

#include <QString>
#include <QVariant>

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
// The one channel between the metadata pane and its attribute dialogs: the raw EXIF name or
// IPTC caption, the value text, and -1 when a dialog was confirmed with a new value (else 0;
// the pane sets it back to 0 after using it).
extern QString gstrAttributeName;
extern QString gstrAttributeValue;
extern std::int16_t gblnAttributeChanged;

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

// Dates as the metadata pane shows them and its dialogs return them, with the user's date and
// time separators: "m/d/yyyy", "h:mm:ss AM/PM", and both joined by a blank.
QString fncDateText(double date);
QString fncTimeText(double date);
QString fncDateTimeText(double date);
// Such a text (or any date the user's locale reads) as a date; throws vb::Err 13 for a text
// that is no date.
double fncDateOfText(const QString& text);

// The caption of an EXIF tag name in the EXIF list ("FNumber" -> "F-Number"), compared
// exactly; "" for a name the table does not know.
QString fncFormattedAttributed(const QString& name);

// The readable form of a raw EXIF value ("28/10" of "FNumber" -> "f/2.8", "1" of "Flash" ->
// "Flash fired"); "" when the name or value has none (a division by 0 included); "NA" when the
// value cannot be read. Rationals are read with their sign, unsigned ones up to 4294967295.
// Never reports an error. Written numbers carry the user's decimal separator.
QString fncEXIFInterpret(const QString& name, const QString& value, BatchImageBox& box);
// The raw value of a readable text as camera RAW files report it ("1/60 s" of
// "ExposureTime" -> "1/60", "Inch" of "ResolutionUnit" -> "2"); "" without a mapping.
QString fncEXIFDeInterpret(const QString& name, const QString& text);

// Appends one row per EXIF attribute of the box's image to `list` (two columns): key and edit
// icon only for editable attributes, the caption or name as text, the readable value (dates as
// "m/d/yyyy h:mm:ss AM/PM" with the user's separators) as sub-item 1, the raw name as tag; the
// list's tag becomes `path`. Nothing changes while the box holds no image. The caller clears
// the list.
void ReadFileEXIFInfo(BatchImageBox& box, ui::ListView& list, const QString& path);

// IptcFields: the IPTC captions in list order, each bound to its File Info field.
enum class IptcFieldKind { Text, Date, List };
struct IptcField {
    const char* caption;
    IptcFieldKind kind;
    int member;   // FFOTextField, FFODateField or FFOListField by kind
    bool listed;  // False for the two captions that get no row
};
extern const std::array<IptcField, 54> IptcFields;
// The field of a caption (exact, case-sensitive), or nullptr.
const IptcField* fncIptcField(const QString& caption);
// A field's value as the IPTC list shows it: lists joined with ",", dates in the short date
// form with the unset date left empty.
QString fncIptcValueText(BatchImageBox& box, const IptcField& field);

// Appends the 52 listed IPTC rows of the box's File Info record to `list` (no key, no tag,
// icon 1, the value as sub-item 1); the list's tag becomes `path`. Nothing changes while the
// box holds no image. The caller clears the list.
void ReadFileIPTCInfo(BatchImageBox& box, ui::ListView& list, const QString& path);

// Sets one EXIF attribute (kind 0; the raw name) or IPTC field (any other kind; an IptcFields
// caption) and writes the file at once: JPEG by its metadata segments, TIFF and PSD by their
// metadata alone, other files not at all. `value` is text or a date (a Date as double,
// QDate or QDateTime); EXIF date attributes take a date or date text unless `rawDate` is
// nonzero, when the value is the EXIF date text already. An EXIF change stamps "Software".
// False when the box refuses the attribute (nothing stamped or written) or the write fails
// (a box failure shows the permission message, any other error is reported).
bool fncUpdateAttribute(const QString& file, std::uint8_t kind, const QString& name,
                        const QVariant& value, BatchImageBox& box, std::int32_t rawDate);
// Writes the box's File Info and Exif records into `file` by the update's rule: JPEG by its
// metadata segments, TIFF and PSD by their metadata alone (every page, layer and pixel kept),
// other files not at all. Box failures reach the caller.
void subSaveMetadata(BatchImageBox& box, const QString& file);
// After a failed write: the box's records read again from `file` (JPEG and TIFF: File Info
// and Exif; PSD: its File Info), so that the lists show what the file holds. False for other
// files, which keep their changes in the box only. Failures reach the caller.
bool fncReadMetadataAgain(BatchImageBox& box, const QString& file);

// A copy of a box's File Info record (fields, lists, URL, copyright flag) kept in a scratch
// ".ffo" file of the private temporary folder while the object lives. The box must hold an
// image; box failures reach the caller.
class FileInfoSnapshot {
public:
    explicit FileInfoSnapshot(BatchImageBox& box);
    ~FileInfoSnapshot();
    FileInfoSnapshot(const FileInfoSnapshot&) = delete;
    FileInfoSnapshot& operator=(const FileInfoSnapshot&) = delete;
    // Replaces the record of `box` by the copy.
    void restore(BatchImageBox& box) const;

private:
    QString path_;
};

// Removes one EXIF attribute, stamps "Software", writes the file named by the list's tag as the
// update does, and removes the list's selected row. False when the attribute is absent or an
// error was reported.
bool fncDeleteAttribute(const QString& name, BatchImageBox& box, ui::ListView& list);
// Empties "Keywords" or "Supplemental Categories" and writes the file (TIFF and PSD by their
// metadata, every other file through the JPEG segment rewrite). False for another caption or
// after a reported error.
bool fncDeleteIPTC_Keywords_suppCat(const QString& file, const QString& caption,
                                    BatchImageBox& box);

// The open or save dialog of the side-file commands (read-only box hidden, no overwrite
// prompt) with its title and filter ("EXIF File (*.xiff)|*.xiff"); the chosen path, or ""
// when cancelled.
QString fncAskSideFile(const QString& title, const QString& filter, bool save);

// The export of the box's EXIF to a side file the user names in a save dialog (".xiff"
// appended when missing); nothing without an image. A file that cannot be written is told
// in a message naming it.
void fncSaveEXIF(BatchImageBox& box);
// Writes one "name","value" record per Exif attribute of the box, in its order, to
// `fileName` (replacing a file there). Nothing, and no file, for an empty name or a box
// without image or attributes. False when a file was due and could not be created or
// written (not reported here: the callers tell the user) or when an unexpected error was
// reported (source "modMetadata.fncSaveEXIF2").
bool fncSaveEXIF2(const QString& fileName, BatchImageBox& box);
// The import of a side file the user picks into the previewed image: after a question when
// `list` has rows, every record that names an editable attribute is set with its value as
// stored and written into the file of the box's Tag (fncUpdateAttribute); when one was
// applied, `list` is filled again. False when the user declined or cancelled, the file could
// not be opened (told in a message naming it) or an error was reported.
bool fncOpenEXIF(ui::ListView& list, BatchImageBox& box);
// The import's reading of the chosen side file (no question, no dialog).
bool fncOpenEXIFFile(const QString& fileName, ui::ListView& list, BatchImageBox& box);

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
