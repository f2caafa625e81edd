// The thumbnail pages printed and saved: one page, every page, or one multi-page file.
#include "core/dialogs/modCommonDialog.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "generators/frmPrintThumbnails.h"
#include "platform/com/ErrorInfo.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>

#include <array>

namespace pixmoor {
namespace {

using modGlobalErrorHandling::gstrTrappingString;

// Format codes that fncSaveMultiPageFileBitmap_Dialog passes to fncSaveMultiPageFromBitmaps. Any
// value other than kMultiPagePdf takes the TIFF path there.
constexpr std::int16_t kMultiPageTiff = 0;
constexpr std::int16_t kMultiPagePdf = 1;

// The file types of Save All by filter index 1 to 8.
constexpr std::array<const char*, 8> kSaveAllExtensions = {".bmp", ".gif", ".jpg", ".tif",
                                                           ".psd", ".pcx", ".pdf", ".png"};

// Turns a failed image box call into an exception, so that the handlers below can run their steps
// in sequence and deal with failure in one catch block. A negative result is a failure; zero and
// positive results pass. The error text is fetched straight after the failed call, and a fixed
// text stands in when there is no error information.
void outputChecked(com::HRESULT hr) {
    if (hr >= 0)
        return;
    const auto info = com::GetErrorInfo();
    throw vb::Err(kImageBoxFailure, info ? info->Description : QStringLiteral("Unexpected failure"));
}

// One print setting read from a box and written to another.
template <typename T>
void outputCopy(imagebox::ImageBox& source, imagebox::ImageBox& target,
                com::HRESULT (imagebox::ImageBox::*get)(T&), com::HRESULT (imagebox::ImageBox::*set)(T)) {
    // T is deduced from both member pointers, so it fits only a setter that takes by value the
    // same type its getter fills in. A failed read throws before the target is touched.
    T value{};
    outputChecked((source.*get)(value));
    outputChecked((target.*set)(value));
}

// The print title goes through a QString of its own instead of outputCopy.
void outputCopyText(imagebox::ImageBox& source, imagebox::ImageBox& target) {
    QString value;
    outputChecked(source.Get_PrintTitle(value));
    outputChecked(target.Set_PrintTitle(value));
}

// The name with `extension` appended unless its last four characters are that already.
QString outputWithExtension(const QString& name, const QString& extension) {
    // The test works because the extensions passed in are lower case and four characters long, dot
    // included. With ".jpg", "scan.JPG" stays as it is, while "scan.jpeg" ends in "jpeg" and
    // becomes "scan.jpeg.jpg".
    return name.right(4).toLower() == extension ? name : name + extension;
}

// Sets the dialog switch before each print, so a page never prints with the mode left by an
// earlier call. The returned count is what subPrintAllBitmaps uses to tell a print from a
// cancelled dialog.
std::int32_t outputPrint(ImageBoxAdapter& page, bool dialog) {
    outputChecked(page.box().Set_UsePrintDialog(dialog));
    std::int32_t printed = 0;
    outputChecked(page.box().PrintImage(printed));
    return printed;
}

}  // namespace

// Asks for a file name through the shared dialog globals, which must be filled before subShowSave
// runs. filterIndex receives the chosen file type counted from 1, and an empty result means that
// there is nothing to save.
QString frmPrintThumbnails::fncAskSaveName(const QString& title, const QString& filter,
                                           std::int32_t& filterIndex) {
    modCommonDialog::gstrDialogTitle = title;
    modCommonDialog::gstrDialogFilter = filter;
    // A name from an earlier dialog must not survive in this global, because the callers test for
    // an empty name to leave early.
    modCommonDialog::gstrDialogFileName.clear();
    modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
    modCommonDialog::subShowSave();
    filterIndex = modCommonDialog::glngDialogFilterIndex;
    return modCommonDialog::gstrDialogFileName;
}

void frmPrintThumbnails::cmdPrint_Click() {
    try {
        // With a single page the shown index is forced to 0, so the lookup below cannot run past
        // the end of ib.
        if (ib.size() == 1)
            intShownPage = 0;
        ImageBoxAdapter& page = *ib[std::size_t(intShownPage)];
        if (page.ImageLoaded())
            outputPrint(page, true);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("cmdPrint_Click"));
    }
}

