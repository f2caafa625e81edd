// One metadata change made in an image box and written into the image's source file at once.
#include "metadata/modMetadata.h"

#include "batch/ImageBoxAdapter.h"
#include "batch/output/modSaveToAllFormat.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/modFileSystem.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/OleDate.h"

#include <QDateTime>
#include <QFile>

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

// True when the file's lower-cased extension is one of `list`.
bool extensionIsOneOf(const QString& file, std::initializer_list<const char*> list) {
    const QString extension = modFileSystem::fncGetExtension(file).toLower();
    for (const char* e : list)
        if (extension == QLatin1String(e))
            return true;
    return false;
}

void subWriteMetadata(BatchImageBox& box, const QString& file, SaveRule rule) {
    if (extensionIsOneOf(file, {"tiff", "tif", "psd"}))
        box.WriteMetaData(file);
    else if (rule == SaveRule::KeywordDelete || extensionIsOneOf(file, {"jpeg", "jpg", "jpe"}))
        box.OverwriteMetaData(file);
}

void stampSoftware(BatchImageBox& box) {
    box.ExifSetAttribute(QStringLiteral("Software"), gstrSoftwareName);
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
            return fncDateOfText(value.toString());
    }
}

// The value as text; a Date reads as its date and time in the EXIF list's form.
QString textOf(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::QDateTime ||
        value.typeId() == QMetaType::QDate)
        return fncDateTimeText(dateOf(value));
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


}  // namespace

void subSaveMetadata(BatchImageBox& box, const QString& file) {
    subWriteMetadata(box, file, SaveRule::Update);
}

bool fncReadMetadataAgain(BatchImageBox& box, const QString& file) {
    if (extensionIsOneOf(file, {"jpeg", "jpg", "jpe", "tiff", "tif"})) {
        box.ReadMetaData(file);
        return true;
    }
    if (!extensionIsOneOf(file, {"psd"}))
        return false;
    // The box reads the records of JPEG and TIFF files only: a Photoshop file's record comes
    // through a scratch box that loads the file.
    ImageBoxAdapter scratch;
    scratch.LoadFromFile(file);
    FileInfoSnapshot(scratch).restore(box);
    return true;
}

FileInfoSnapshot::FileInfoSnapshot(BatchImageBox& box)
    : path_(app::TempFolder::createUniqueFile(QStringLiteral(".ffo"))) {
    box.FFO_Save(path_);
}

FileInfoSnapshot::~FileInfoSnapshot() {
    QFile::remove(path_);
}

void FileInfoSnapshot::restore(BatchImageBox& box) const {
    box.FFO_Load(path_);
}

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
            vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation);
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
