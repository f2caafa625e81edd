// The EXIF side files (".xiff"): the export of a box's attributes, the import into the
// previewed image, and the batch import into a work box.
#include "metadata/modMetadata.h"

#include "batch/baskets/clsFileEXIF.h"
#include "controls/common/DateText.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/app/AppInfo.h"
#include "platform/ui/ListView.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QRegularExpression>

namespace pixmoor::modMetadata {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// Talks to the dialog through the shared variables of modCommonDialog, so every call overwrites
// the title, filter and flags of the one before. Callers take an empty result as a cancelled
// dialog.
QString fncAskSideFile(const QString& title, const QString& filter, bool save) {
    modCommonDialog::gstrDialogTitle = title;
    // Cleared first, so that a name left over from an earlier dialog cannot pass for a new choice.
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::gstrDialogFilter = filter;
    modCommonDialog::glngDialogFlags =
        modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    if (save)
        modCommonDialog::subShowSave();
    else
        modCommonDialog::subShowOpen();
    return modCommonDialog::gstrDialogFileName;
}

void fncSaveEXIF(BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (!box.ImageLoaded())
            return;
        line = 20;
        QString fileName = fncAskSideFile(QStringLiteral("Save EXIF Information to file"),
                                          QStringLiteral("EXIF File (*.xiff)|*.xiff"), true);
        if (fileName.isEmpty())
            return;
        // The test ignores case: "a.XIFF" is kept, while "a.jpg" becomes "a.jpg.xiff".
        if (fileName.right(5).toLower() != QLatin1String(".xiff"))
            fileName += QStringLiteral(".xiff");
        line = 30;
        if (!fncSaveEXIF2(fileName, box))
            vb::MsgBox(QStringLiteral("The EXIF file could not be written:") + kCrLf + fileName,
                       vb::vbCritical);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          QStringLiteral("modMetadata.fncSaveEXIF"));
    }
}

// True means that nothing went wrong, not that a file exists: an empty name, an unloaded image or
// an image without attributes also gives true. A box failure is reported by the handler here and
// then returned as false, so fncSaveEXIF shows its own message as well.
bool fncSaveEXIF2(const QString& fileName, BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        if (fileName.isEmpty() || !box.ImageLoaded())
            return true;
        const std::int32_t count = box.ExifCount();
        // Checked before the file is opened, so an image without attributes does not touch an
        // existing side file.
        if (count <= 0)
            return true;
        line = 20;
        clsFileEXIF file;
        if (!file.OpenForWrite(fileName))
            return false;
        // The inner try separates the two sources of error: a file error becomes a plain false for
        // the caller to report, a box failure goes on to the outer handler.
        try {
            line = 30;
            for (std::int32_t i = 0; i < count; ++i)
                file.WriteEXIF(box.ExifName(i), box.ExifValueByIndex(i));
            line = 40;
            // Closing belongs inside the try, so an error in this last step also counts as a
            // failed write.
            file.closefile();
        } catch (const vb::Err& e) {
            if (e.number() == kImageBoxFailure)
                throw;
            // A file error (a full disk): the new file does not take the place of an old one.
            return false;
        }
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.fncSaveEXIF2"));
        return false;
    }
}

// Returns false when the user declines, cancels the dialog or an error occurs; otherwise the
// result is that of fncOpenEXIFFile.
bool fncOpenEXIF(ui::ListView& list, BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        // The warning appears only when the list already has rows.
        if (list.listItems().Count() > 0 &&
            vb::MsgBox(QStringLiteral("Loading a .xiff will only overwrite user editable EXIF "
                                      "attributes!") +
                           kCrLf + QStringLiteral("Do you want to continue?"),
                       vb::vbYesNo | vb::vbInformation) == vb::vbNo)
            return false;
        line = 20;
        const QString fileName = fncAskSideFile(QStringLiteral("Open EXIF .xiff file"),
                                                QStringLiteral("EXIF file (*.xiff)|*.xiff"), false);
        if (fileName.isEmpty())
            return false;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          QStringLiteral("modMetadata.fncOpenEXIF"));
        return false;
    }
    // The shared variable still holds the name that fncAskSideFile returned. The call stands
    // outside the try because fncOpenEXIFFile handles its own errors.
    return fncOpenEXIFFile(modCommonDialog::gstrDialogFileName, list, box);
}