// Copies the settings one at a time and throws at the first failure, which leaves the remaining
// ones on the target unchanged. The catch block in subPrintAllBitmaps then ends the batch.
void frmPrintThumbnails::subCopyPrintSettings(ImageBoxAdapter& source, ImageBoxAdapter& target) {
    using imagebox::ImageBox;
    ImageBox& s = source.box();
    ImageBox& t = target.box();
    outputCopy(s, t, &ImageBox::Get_PrintCentre, &ImageBox::Set_PrintCentre);
    outputCopy(s, t, &ImageBox::Get_PrintCopies, &ImageBox::Set_PrintCopies);
    outputCopy(s, t, &ImageBox::Get_PrintFit, &ImageBox::Set_PrintFit);
    outputCopy(s, t, &ImageBox::Get_PrintLeft, &ImageBox::Set_PrintLeft);
    outputCopy(s, t, &ImageBox::Get_PrintOrientation, &ImageBox::Set_PrintOrientation);
    outputCopy(s, t, &ImageBox::Get_PrintPaperSize, &ImageBox::Set_PrintPaperSize);
    outputCopy(s, t, &ImageBox::Get_PrintPaperSource, &ImageBox::Set_PrintPaperSource);
    outputCopy(s, t, &ImageBox::Get_PrintScale, &ImageBox::Set_PrintScale);
    outputCopyText(s, t);
    outputCopy(s, t, &ImageBox::Get_PrintTop, &ImageBox::Set_PrintTop);
    outputCopy(s, t, &ImageBox::Get_PrintUnits, &ImageBox::Set_PrintUnits);
    outputCopy(s, t, &ImageBox::Get_PrinterIndex, &ImageBox::Set_PrinterIndex);
}

void frmPrintThumbnails::subPrintAllBitmaps() {
    // Step marker handed to the error handler, so that a report tells which stage failed. The
    // other long methods here keep one in the same way.
    std::int32_t line = 0;
    try {
        line = 10;
        gstrTrappingString = QStringLiteral("Starting batch printing");
        // A single page needs no batch. cmdPrint_Click catches its own errors and shows the dialog
        // itself.
        if (ib.size() == 1) {
            cmdPrint_Click();
            return;
        }
        line = 20;
        // Page 1 prints with the dialog before the busy state begins, so the early return has
        // nothing to undo.
        if (outputPrint(*ib[0], true) != 1)
            return;  // the user cancelled the dialog: nothing else is printed
        line = 30;
        subBusy(true, int(ib.size()));
        // Starts at 1 because page 1 is already printed. intLastPage is an index, not a count:
        // with three pages it is 2, and pages 2 and 3 are printed here without a dialog.
        for (std::size_t i = 1; i <= std::size_t(intLastPage) && i < ib.size(); ++i) {
            if (modMain::fncStopRequested())
                break;
            // Copied only after page 1 has printed, so that the other pages take the settings its
            // box holds once the dialog has closed.
            subCopyPrintSettings(*ib[0], *ib[i]);
            outputPrint(*ib[i], false);
            pb->setValue(int(i));
        }
        subBusy(false);
        modMain::gblnStopProcess = 0;
    } catch (...) {
        // The controls are enabled again and the stop flag is cleared before the error is
        // reported, so a failed batch does not leave the window locked.
        subBusy(false);
        modMain::gblnStopProcess = 0;
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("subPrintAllBitmaps"));
    }
}

void frmPrintThumbnails::cmdSave_Click() {
    try {
        if (ib.size() == 1)
            intShownPage = 0;
        ImageBoxAdapter& page = *ib[std::size_t(intShownPage)];
        bool saved = false;
        if (page.ImageLoaded())
            outputChecked(page.box().SaveDialog(saved));
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(0, QStringLiteral("cmdSave_Click"));
    }
}

void frmPrintThumbnails::cmdSaveAll_Click() {
    std::int32_t line = 0;
    try {
        line = 10;
        if (ib.size() == 1) {
            cmdSave_Click();
            return;
        }
        // Stays 0, which selects no extension, until the dialog reports a type.
        std::int32_t filter = 0;
        const QString chosen = fncAskSaveName(
            QStringLiteral("Save all thumbnail pages as"),
            QStringLiteral("BMP Bitmap (*.bmp)|*.bmp|GIF CompuServe (*.gif)|*.gif|JPG JPEG Image (*.jpg)|*.jpg|"
                           "TIF Tagged Image (*tif)|*.tif|PSD Photosop (*.psd)|*.psd|PCX Zsoft (*.pcx)|*.pcx|"
                           "PDF PDF Document(*.pdf)|*.pdf|PNG PNG Image (*.png)|*.png"),
            filter);
        if (chosen.isEmpty())
            return;
        line = 20;
        QString name = chosen;
        // The range test guards the array index, since filter types count from 1 and the array
        // from 0. Type 3 reads element 2, ".jpg". Outside 1 to 8 the name is kept as typed.
        if (filter >= 1 && filter <= int(kSaveAllExtensions.size()))
            name = outputWithExtension(name, QLatin1String(kSaveAllExtensions[std::size_t(filter - 1)]));
        // The name is taken apart so that a page number can go between base and extension. For
        // "album.jpg" and two pages the targets are "album1.jpg" and "album2.jpg"; the chosen name
        // itself is not written.
        const QString extension = modFileSystem::fncGetExtension(name);
        const QString base = modFileSystem::fncGetBaseName(name);
        QString folder = modFileSystem::fncGetFolderPath(name);
        modFileSystem::fncAddBackslash(folder);
        QStringList targets;
        for (std::size_t i = 0; i < ib.size(); ++i)
            targets << folder + base + QString::number(i + 1) + QLatin1Char('.') + extension;

        // One question covers every page file that is there already.
        QStringList existing;
        for (const QString& target : targets)
            if (QFile::exists(target))
                existing << modFileSystem::fncGetFileName(target);
        // Asked before the first page is saved, so that any answer but Yes leaves every existing
        // file untouched.
        if (!existing.isEmpty() &&
            vb::MsgBox(QStringLiteral("%1 of the page files already exist (%2).\r\nReplace them?")
                           .arg(existing.size())
                           .arg(existing.join(QStringLiteral(", "))),
                       vb::vbYesNo | vb::vbQuestion) != vb::vbYes)
            return;

        line = 30;
        // The maximum is the last page index, so three pages run the bar through 0, 1 and 2.
        subBusy(true, intLastPage);
        for (int i = 0; i < int(targets.size()); ++i) {
            // A stop ends the loop between two pages; files saved up to then stay on disk.
            if (modMain::fncStopRequested())
                break;
            pb->setValue(std::min(i, int(intLastPage)));
            ib[std::size_t(i)]->SaveToFile(targets[i]);
        }
        subBusy(false);
        modMain::gblnStopProcess = 0;
    } catch (...) {
        subBusy(false);
        modMain::gblnStopProcess = 0;
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("cmdSaveAll_Click"));
    }
}

