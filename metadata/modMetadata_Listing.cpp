// The EXIF and IPTC lists of the metadata pane: one row per EXIF attribute of the image, and
// the 52 IPTC fields of its File Info record.
#include "metadata/modMetadata.h"

#include "controls/common/DateText.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"

namespace pixmoor::modMetadata {

using Kind = IptcFieldKind;

// Row order and field lookup both come from this table. The member number means something only
// together with the kind, because fncIptcValueText casts it to the text, list or date enumeration
// that the kind selects; changing one without the other reads a different field. Custom Fields 2
// to 19 are reached by offset from ffoCustomField1, so Custom Field 7 is ffoCustomField1 + 6,
// which relies on those enumerators being consecutive. The last flag decides whether
// ReadFileIPTCInfo gives the field a row.
const std::array<IptcField, 54> IptcFields = {{
    {"Caption", Kind::Text, ffoCaption, true},
    {"Caption Writer", Kind::Text, ffoCaptionWriter, true},
    {"Headline", Kind::Text, ffoHeadline, true},
    {"Special Instructions", Kind::Text, ffoSpecialInstructions, true},
    {"Keywords", Kind::List, ffoKeywords, true},
    {"Category", Kind::Text, ffoCategory, true},
    {"Supplemental Categories", Kind::List, ffoSuppCat, true},
    {"By (Author)", Kind::Text, ffoByline, true},
    {"By Title (Author's Position)", Kind::Text, ffoBylineTitle, true},
    {"Credit", Kind::Text, ffoCredit, true},
    {"Source", Kind::Text, ffoSource, true},
    {"Object Name (Title)", Kind::Text, ffoObjectName, true},
    {"City", Kind::Text, ffoCity, true},
    {"Province/State", Kind::Text, ffoProvinceState, true},
    {"Country Name", Kind::Text, ffoCountryName, true},
    {"Original Transmission Reference (OTR)", Kind::Text, ffoOTR, true},
    {"Copyright Notice", Kind::Text, ffoCopyrightNotice, true},
    {"Image URL", Kind::Text, ffoImageURL, true},
    {"Date Created", Kind::Date, ffoDateCreated, true},
    {"Edit Status", Kind::Text, ffoEditStatus, true},
    {"Fixture Identifier", Kind::Text, ffoFixtureIdentifier, true},
    {"Date Released", Kind::Date, ffoDateReleased, true},
    {"Reference Service", Kind::Text, ffoReferenceService, true},
    {"Reference Date", Kind::Date, ffoReferenceDate, true},
    {"Reference Number", Kind::Text, ffoReferenceNumber, true},
    {"Originating Program", Kind::Text, ffoOriginatingProgram, true},
    {"Program Version", Kind::Text, ffoProgramVersion, true},
    {"Object Cycle", Kind::Text, ffoObjectCycle, true},
    {"Sublocation", Kind::Text, ffoSublocation, true},
    {"Country Code", Kind::Text, ffoCountryCode, true},
    {"Local Caption", Kind::Text, ffoLocalCaption, true},
    {"Custom Field 1", Kind::Text, ffoCustomField1, true},
    {"Custom Field 2", Kind::Text, ffoCustomField1 + 1, true},
    {"Custom Field 3", Kind::Text, ffoCustomField1 + 2, true},
    {"Custom Field 4", Kind::Text, ffoCustomField1 + 3, true},
    {"Custom Field 5", Kind::Text, ffoCustomField1 + 4, true},
    {"Custom Field 6", Kind::Text, ffoCustomField1 + 5, true},
    {"Custom Field 7", Kind::Text, ffoCustomField1 + 6, true},
    {"Custom Field 8", Kind::Text, ffoCustomField1 + 7, true},
    {"Custom Field 9", Kind::Text, ffoCustomField1 + 8, true},
    {"Custom Field 10", Kind::Text, ffoCustomField1 + 9, true},
    {"Custom Field 11", Kind::Text, ffoCustomField1 + 10, true},
    {"Custom Field 12", Kind::Text, ffoCustomField1 + 11, true},
    {"Custom Field 13", Kind::Text, ffoCustomField1 + 12, true},
    {"Custom Field 14", Kind::Text, ffoCustomField1 + 13, true},
    {"Custom Field 15", Kind::Text, ffoCustomField1 + 14, true},
    {"Custom Field 16", Kind::Text, ffoCustomField1 + 15, true},
    {"Custom Field 17", Kind::Text, ffoCustomField1 + 16, true},
    {"Custom Field 18", Kind::Text, ffoCustomField1 + 17, true},
    {"Custom Field 19", Kind::Text, ffoCustomField1 + 18, true},
    {"Custom Field 20", Kind::Text, ffoCustomField20, true},
    {"Image Notes", Kind::Text, ffoImageNotes, true},
    {"Time Released", Kind::Date, ffoTimeReleased, false},
    {"Time Created", Kind::Date, ffoTimeCreated, false},
}};

namespace {

constexpr int kEditIcon = 1;

// Appends the row of attribute `index`. A key already in the list (an editable attribute met
// twice) fails with Err 35602 before the row exists; a failure of the box leaves the row with
// its name and an empty value.
void addExifRow(BatchImageBox& box, ui::ListView& list, std::int32_t index) {
    const QString name = box.ExifName(index);
    // Only editable attributes get a key and the edit icon. The others have an empty key, so a
    // repeated name among them gives a second row instead of an error.
    const ui::ListItemPtr row = fncIsEditableAttribute(name)
                                    ? list.listItems().Add(0, name, name, {}, kEditIcon)
                                    : list.listItems().Add(0, {}, name);
    // The tag keeps the raw attribute name, since the visible text may be replaced by a display
    // caption below.
    row->setTag(name);
    if (fncIsExifDateAttribute(name)) {
        // Dates are trimmed, parsed by the box and formatted again, so the list shows a readable
        // date and not the stored EXIF string.
        row->setSubItems(1,
                         fncDateTimeText(box.ExifStringToDate(box.ExifValueByIndex(index).trimmed())));
    } else {
        const QString raw = box.ExifValueByIndex(index);
        // An empty interpretation means there is no friendlier form, and the stored value is shown
        // unchanged.
        const QString shown = fncEXIFInterpret(name, raw, box);
        row->setSubItems(1, shown.isEmpty() ? raw : shown);
    }
    // The caption is set after the value, so a row whose value could not be read keeps the raw
    // name as its text.
    const QString caption = fncFormattedAttributed(name);
    if (!caption.isEmpty())
        row->setText(caption);
}

}  // namespace

// Appends to the list without clearing it, so a caller that refreshes must empty it first, as
// fncOpenEXIFFile does. On a second run over a filled list the editable attributes would be
// dropped as duplicate keys, while the read-only ones would appear twice. Without a loaded image
// the list and its tag stay as they were.
void ReadFileEXIFInfo(BatchImageBox& box, ui::ListView& list, const QString& path) {
    // Holds the number of the step in progress, which the handler at the end receives with the
    // routine name.
    std::int32_t line = 0;
    try {
        line = 10;
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Reading EXIF information from the selected file!");
        if (!box.ImageLoaded())
            return;
        line = 20;
        list.setTag(path);
        const std::int32_t count = box.ExifCount();
        for (std::int32_t i = 0; i < count; ++i) {
            line = 30;
            // Each row has its own try block, so one unreadable or repeated attribute does not
            // cost the rows after it.
            try {
                addExifRow(box, list, i);
            } catch (const vb::Err& e) {
                // A duplicate key and a box failure are tolerated. Anything else goes to the outer
                // handler and ends the listing with the rows added so far.
                if (e.number() != vb::vbErrKeyNotUnique && e.number() != kImageBoxFailure)
                    throw;
            }
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.ReadFileEXIFInfo"));
    }
}

// The match is exact and case-sensitive, and it covers the unlisted fields too: "Time Created" is
// found although it has no row. The result points into the static table, so it stays valid and
// must not be deleted; an unknown caption gives nullptr.
const IptcField* fncIptcField(const QString& caption) {
    for (const IptcField& field : IptcFields)
        if (caption == QLatin1String(field.caption))
            return &field;
    return nullptr;
}

QString fncIptcValueText(BatchImageBox& box, const IptcField& field) {
    switch (field.kind) {
        case Kind::Text:
            return box.FFO_Text(FFOTextField(field.member));
        case Kind::List: {
            const auto list = FFOListField(field.member);
            QStringList entries;
            const std::int32_t count = box.FFO_ListCount(list);
            for (std::int32_t i = 0; i < count; ++i)
                entries << box.FFO_ListItem(list, i);
            // Entries are joined with a bare comma, so "sea" and "sky" become "sea,sky"; an empty
            // list gives an empty string.
            return entries.join(QLatin1Char(','));
        }
        case Kind::Date: {
            // Zero stands for a date that is not set and is shown as empty text, not as a
            // formatted date.
            const double date = box.FFO_Date(FFODateField(field.member));
            return date == 0 ? QString() : datetext::ShortDate(date);
        }
    }
    // Reached only if the kind holds a value outside the three enumerators.
    return {};
}

// Appends like ReadFileEXIFInfo, but has no try block per row: the first field that fails ends the
// listing. Its row was added before the value was read, so it remains with an empty value.
void ReadFileIPTCInfo(BatchImageBox& box, ui::ListView& list, const QString& path) {
    std::int32_t line = 0;
    try {
        line = 10;
        modGlobalErrorHandling::gstrTrappingString =
            QStringLiteral("Reading IPTC information from the selected file!");
        if (!box.ImageLoaded())
            return;
        line = 20;
        list.setTag(path);
        for (const IptcField& field : IptcFields) {
            // Two of the 54 entries, the release and creation times, are skipped here, which
            // leaves 52 rows.
            if (!field.listed)
                continue;
            line = 30;
            // No key is passed, so adding a caption again cannot fail as a duplicate.
            const ui::ListItemPtr row =
                list.listItems().Add(0, {}, QString::fromLatin1(field.caption), {}, kEditIcon);
            line = 40;
            row->setSubItems(1, fncIptcValueText(box, field));
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.ReadFileIPTCInfo"));
    }
}

}  // namespace pixmoor::modMetadata