// True means the side file was read to its end, even if no attribute was applied or some were
// refused. Step numbers start at 30 and reports use the name fncOpenEXIF, so both routines share
// one numbering.
bool fncOpenEXIFFile(const QString& fileName, ui::ListView& list, BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 30;
        // The box's tag supplies the path of the image that receives the attributes.
        const QString imagePath = box.Tag();
        clsFileEXIF file;
        if (!file.OpenForRead(fileName)) {
            vb::MsgBox(QStringLiteral("The EXIF file could not be opened:") + kCrLf + fileName,
                       vb::vbCritical);
            return false;
        }
        std::int32_t applied = 0;
        bool refused = false;
        while (!file.fEof()) {
            line = 40;
            QString name;
            QString value;
            try {
                file.ReadEXIF(name, value);
            } catch (const vb::Err& e) {
                // Running out of data in the middle of a record ends the loop normally, and the
                // attributes applied before it stay.
                if (e.number() != vb::vbErrInputPastEndOfFile)
                    throw;
                break;
            }
            // Only the attributes the user may edit; their values pass as stored.
            if (!fncIsEditableAttribute(name))
                continue;
            line = 50;
            if (fncUpdateAttribute(imagePath, 0, name, value, box, -1))
                ++applied;
            else
                refused = true;
        }
        line = 60;
        // A refused or failed write: the list shows what the file holds now.
        const bool reread = refused && fncReadMetadataAgain(box, imagePath);
        // With three writes applied and none refused, the list is refilled without a reread. With
        // none applied and one refused, it is refilled only if the reread succeeds. With neither,
        // it is left alone.
        if (applied > 0 || reread) {
            // Must precede the refill, because ReadFileEXIFInfo skips editable attributes whose
            // keys are still in the list.
            list.listItems().Clear();
            ReadFileEXIFInfo(box, list, imagePath);
        }
        file.closefile();
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line,
                                                          QStringLiteral("modMetadata.fncOpenEXIF"));
        return false;
    }
}

// Accepts two spellings of a date. Text shaped like "2004:05:17 08:30:00" goes to the box's EXIF
// parser, anything else to the general date parser. If that fails too, a type mismatch is thrown,
// which stops the import in subLoadEXIFFile.
double fncSideFileDate(BatchImageBox& box, const QString& value) {
    // Checks only the digits and separators, not the ranges of month or hour. Being static, it is
    // built once for all calls.
    static const QRegularExpression kExifForm(
        QStringLiteral("^\\d{4}:\\d{2}:\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    const QString text = value.trimmed();
    if (kExifForm.match(text).hasMatch())
        return box.ExifStringToDate(text);
    double date = 0;
    if (datetext::parse(text, &date))
        return date;
    throw vb::Err(vb::vbErrTypeMismatch);
}

// Unlike fncOpenEXIFFile, this asks nothing, applies every attribute and not just the editable
// ones, and sets them on the box without a save call of its own. After an error, the attributes
// set so far remain in the box.
void subLoadEXIFFile(const QString& fileName, BatchImageBox& box) {
    std::int32_t line = 0;
    try {
        line = 10;
        clsFileEXIF file;
        file.OpenForRead(fileName);
        line = 20;
        while (!file.fEof()) {
            QString name;
            QString value;
            file.ReadEXIF(name, value);
            line = 30;
            // Dates take a round trip through a number, so either accepted spelling reaches the
            // box as an EXIF date string.
            if (fncIsExifDateAttribute(name))
                value = box.ExifDateToString(fncSideFileDate(box, value));
            line = 40;
            box.ExifSetAttribute(name, value);
        }
        line = 50;
        // Set after the loop, so the program title replaces a "Software" value that came from the
        // side file.
        box.ExifSetAttribute(QStringLiteral("Software"), QString::fromUtf8(app::kTitle));
        file.closefile();
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            line, QStringLiteral("modMetadata.subLoadEXIFFile"));
    }
}

}  // namespace pixmoor::modMetadata