// Returns true only when fncSaveMultiPageFromBitmaps has written every page it went through
// without a stop. A cancelled dialog, an error and the single-page case, which goes to the
// ordinary save dialog, all return false.
bool frmPrintThumbnails::fncSaveMultiPageFileBitmap_Dialog() {
    std::int32_t line = 0;
    try {
        line = 10;
        if (ib.size() == 1) {
            cmdSave_Click();
            return false;
        }
        gstrTrappingString = QStringLiteral("saving pages to a single new file");
        std::int32_t filter = 0;
        QString name = fncAskSaveName(QStringLiteral("Save to multipage image document"),
                                      QStringLiteral("TIFF (*.tif)|*.tif|PDF (*.pdf)|*.pdf|"), filter);
        if (name.isEmpty())
            return false;
        line = 20;
        // TIFF is the default: if the dialog reports neither type 1 nor type 2, the name is used
        // as typed and the file is written as TIFF.
        std::int16_t format = kMultiPageTiff;
        if (filter == 1) {
            name = outputWithExtension(name, QStringLiteral(".tif"));
        } else if (filter == 2) {
            format = kMultiPagePdf;
            name = outputWithExtension(name, QStringLiteral(".pdf"));
        }
        return fncSaveMultiPageFromBitmaps(name, format, 0, 1);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncSaveMultiPageFileBitmap_Dialog"));
        return false;
    }
}

// Gathers the pages in the scratch box ibTemp and writes them as one file. The result is false
// after a stop or an error, but a stop still writes the pages gathered so far.
bool frmPrintThumbnails::fncSaveMultiPageFromBitmaps(const QString& fileName, std::int16_t format,
                                                     std::int32_t colorFormat, std::int32_t compression) {
    std::int32_t line = 0;
    const bool pdf = format == kMultiPagePdf;
    try {
        line = 10;
        gstrTrappingString = QStringLiteral("Saving to multipage file '%1'").arg(fileName);
        // ibTemp outlives this call, so pages left from a run that failed before its final clear
        // would otherwise end up in the new file.
        pdf ? ibTemp->ClearPDF() : ibTemp->ClearTIF();
        // Entering the busy state also resets the stop flag, so a request left from earlier cannot
        // end this run.
        subBusy(true, int(ib.size()));
        line = 20;
        // Page 1 first, then the others in viewing order; the file is written once at the end.
        bool stopped = false;
        for (std::size_t i = 0; i < ib.size(); ++i) {
            // Not tested for page 1, so a stop never comes before the first page has been handled.
            if (i > 0 && modMain::fncStopRequested()) {
                stopped = true;
                break;
            }
            // A box without a picture is passed over and adds nothing to the file.
            const gdi::PicturePtr picture = ib[i]->Picture();
            if (!picture)
                continue;
            // The colour format and compression belong to the image: set once it is in place.
            ibTemp->setBMPHandle(picture->handle());
            ibTemp->setColorFormat(colorFormat);
            ibTemp->setCompression(compression);
            pdf ? ibTemp->AddToPDF(std::int32_t(i + 1)) : ibTemp->AddToTIF(std::int32_t(i + 1));
            pb->setValue(int(i));
        }
        line = 30;
        modMain::gblnStopProcess = 0;
        // Reached after a stop as well. If the stop comes before page 3 of 3, the file holds pages
        // 1 and 2 and the method returns false.
        pdf ? ibTemp->WritePDF(fileName) : ibTemp->WriteTIF(fileName);
        // Emptied only after the write, since the gathered pages are what is written.
        pdf ? ibTemp->ClearPDF() : ibTemp->ClearTIF();
        subBusy(false);
        return !stopped;
    } catch (...) {
        subBusy(false);
        modMain::gblnStopProcess = 0;
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncSaveMultiPageFromBitmaps"));
        return false;
    }
}

}  // namespace pixmoor
