// One metadata change made in an image box and written into the image's source file at once.
#include "metadata/modMetadata.h"

#include "controls/common/DateText.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pixmoor::modMetadata {

namespace {

using modGlobalErrorHandling::gstrTrappingString;

// How a change reaches the file.
enum class SaveRule {
    // JPEG: the metadata segments are rewritten; TIFF and PSD: their metadata only; any other
    // file keeps the change in the box.
    Update,
    // TIFF and PSD as for the update; every other file through the JPEG segment rewrite.
    KeywordDelete,
};

void subWriteMetadata(BatchImageBox& box, const QString& file, SaveRule rule) {
    const QString extension = modFileSystem::fncGetExtension(file).toLower();
    const auto is = [&](std::initializer_list<const char*> list) {
        for (const char* e : list)
            if (extension == QLatin1String(e))
                return true;
        return false;
    };
    if (is({"tiff", "tif", "psd"}))
        box.WriteMetaData(file);
    else if (rule == SaveRule::KeywordDelete || is({"jpeg", "jpg", "jpe"}))
        box.OverwriteMetaData(file);
}

void stampSoftware(BatchImageBox& box) {
    box.ExifSetAttribute(QStringLiteral("Software"), gstrSoftwareName);
}

// A date typed or shown in the pane: first the form the EXIF list shows
// ("m/d/yyyy h:mm:ss AM/PM" with the user's separators), then the usual date parsing.
// Throws Err 13 for a text that is no date.
double dateOfText(const QString& text) {
    const QString d = QRegularExpression::escape(datetext::DateSeparator());
    const QString t = QRegularExpression::escape(datetext::TimeSeparator());
    const QRegularExpression listed(
        QStringLiteral("^(\\d{1,2})%1(\\d{1,2})%1(\\d{4}) (\\d{1,2})%2(\\d{2})%2(\\d{2}) ([AP])M$")
            .arg(d, t),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = listed.match(text.trimmed());
    if (m.hasMatch()) {
        const int hour = m.captured(4).toInt();
        const bool pm = m.captured(7).compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
        const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        const QTime time(hour % 12 + (pm ? 12 : 0), m.captured(5).toInt(), m.captured(6).toInt());
        if (hour >= 1 && hour <= 12 && date.isValid() && time.isValid())
            return vb::toOleDate(date, time);
    }
    double date = 0;
    if (datetext::parse(text, &date))
        return date;
    throw vb::Err(vb::vbErrTypeMismatch);
}

// The value as a date: a Date (double), a date and time, or a date text.
double dateOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QDateTime:
            return vb::toOleDate(value.toDateTime());
        case QMetaType::QDate:
            return vb::toOleDate(value.toDate());
        default:
            return dateOfText(value.toString());
    }
}

// The value as text; a Date reads as its date and time in the EXIF list's form.
QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::QDateTime ||
        value.typeId() == QMetaType::QDate)
        return datetext::Format(dateOf(value), QStringLiteral("m/d/yyyy h:nn:ss AM/PM"));
    return value.toString();
}

bool updateExif(const QString& file, const QString& name, const QVariant& value, BatchImageBox& box,
                std::int32_t rawDate) {
    QString text = textOf(value);
    if (fncIsExifDateAttribute(name) && rawDate == 0)
        text = box.ExifDateToString(dateOf(value));
    if (!box.ExifSetAttribute(name, text))
        return false;
    stampSoftware(box);
    subWriteMetadata(box, file, SaveRule::Update);
    return true;
}

void updateIptc(const QString& file, const QString& caption, const QVariant& value,
                BatchImageBox& box) {
    if (const IptcField* field = fncIptcField(caption)) {
        if (field->kind == IptcFieldKind::Text)
            box.setFFO_Text(FFOTextField(field->member), textOf(value));
        else if (field->kind == IptcFieldKind::Date)
            box.setFFO_Date(FFODateField(field->member), dateOf(value));
    }
    subWriteMetadata(box, file, SaveRule::Update);
}

const QString kPermissionMessage = QStringLiteral(
    "You don't seem to have adequate permission to save file in that selected folder!\r\n\r\n"
    "Please select a folder with write permission or run this application as administrator.");

}  // namespace

bool fncUpdateAttribute(const QString& file, std::uint8_t kind, const QString& name,
                        const QVariant& value, BatchImageBox& box, std::int32_t rawDate) {
    std::int32_t line = 0;
    try {
        line = 10;
        gstrTrappingString = QStringLiteral("Updating metadata attribute");
        line = 20;
        if (kind == 0)
            return updateExif(file, name, value, box, rawDate);
        line = 30;
        updateIptc(file, name, value, box);
        return true;
    } catch (const vb::Err& e) {
        if (e.number() == kImageBoxFailure) {
            vb::MsgBox(kPermissionMessage, vb::vbInformation);
            return false;
        }
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.fncUpdateAttribute"));
        return false;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.fncUpdateAttribute"));
        return false;
    }
}

bool fncDeleteAttribute(const QString& name, BatchImageBox& box, ui::ListView& list) {
    std::int32_t line = 0;
    try {
        line = 10;
        gstrTrappingString = QStringLiteral("Deleting exif attribute from the selected file");
        if (!box.ImageLoaded())
            box.LoadFromFile(list.Tag());
        line = 20;
        if (!box.ExifDelete(name))
            return false;
        line = 30;
        stampSoftware(box);
        line = 40;
        subWriteMetadata(box, list.Tag(), SaveRule::Update);
        line = 50;
        if (const ui::ListItemPtr row = list.SelectedItem())
            list.listItems().Remove(row->Index());
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.fncDeleteAttribute"));
        return false;
    }
}

bool fncDeleteIPTC_Keywords_suppCat(const QString& file, const QString& caption,
                                    BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (caption == QLatin1String("Keywords"))
            box.FFO_ListClear(ffoKeywords);
        else if (caption == QLatin1String("Supplemental Categories"))
            box.FFO_ListClear(ffoSuppCat);
        else
            return false;
        line = 20;
        subWriteMetadata(box, file, SaveRule::KeywordDelete);
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.fncDeleteIPTC_Keywords_suppCat"));
        return false;
    }
}

}  // namespace pixmoor::modMetadata
