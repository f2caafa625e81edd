// The preview's view modes: fit (Best Fit, Actual Size) and view type (Original, Optimized),
// the preview toolbar's popups, the zoom panel, printing the preview and the optimize menu.
#include "mainwindow/frmMain.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/modProcessAllTasks.h"
#include "controls/splitter/Splitter.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/forms/frmPreferences.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmDummy.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/ResumeNext.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>

namespace pixmoor {
namespace {

namespace eh = modGlobalErrorHandling;

constexpr std::int32_t kJpegBinaryFormat = 2;

}  // namespace

// Searches all descendants by object name and gives nullptr when none matches. The popup handlers
// use the result at once, so the names they pass must match the menus' object names.
QMenu* frmMain::fncMenuBarMenu(const char* name) const {
    return findChild<QMenu*>(QString::fromLatin1(name));
}

// Fit mode ----------------------------------------------------------------------------------------

void frmMain::mnuPreviewFit_Click(std::int16_t index) {
    QAction* chosen = mnuPreviewFit.at(std::size_t(index));
    // Choosing the entry already checked changes nothing, so neither the zoom nor the scroll
    // position is reset.
    if (chosen->isChecked())
        return;
    vb::ResumeNext([&] {
        for (QAction* item : mnuPreviewFit)
            item->setChecked(false);
        chosen->setChecked(true);
    });
    vb::ResumeNext([&] {
        cmdPreviewView->setText(QStringLiteral("    ") + chosen->text());
        cmdPreviewView->update();
    });
    vb::ResumeNext([&] { subZoom(index); });
    vb::ResumeNext(
        [&] { modResize::subFitImageBox(PicViewImage, *previewFit_, vsbView, hsbView); });
    // Read after subZoom, so the panel shows the zoom now in force; 100 stands if Get_Zoom writes
    // nothing. Halves round to the even number: 66.5 gives "66%", 67.5 gives "68%".
    vb::ResumeNext([&] {
        double zoom = 100;
        ibMain->box().Get_Zoom(zoom);
        sbMain->Panels(QStringLiteral("zoom"))
            .setText(QString::number(vb::roundHalfEven(zoom), 'f', 0) + QLatin1Char('%'));
    });
    vb::ResumeNext([&] { subResize(); });
}

// Applies a fit mode to the preview box: 0 turns automatic zoom on, 1 fixes the zoom at 100, and
// another value keeps the zoom but still scrolls home and refits. With an empty PicTiff tag it
// returns before touching the box. An exception clears PicTiff's picture and goes to the shared
// error handler.
void frmMain::subZoom(std::int16_t mode) {
    try {
        eh::gstrTrappingString = QStringLiteral("Resizing Image according to preview setting");
        if (PicTiff->Tag().isEmpty())
            return;
        if (mode == 0) {
            ibMain->setAutoZoom(true);
        } else if (mode == 1) {
            ibMain->setAutoZoom(false);
            ibMain->box().Set_Zoom(100);
        }
        hsbView->setValue(0);
        vsbView->setValue(0);
        modResize::subFitImageBox(PicViewImage, *previewFit_, vsbView, hsbView);
    } catch (...) {
        PicTiff->setPicture(nullptr);
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subZoom"));
    }
}

// View type ---------------------------------------------------------------------------------------

void frmMain::mnuPreviewType_Click(std::int16_t index) {
    QAction* chosen = mnuPreviewType.at(std::size_t(index));
    if (chosen->isChecked())
        return;
    vb::ResumeNext([&] {
        for (QAction* item : mnuPreviewType)
            item->setChecked(false);
        chosen->setChecked(true);
    });
    MainWindowBaskets& shared = frmMainBaskets();
    if (index == 1) {
        // The flag is set before the image test, so the choice also holds when nothing is loaded.
        // The return inside the block leaves only that block: the button caption and the layout
        // are still updated.
        blnOptimizedView = true;
        // The task basket is replayed on the image as loaded, never on one that already
        // carries tasks.
        vb::ResumeNext([&] {
            if (!ibMain->ImageLoaded())
                return;
            // With no stored bytes the reload is skipped, and the tasks run on the picture already
            // in the box.
            if (!shared.gvarOriginalImage.isEmpty())
                ibMain->ReadBinary(kJpegBinaryFormat, shared.gvarOriginalImage);
            modProcessAllTasks::subProcessPages(lvEdit, *lvEditBatch, *ibMain, lvEditPreview, 0);
        });
    } else {
        blnOptimizedView = false;
        vb::ResumeNext([&] {
            if (ibMain->ImageLoaded())
                ibMain->ReadBinary(kJpegBinaryFormat, shared.gvarOriginalImage);
        });
    }
    vb::ResumeNext([&] { cmdPreviewType->setText(QStringLiteral("     ") + chosen->text()); });
    vb::ResumeNext([&] { subResize(); });
}

// Toolbar popups, the File menu and the zoom panel ----------------------------------------------

// Pops a menu up just below a toolbar button, at its left edge.
void frmMain::subPopupBelow(QMenu* menu, QWidget* button) {
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void frmMain::cmdPreviewView_Click() {
    vb::ResumeNext([&] { cmdPreviewView->update(); });
    vb::ResumeNext([&] { subPopupBelow(fncMenuBarMenu("mnuPreviewFitParent"), cmdPreviewView); });
}

void frmMain::cmdPreviewType_Click() {
    vb::ResumeNext([&] { cmdPreviewType->update(); });
    vb::ResumeNext([&] { subPopupBelow(fncMenuBarMenu("mnuPreviewTypeParent"), cmdPreviewType); });
}

void frmMain::cmdPreviewSave_Click() {
    vb::ResumeNext([&] { cmdPreviewSave->update(); });
    // The answer is dropped here; the call is made for what it does itself, ahead of the popup.
    vb::ResumeNext([&] { fncIsJPEG(ibMain->Tag()); });
    vb::ResumeNext([&] { subPopupBelow(Dummy->mnuSavePreviewAsParent, cmdPreviewSave); });
}

void frmMain::mnuPreview_Click() {
    vb::ResumeNext([&] { Dummy->mnuSavePreviewAsParent->menuAction()->setVisible(true); });
    vb::ResumeNext([&] { fncIsJPEG(ibMain->Tag()); });
    vb::ResumeNext([&] {
        // The menu opens at the mouse's x and the splitter's top edge. The splitter's y counts
        // from its parent, which must be the central widget for this mapping: with that widget at
        // screen y 100 and the splitter at 40, top is 140.
        const int top = centralWidget()->mapToGlobal(QPoint(0, splMain->y())).y();
        Dummy->mnuSavePreviewAsParent->popup(QPoint(QCursor::pos().x(), top));
    });
}

void frmMain::sbMain_PanelClick(const QString& key) {
    if (key != QLatin1String("zoom"))
        return;
    vb::ResumeNext([&] {
        // A popup needs screen coordinates, so x is mapped from the panel's label and y from the
        // bar's top edge. QMenu shifts itself when it would run off the screen.
        const int left = sbMain->Panels(key).label()->mapToGlobal(QPoint(0, 0)).x();
        const int top = sbMain->mapToGlobal(QPoint(0, 0)).y();
        fncMenuBarMenu("mnuPreviewFitParent")->popup(QPoint(left, top));
    });
}

// Printing the preview ----------------------------------------------------------------------------

// Units go in before the positions, which the box reads in its current units: stored positions
// in inches stay what they were.
void frmMain::subPrintSettingsToBox(imagebox::ImageBox& box) {
    using namespace imagebox;
    box.Set_PrintCentre(gPrint.PrintCentre);
    box.Set_PrintFit(gPrint.PrintFit);
    box.Set_PrintCopies(gPrint.PrintCopies);
    box.Set_PrinterIndex(gPrint.PrinterIndex);
    box.Set_PrintUnits(TxPrintUnits(gPrint.PrintUnits));
    box.Set_PrintLeft(gPrint.PrintLeft);
    box.Set_PrintTop(gPrint.PrintTop);
    box.Set_PrintOrientation(TxPrinterOrientation(gPrint.PrintOrientation));
    box.Set_PrintPaperSize(gPrint.PrintPaperSize);
    box.Set_PrintScale(gPrint.PrintScale);
}

// Reads the box's print settings back into gPrint. The units are not changed in between, so the
// positions and the units read here belong together.
void frmMain::subPrintSettingsFromBox(imagebox::ImageBox& box) {
    using namespace imagebox;
    box.Get_PrintCentre(gPrint.PrintCentre);
    box.Get_PrintFit(gPrint.PrintFit);
    box.Get_PrintCopies(gPrint.PrintCopies);
    box.Get_PrinterIndex(gPrint.PrinterIndex);
    box.Get_PrintLeft(gPrint.PrintLeft);
    box.Get_PrintTop(gPrint.PrintTop);
    // The box fills an enum while gPrint stores a byte, so the value passes through a local. A
    // negative result leaves the stored orientation alone instead of overwriting it with the
    // local's initial zero; the units below follow the same rule.
    TxPrinterOrientation orientation{};
    if (box.Get_PrintOrientation(orientation) >= 0)
        gPrint.PrintOrientation = std::uint8_t(orientation);
    box.Get_PrintPaperSize(gPrint.PrintPaperSize);
    box.Get_PrintScale(gPrint.PrintScale);
    TxPrintUnits units{};
    if (box.Get_PrintUnits(units) >= 0)
        gPrint.PrintUnits = std::uint8_t(units);
}

void frmMain::cmdPreviewPrint_Click() {
    try {
        if (!ibMain->ImageLoaded())
            return;
        imagebox::ImageBox& box = ibMain->box();
        // The saved settings go in before PrintImage, so the job starts from them. An exception
        // while printing skips the read-back and leaves gPrint as it was.
        subPrintSettingsToBox(box);
        box.Set_UsePrintDialog(true);
        std::int32_t printed = 0;
        box.PrintImage(printed);
        // What the user chose in the dialog is kept, printed or not.
        subPrintSettingsFromBox(box);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.cmdPreviewPrint_Click"));
    }
}

// The optimize menu of the hidden menu form ---------------------------------------------------------

void frmMain::subOptimizePreview(std::int16_t index) {
    // Entries 0 to 8 go on to the encoder settings and 10 opens the preferences; 9, negative
    // numbers and numbers above 10 do nothing.
    if (index < 0 || index == 9 || index > 10)
        return;
    try {
        if (index <= 8) {
            fncNewFileSize(index);
            return;
        }
        // The callback gives the preferences a way to run subUpdateForm on this window. Row 4, the
        // fifth group, is selected before exec, which blocks until the dialog closes.
        frmPreferences preferences([this] { subUpdateForm(); });
        preferences.lstGroups->setCurrentRow(4);
        preferences.exec();
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subOptimizePreview"));
    }
}

// The encoder settings of the optimized save, on the preview box.
void frmMain::fncNewFileSize(std::int16_t) {
    if (!ibMain->ImageLoaded())
        return;
    ibMain->setJPEGQuality(gSaveAdvanced.JPG.iJPGQuality);
    // Exactly 1 switches progressive encoding on, and LZW below works the same way. Another value
    // switches the option off rather than leaving it as it was.
    ibMain->setProgressiveJPEG(gSaveAdvanced.JPG.bEncoding == 1);
    ibMain->setUseLZW(gSaveAdvanced.GIFF.bCompression == 1);
    ibMain->setCompression(gSaveAdvanced.Tiff.iCompression);
}

}  // namespace pixmoor
