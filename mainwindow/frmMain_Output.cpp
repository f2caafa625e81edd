// The dispatchers of every output and tool (basket outputs, outputs of the previewed image,
// side tools, wallpaper), the batch start, the multi-page outputs, basket printing and the
// work image that the generators load through the window.
#include "mainwindow/frmMain.h"

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/dialogs/frmDialogExtension.h"
#include "batch/dialogs/frmSaveSinglePage.h"
#include "batch/loading/modGraphicEngine.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modMultiPage.h"
#include "batch/output/modSaveBatch.h"
#include "batch/output/modSaveBitmap.h"
#include "batch/output/modSaveToAllFormat.h"
#include "batch/tasks/frmFrameDummy.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/dialogs/modDialogBox.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modScreensaver.h"
#include "generators/modSetWallpaper.h"
#include "mainwindow/FormOpeners.h"
#include "mainwindow/frmDummy.h"
#include "mainwindow/frmJPEGComment.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ReplaceFile.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <utility>

namespace pixmoor {
namespace {

namespace eh = modGlobalErrorHandling;
using Action = void (*)(frmMain&);

const QString kTitle = QString::fromUtf8(app::kTitle);

// A menu item's caption without its accelerator mark.
QString fncCaption(const frmDummy* dummy, const char* array, int index) {
    // Gives an empty string when there is no form or no such item. text() returns a copy, so
    // removing the mark, as in "&Print" to "Print", leaves the menu itself unchanged.
    const QAction* item = dummy ? dummy->item(QString::fromLatin1(array), index) : nullptr;
    return item ? item->text().remove(QLatin1Char('&')) : QString();
}

// Opens a form through its slot of the opener table, or tells that it is not there yet.
template <typename Slot, typename... Args>
void fncOpenForm(const Slot& slot, const QString& caption, Args&&... args) {
    // Works for anything that can be tested and called, so the slots of the opener table and those
    // of FrameDummy both fit. An empty slot ends in a message and a normal return; the caller is
    // not told that nothing opened.
    if (!slot) {
        vb::MsgBox(QStringLiteral("\"%1\" is not available yet.").arg(caption),
                   vb::vbInformation | vb::vbOKOnly, kTitle);
        return;
    }
    slot(std::forward<Args>(args)...);
}

// The action of a kind in a dispatch table; nullptr for a separator, a hidden item or an
// index outside the table.
template <std::size_t N>
Action fncFind(const std::pair<std::int16_t, Action> (&table)[N], std::int16_t kind) {
    // The first row with the number wins, so a number must appear once in a table. Kind 4 has no
    // row among the basket outputs and therefore gives nullptr, which the dispatchers take as
    // nothing to do.
    for (const auto& [index, action] : table)
        if (index == kind)
            return action;
    return nullptr;
}

// The status window of a job the window starts: shown modelessly over the window, always
// unloaded at the end of the scope.
class StatusWindow {
public:
    // Shows the one shared status form and takes it down again in the destructor, so early returns
    // and exceptions unload it too. Copying is deleted because a second object would unload the
    // form under the first. Two of these must not overlap, since they would use the same form.
    explicit StatusWindow(QWidget* owner) : window_(frmStatus::instance(owner)) { window_.show(); }
    ~StatusWindow() { frmStatus::Unload(); }
    StatusWindow(const StatusWindow&) = delete;
    StatusWindow& operator=(const StatusWindow&) = delete;
    frmStatus* operator->() { return &window_; }

private:
    // Only a reference: the form comes from frmStatus::instance and goes through
    // frmStatus::Unload, and it must not be used after this object has ended.
    frmStatus& window_;
};

// The filter of the multi-page dialogs: 0 TIFF, 1 PDF, 2 both; empty for any other value.
QString fncMultiPageFilter(std::int32_t filter) {
    // Each string is a run of description and pattern pairs separated by "|". Value 2 therefore
    // offers three choices: both formats together, TIFF alone, PDF alone.
    switch (filter) {
        case 0:
            return QStringLiteral("Tag Image format (*.tif;*.tiff)|*.tif;*.tiff");
        case 1:
            return QStringLiteral("Portable document (*.pdf)|*.pdf");
        case 2:
            return QStringLiteral(
                "All multipage formats (*.pdf;*.tif;*.tiff)|*.pdf;*.tif;*.tiff|Tag Image format "
                "(*.tif;*.tiff)|*.tif;*.tiff|Portable document (*.pdf)|*.pdf");
        default:
            return {};
    }
}

// The file dialog of the multi-page outputs, with a fresh options form built in; "" when the
// user cancelled.
QString fncMultiPageDialog(QString filter, const QString& title, bool open, bool appendMode) {
    // The options form lives exactly as long as this call. filterIndex starts at 0 and its final
    // value is dropped; callers go by the extension of the returned name instead.
    frmDialogExtension options;
    std::int32_t filterIndex = 0;
    // The two flags travel as numbers: open becomes 1 or 0, and append mode becomes -1 or 0, with
    // -1 as true in the Visual Basic manner.
    return modDialogBox::fncShowFileDialog(QString(), filter, filterIndex, title, open ? 1 : 0,
                                           &options, appendMode ? -1 : 0);
}

bool fncIsTiffExtension(const QString& extension) {
    // Compares exactly, so callers lower the extension first; "TIF" as typed would not match.
    return extension == QLatin1String("tif") || extension == QLatin1String("tiff");
}

void subPermissionMessage() {
    vb::MsgBox(modSaveToAllFormat::kPermissionMessage, vb::vbInformation | vb::vbOKOnly, kTitle);
}

}  // namespace

// Dispatch --------------------------------------------------------------------------------------

void frmMain::subSaveDocumentsBatch(std::int16_t kind) {
    // The keys are the item indexes of mnuSaveAs, and gaps are indexes without an action. The last
    // number passed to a form shared with the preview tells the two uses apart: here frmASCIIWeb
    // gets 1 and frmScreensaver 1 or 2, while subSaveSingleDocument passes both 0. The lambdas
    // capture nothing, which lets them convert to the plain function pointers of Action.
    static const std::pair<std::int16_t, Action> kBasketOutputs[] = {
        {0, [](frmMain& w) { w.subSaveAsSinglePage(); }},
        {1, [](frmMain& w) { fncOpenForm(formOpeners().frmGIFgdi, fncCaption(w.Dummy.get(), "mnuSaveAs", 1), &w); }},
        {2, [](frmMain& w) { w.subSaveAsMultiPage(); }},
        {3, [](frmMain& w) { w.cmdsaveAppend_Click(); }},
        {5, [](frmMain& w) { fncOpenForm(formOpeners().frmAlbum, fncCaption(w.Dummy.get(), "mnuSaveAs", 5), &w); }},
        {6, [](frmMain& w) { fncOpenForm(formOpeners().frmASCIIWeb, fncCaption(w.Dummy.get(), "mnuSaveAs", 6), &w, 1); }},
        {7, [](frmMain& w) { fncOpenForm(formOpeners().frmAVI, fncCaption(w.Dummy.get(), "mnuSaveAs", 7), &w); }},
        {8, [](frmMain& w) { fncOpenForm(formOpeners().frmPrintThumbnails, fncCaption(w.Dummy.get(), "mnuSaveAs", 8), &w); }},
        {10, [](frmMain& w) { fncOpenForm(formOpeners().frmGreetings, fncCaption(w.Dummy.get(), "mnuSaveAs", 10), &w, 1); }},
        {11, [](frmMain& w) { fncOpenForm(formOpeners().frmScreensaver, fncCaption(w.Dummy.get(), "mnuSaveAs", 11), &w, 1); }},
        {12, [](frmMain& w) { fncOpenForm(formOpeners().frmScreensaver, fncCaption(w.Dummy.get(), "mnuSaveAs", 12), &w, 2); }},
        {13, [](frmMain& w) { fncOpenForm(formOpeners().frmSlideShow, fncCaption(w.Dummy.get(), "mnuSaveAs", 13), &w); }},
        {15, [](frmMain& w) { fncOpenForm(formOpeners().frmExportMetadata, fncCaption(w.Dummy.get(), "mnuSaveAs", 15), &w); }},
        {18, [](frmMain& w) { w.subPrintBasket(); }},
        {20, [](frmMain&) { modSaveOpenImageList::subImageBasket(0); }},
        {21, [](frmMain&) { modSaveOpenImageList::subImageBasket(1); }},
        {22, [](frmMain&) { modSaveOpenImageList::subImageBasket(2); }},
        {23, [](frmMain&) { modSaveOpenImageList::subImageBasket(3); }},
    };
    // Looked up before the basket is checked, so an index without an action stays silent instead
    // of complaining about an empty basket.
    const Action action = fncFind(kBasketOutputs, kind);
    if (!action)
        return;
    try {
        // The basket commands work on any basket; every output needs at least one image.
        if ((kind < 20 || kind > 23) && lvPages->listItems().Count() < 1) {
            // Kind 18 with no rows stops here; kind 20 passes the condition above and runs on an
            // empty basket.
            vb::MsgBox(QStringLiteral("The image basket is empty!\r\n\r\nPlease add images to the "
                                      "basket to use this feature."),
                       vb::vbInformation | vb::vbOKOnly, kTitle);
            return;
        }
        // Whatever the action leaves uncaught is reported by the handler below, so the lambdas
        // need no error handling of their own.
        action(*this);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subSaveDocumentsBatch"));
    }
}

void frmMain::subSaveSingleDocument(std::int16_t kind) {
    // Keys are the item indexes of mnuSavePreviewAs. Kinds 11, 12, 15 and 16 call slots of
    // FrameDummy with a number instead of opening a form for this window. Kinds 9 and 10 share one
    // function, where true means EXIF and false IPTC.
    static const std::pair<std::int16_t, Action> kPreviewOutputs[] = {
        {0, [](frmMain& w) { modSaveBitmap::fncSavePreviewToFile_Dialog(*w.ibMain, *w.ibTemp); }},
        {1, [](frmMain& w) { fncOpenForm(formOpeners().frmSaveAdvanced, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 1), &w); }},
        {3, [](frmMain& w) { fncOpenForm(formOpeners().frmGreetings, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 3), &w, 0); }},
        {4, [](frmMain& w) { fncOpenForm(formOpeners().frmScreensaver, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 4), &w, 0); }},
        {5, [](frmMain& w) { fncOpenForm(formOpeners().frmASCIIWeb, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 5), &w, 0); }},
        {7, [](frmMain& w) { w.fncAppendPreviewToExistingfile(); }},
        {9, [](frmMain& w) { w.subCopyMetadataTo(true); }},
        {10, [](frmMain& w) { w.subCopyMetadataTo(false); }},
        {11, [](frmMain& w) { fncOpenForm(w.FrameDummy->cmdEXIFBar_Click, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 11), 5); }},
        {12, [](frmMain& w) { fncOpenForm(w.FrameDummy->cmdIPTCBar_Click, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 12), 2); }},
        {14, [](frmMain& w) { w.subImportMetadata(); }},
        {15, [](frmMain& w) { fncOpenForm(w.FrameDummy->cmdEXIFBar_Click, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 15), 4); }},
        {16, [](frmMain& w) { fncOpenForm(w.FrameDummy->cmdIPTCBar_Click, fncCaption(w.Dummy.get(), "mnuSavePreviewAs", 16), 1); }},
        {18, [](frmMain& w) { w.subJPEGComment(); }},
        {19, [](frmMain& w) { w.cmdPreviewPrint_Click(); }},
        {21, [](frmMain& w) { ImageBoxAdapter::check(w.ibMain->box().Copy()); }},
    };
    try {
        // Without a loaded image every kind is dropped without a message, unlike the empty basket
        // in subSaveDocumentsBatch.
        if (!ibMain->ImageLoaded())
            return;
        if (const Action action = fncFind(kPreviewOutputs, kind))
            action(*this);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subSaveSingleDocument"));
    }
}

// Has no precondition on basket or preview, so the tools open with both empty. Besides the Tools
// menu, basket toolbar buttons 10 and 11 come here, with kinds 5 and 3.
void frmMain::subTools(std::int16_t kind) {
    static const std::pair<std::int16_t, Action> kTools[] = {
        {0, [](frmMain& w) { fncOpenForm(formOpeners().frmTwain, fncCaption(w.Dummy.get(), "mnuTools", 0), &w); }},
        {1, [](frmMain& w) { fncOpenForm(formOpeners().frmCapture, fncCaption(w.Dummy.get(), "mnuTools", 1), &w); }},
        {3, [](frmMain& w) { fncOpenForm(formOpeners().frmJPEGFromRAW, fncCaption(w.Dummy.get(), "mnuTools", 3), &w); }},
        {4, [](frmMain& w) { fncOpenForm(formOpeners().frmRawConverter, fncCaption(w.Dummy.get(), "mnuTools", 4), &w); }},
        {5, [](frmMain& w) { fncOpenForm(formOpeners().frmConvertMultiPageToPDF, fncCaption(w.Dummy.get(), "mnuTools", 5), &w); }},
        {6, [](frmMain& w) { fncOpenForm(formOpeners().frmVideoExtractFrames, fncCaption(w.Dummy.get(), "mnuTools", 6), &w); }},
        {7, [](frmMain& w) { fncOpenForm(formOpeners().frmExtractFrames, fncCaption(w.Dummy.get(), "mnuTools", 7), &w); }},
        {9, [](frmMain& w) { fncOpenForm(formOpeners().frmPreferences, fncCaption(w.Dummy.get(), "mnuTools", 9), &w); }},
    };
    try {
        if (const Action action = fncFind(kTools, kind))
            action(*this);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subTools"));
    }
}

void frmMain::subSetWallapaper(std::int16_t style) {
    // The style goes through unchecked: 0 tile, 1 centre, 2 stretch. Callers with another
    // numbering, such as the wallpaper menu, must translate first. Errors are not caught here
    // either.
    modSetWallpaper::fncSetAsWallpaper(style, *ibMain, QStringLiteral("Pixmoor"));
}

// Outputs of the previewed image -----------------------------------------------------------------

QString frmMain::fncChooseFile(const QString& title, const QString& filter) {
    namespace cd = modCommonDialog;
    // The common dialog takes its settings from globals and leaves the result in one, so
    // everything has to be set before subShowOpen and the name read straight after it.
    cd::gstrDialogTitle = title;
    cd::gstrDialogFilter = filter;
    // Cleared so that a name left by an earlier dialog cannot pass for this choice; callers treat
    // an empty name as cancelled.
    cd::gstrDialogFileName.clear();
    cd::glngDialogFlags = cd::OFN_READONLY | cd::OFN_HIDEREADONLY;
    cd::subShowOpen();
    return cd::gstrDialogFileName;
}

// Kinds 9 and 10: the EXIF (or IPTC) block of the previewed file copied into a chosen JPEG.
// The engine replaces the target whole; a copy it refuses is told.
void frmMain::subCopyMetadataTo(bool exif) {
    const QString target = fncChooseFile(QStringLiteral("Select a JPEG file"),
                                         exif ? QStringLiteral("JPEG images |*.jpg;*.jpeg;*.jpe")
                                              : QStringLiteral("JPEG images |*.jpg;*.jpeg;*jpe"));
    if (target.isEmpty())
        return;
    try {
        // The source is the previewed file on disk, named by the box's Tag, so unsaved edits in
        // the preview play no part in the copy. Only engine errors are told here; other exceptions
        // go on to the dispatcher.
        graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
        if (exif)
            engine.CopyEXIF(ibMain->Tag(), target);
        else
            engine.CopyIPTC(ibMain->Tag(), target);
    } catch (const graphicengine::GraphicEngineError& e) {
        // All three texts are filled in by one arg call, so a file name that happens to contain
        // "%3" is not expanded a second time.
        vb::MsgBox(QStringLiteral("The %1 data could not be copied to \"%2\".\r\n\r\n%3")
                       .arg(exif ? QStringLiteral("EXIF") : QStringLiteral("IPTC"), target, e.message()),
                   vb::vbInformation | vb::vbOKOnly, kTitle);
    }
}

// Kind 14: the EXIF and IPTC of a chosen file replace those the preview holds.
void frmMain::subImportMetadata() {
    const QString source = fncChooseFile(QStringLiteral("Select a JPEG/TIFF file"),
                                         QStringLiteral("JPEG/TIFF images |*.jpg;*.jpeg;*jpe;*.tif;*.tiff"));
    // The data goes into the image box, not into the previewed file; the chosen file is only the
    // source. A cancelled dialog leaves the box as it was.
    if (!source.isEmpty())
        ImageBoxAdapter::check(ibMain->box().ReadMetaData(source));
}

// Kind 18: the comment of the previewed JPEG file, edited in frmJPEGComment.
void frmMain::subJPEGComment() {
    // Copied before the dialog opens, so the comment is written back to the very file it was read
    // from.
    const QString file = ibMain->Tag();
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    frmJPEGComment& form = frmJPEGComment::instance();
    // This read stands outside the try block, so an engine error here reaches the dispatcher's
    // handler; only a failed write brings up the permission message.
    form.txtDescription->setPlainText(engine.GetJPEGComment(file));
    form.exec();
    const QString text = form.txtDescription->toPlainText();
    // The result of exec is not used; the text left in the box decides. An empty text writes
    // nothing, so clearing the box keeps the file's present comment.
    if (text.isEmpty())
        return;
    try {
        engine.SetJPEGComment(file, text);
    } catch (const graphicengine::GraphicEngineError&) {
        subPermissionMessage();
        return;
    }
    // Updates the comment shown in the second row of the information list without filling the list
    // again. Rows count from 1, and the check covers a list that is still shorter.
    if (lvInfo->listItems().Count() >= 2)
        lvInfo->listItems().Item(2)->setSubItems(1, text);
}

// Batch output of image documents ------------------------------------------------------------------

// A batch that would write items over their own source files asks once, before any write,
// saying how many originals would be replaced. Only names the settings fix without the image
// (the retained and the generic names) are foreseen; a hybrid name carries its tokens.
bool frmMain::fncConfirmReplacingSources() {
    // True means go on. There is nothing to ask when overwriting is off, and hybrid names are let
    // through because they cannot be foreseen here.
    if (gSaveSingle.Overwrite != 1 || gSaveSingle.OptionNaming == modSaveBatch::kNamingHybrid)
        return true;
    const QString extension = modSaveToAllFormat::fncFormatExtension(gSaveSingle.iFileFormat);
    const int rows = lvPages->listItems().Count();
    int originals = 0;
    // Rows count from 1, and the same number goes to fncOutputName, so starting from 0 would shift
    // any name built from the row's position.
    for (int i = 1; i <= rows; ++i) {
        const ui::ListItemPtr row = lvPages->listItems().Item(i);
        // Source and target are both made absolute before they are compared, so a relative and an
        // absolute spelling of one path still match.
        const QString source = QFileInfo(row->Tag()).absoluteFilePath();
        QString target;
        try {
            target = modCommonPixmoor::fncOutputFolder(row->Tag()) +
                     modCommonPixmoor::fncOutputName(*ibTemp, row->Tag(), row->Text(), extension, i);
        } catch (const vb::Err&) {
            continue;  // a name the batch itself refuses writes nothing
        }
        if (QFileInfo(target).absoluteFilePath() == source)
            ++originals;
    }
    if (originals == 0)
        return true;
    // With three images of which one keeps its folder, name and extension, the text reads "1 of
    // the 3". The second button, No, is the default, so pressing Enter out of habit replaces
    // nothing.
    const int answer = vb::MsgBox(
        QStringLiteral("%1 of the %2 image(s) in the basket would be saved over the original "
                       "file.\r\n\r\nDo you want to replace the original file(s)?")
            .arg(originals)
            .arg(rows),
        vb::vbQuestion | vb::vbYesNo | vb::vbDefaultButton2, kTitle);
    // Anything but Yes, including closing the box, counts as a refusal and stops the whole batch,
    // not just the items concerned.
    return answer == vb::vbYes;
}

void frmMain::subSaveAsSinglePage() {
    // Holds the number of the stage last entered. It is declared outside the try block so that the
    // handler can report where the job failed.
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Saving a new Single file");
        line = 20;
        if (lvPages->listItems().Count() == 0)
            return;
        line = 30;
        {
            // The inner block destroys the dialog before the job starts. Its exec result is not
            // used: the dialog reports its outcome through gSaveSingle.save, tested next.
            frmSaveSinglePage dialog(this, lvPages->listItems().Count());
            dialog.exec();
        }
        line = 40;
        if (!gSaveSingle.save)
            return;
        // The flag lives only until the job it starts has ended, however it ends.
        struct ResetSave {
            ~ResetSave() { gSaveSingle.save = false; }
        } resetSave;
        line = 50;
        if (!fncConfirmReplacingSources())
            return;
        line = 60;
        // Created only after the question, so the status window does not appear while the user may
        // still refuse. Being declared after resetSave, it is unloaded before the flag is reset.
        StatusWindow status(this);
        // A driver set in fncBatchDriver takes the place of the standard batch; an empty one falls
        // back to fncSaveSinglePage. Both are called with the same arguments.
        const auto& driver = fncBatchDriver ? fncBatchDriver : modCommonPixmoor::fncSaveSinglePage;
        driver(*lvPages, *lvEditBatch, *ibTemp, *status->pbQueue, *PicTiff);
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.subSaveAsSinglePage"));
    }
}

// Multi-page outputs ---------------------------------------------------------------------------------

void frmMain::subSaveAsMultiPage() {
    try {
        eh::gstrTrappingString = QStringLiteral("Saving a MultiPage file");
        if (lvPages->listItems().Count() == 0)
            return;
        // Offers both formats. It has to be a variable because fncSaveToFileDialog takes it by
        // reference and changes it to the format chosen.
        std::int32_t filter = 2;
        fncSaveToFileDialog(filter);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.subSaveAsMultiPage"));
    }
}

// Filter works both ways: on entry it selects the types the dialog offers, and after a name is
// chosen it tells the format by extension. The result is false when the user cancels or an error
// was reported.
bool frmMain::fncSaveToFileDialog(std::int32_t& Filter) {
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("saving pages to a single new file");
        line = 20;
        QString name = fncMultiPageDialog(fncMultiPageFilter(Filter),
                                          QStringLiteral("Save to a multipage format"), false, false);
        // The extension outranks the type picked in the dialog: "scan.tif" sets 0 and "scan.pdf"
        // sets 1. A bare "scan" leaves the 2 given by subSaveAsMultiPage, which is then written as
        // a PDF.
        const QString extension = modFileSystem::fncGetExtension(name).toLower();
        if (fncIsTiffExtension(extension))
            Filter = 0;
        else if (extension == QLatin1String("pdf"))
            Filter = 1;
        if (name.isEmpty())
            return false;
        line = 30;
        StatusWindow status(this);
        // Any type but TIFF is written as a PDF, whose name then ends in ".pdf".
        return modMultiPage::fncSaveToMultiPage(
            std::uint8_t(Filter), *lvPages, *lvEditBatch, *ibTemp, name, *status->pbQueue, *PicTiff,
            gSavePreview.iFormat.Tiff.iCompression, gSavePreview.iFormat.Tiff.iColorDepth,
            gSavePreview.bProcessTaskBasket);
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.fncSaveToFileDialog"));
        return false;
    }
}

void frmMain::cmdsaveAppend_Click() {
    try {
        eh::gstrTrappingString = QStringLiteral("Saving a file in Append mode");
        if (lvPages->listItems().Count() == 0)
            return;
        // The same starting value as for a new file, but fncAppendToFileDialog only reads it.
        std::int32_t filter = 2;
        fncAppendToFileDialog(filter);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.cmdsaveAppend_Click"));
    }
}

bool frmMain::fncAppendToFileDialog(std::int32_t& Filter) {
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Saving pages to existing file!");
        line = 20;
        // Asks for an existing file, in append mode. Filter is not adjusted to the choice as in
        // fncSaveToFileDialog; the append call gets the name and no separate format number.
        const QString name = fncMultiPageDialog(
            fncMultiPageFilter(Filter), QStringLiteral("Select a multipage image or document"), true, true);
        if (name.isEmpty())
            return false;
        line = 30;
        StatusWindow status(this);
        // The output settings are read here, after the dialog has closed, so changes made to them
        // while it was open count for this job.
        return modMultiPage::fncAppendToMultiPage(
            *lvPages, *lvEditBatch, *ibTemp, *status->pbQueue, name, *PicTiff, gSavePreview.bOutputMode,
            gSavePreview.bAppendMode, gSavePreview.iFormat.Tiff.iCompression,
            gSavePreview.iFormat.Tiff.iColorDepth, gSavePreview.bProcessTaskBasket);
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.fncAppendToFileDialog"));
        return false;
    }
}

QString frmMain::fncSaveMultiPageFile_Dialog(bool blnAppendMode, const QString& strTitle) {
    try {
        eh::gstrTrappingString = QStringLiteral("saving pages to a single new file");
        // One flag sets both the open style and the append mode of the dialog. The first filter
        // entry combines TIFF and PDF, so both kinds are listed from the start.
        return fncMultiPageDialog(
            QStringLiteral("All supported files (*.*)|*.tif;*.tiff;*.pdf|TIF - Tag Image File "
                           "(*.tif;*.tiff)|*.tif;*.tiff|PDF - Portable Document (*pdf)|*.pdf"),
            strTitle, blnAppendMode, blnAppendMode);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("FrmMain.fncSaveMultiPageFile_Dialog"));
        return {};
    }
}

void frmMain::fncAppendPreviewToExistingfile() {
    std::int32_t line = 0;
    try {
        line = 10;
        // The dispatcher has tested this already; the test here protects direct calls.
        if (!ibMain->ImageLoaded())
            return;
        line = 20;
        const QString name = fncSaveMultiPageFile_Dialog(
            true, QStringLiteral("Select an existing TIFF/PDF to append the image"));
        if (name.isEmpty())
            return;
        line = 30;
        // The page is the preview as shown, with its edits.
        const gdi::PicturePtr shown = ibMain->Picture();
        // Emptied first, so that the page cannot be left over from an earlier job when the preview
        // has no picture to hand over.
        ibTemp->Clear();
        if (shown)
            ibTemp->setBMPHandle(shown->handle());
        const QString extension = modFileSystem::fncGetExtension(name).toLower();
        // Any other type ends the job quietly, before a target name is formed or a file is
        // written.
        if (!fncIsTiffExtension(extension) && extension != QLatin1String("pdf"))
            return;
        line = 40;
        // "New File" writes into a copy under a free name; the chosen file stays as it was.
        const QString target =
            gSavePreview.bOutputMode == 1 ? modMultiPage::fncCopyName(name, extension) : name;
        line = 50;
        // This inner block singles out one error, a file that cannot be accessed, and answers it
        // with the permission message. The job then carries on to the cleanup below.
        try {
            modMultiPage::fncInsertImage(*ibTemp, name, target, gSavePreview.bAppendMode,
                                         gSavePreview.iFormat.Tiff.iCompression, kTitle);
        } catch (const vb::Err& e) {
            // The bare throw passes every other error unchanged to the outer handler, which clears
            // the work box and reports it with stage 50.
            if (e.number() != vb::vbErrPathFileAccess)
                throw;
            subPermissionMessage();
        }
        line = 60;
        ibTemp->ClearPDF();
    } catch (...) {
        // The normal path clears the PDF at stage 60, which an exception skips, so it is done here
        // as well, before the error is reported.
        ibTemp->ClearPDF();
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.fncAppendPreviewToExistingfile"));
    }
}

// Basket printing and the work image -----------------------------------------------------------------

// Brings basket row `row` into the box that prints it: the preview, or in edit mode the work
// box, so the edit snapshots of the preview stay as they are.
void frmMain::subPrintRow(int row, bool workBox) {
    const ui::ListItemPtr item = lvPages->listItems().Item(row);
    if (!workBox) {
        // Goes through the ordinary preview, so in this mode the window shows each row as it is
        // printed.
        subPreviewItem(item);
        return;
    }
    // Cleared because the result of the load is not checked: a row that fails to load must not
    // print the picture of the row before it.
    ibTemp->Clear();
    // The loader takes this flag by reference and so needs a variable; 0 keeps the task basket
    // from being applied to the page.
    std::uint8_t noTasks = 0;
    fncGeneric_LoadFiles(item->Tag(), noTasks);
}

// The first row is printed with the print dialog, the others without it, on the settings chosen
// there. That requires one and the same box for the whole job, which is why it is picked once at
// the start.
void frmMain::subPrintBasket() {
    try {
        eh::gstrTrappingString = QStringLiteral("Starting batch printing");
        const int rows = lvPages->listItems().Count();
        if (rows == 0)
            return;
        // Arrangement 0 is the edit mode, where printing uses the work box. The same flag goes to
        // every subPrintRow call, so rows are loaded into the box that prints them.
        const bool workBox = fncArrangement() == 0;
        imagebox::ImageBox& box = workBox ? ibTemp->box() : ibMain->box();
        box.Set_PrintTitle(kTitle);
        subPrintSettingsToBox(box);
        box.Set_UsePrintDialog(true);
        // The image must be in the box before PrintImage opens the dialog, and the stored settings
        // must have been passed on by then for the dialog to start from them.
        subPrintRow(1, workBox);
        std::int32_t printed = 0;
        ImageBoxAdapter::check(box.PrintImage(printed));
        // Only a count of exactly 1 for the first row lets the rest follow, so a print given up in
        // the dialog ends the job. The status window appears only when there are further rows.
        if (printed == 1 && rows > 1) {
            StatusWindow status(this);
            status->pbQueue->setMax(rows);
            // Reset before the loop, so that a stop asked for in an earlier job does not end this
            // one at its second row.
            modMain::gblnStopProcess = 0;
            for (int i = 2; i <= rows; ++i) {
                // Tested once per row, before it is loaded: a stop lets the current page finish
                // and skips those after it.
                if (modMain::fncStopRequested())
                    break;
                subPrintRow(i, workBox);
                status->lblMessage->setText(QStringLiteral("Printing.. ") +
                                            lvPages->listItems().Item(i)->Text());
                // Without this each page would bring up the dialog again, since it was switched on
                // for the first row.
                box.Set_UsePrintDialog(false);
                std::int32_t page = 0;
                ImageBoxAdapter::check(box.PrintImage(page));
                // Row 1 is already printed when the bar appears, so with three rows it moves to 2
                // and then to 3, its maximum.
                status->pbQueue->setValue(i);
            }
            // Cleared again, so that a stop pressed during printing does not carry over to the
            // next job that reads the flag.
            modMain::gblnStopProcess = 0;
        }
        // The choices made in the dialog apply to the next print and are stored at exit.
        subPrintSettingsFromBox(box);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("subPrintBasket"));
        frmStatus::Unload();
    }
}

// Loads a file into the work box in up to two attempts and then, if asked, applies the task
// basket. False means the file was not loaded; some errors are reported here, others are left to
// the caller.
bool frmMain::fncGeneric_LoadFiles(const QString& sourceFileName, std::uint8_t& bProcessTask) {
    bool loaded = false;
    try {
        // The last argument selects the way of loading: false for the box's own reading, true for
        // the loading pipeline tried below.
        loaded = modScreensaver::fncLoadSource(*ibTemp, sourceFileName, false);
    } catch (const vb::Err& e) {
        // Only a refusal by the image box earns the second attempt; any other numbered error is
        // reported and ends the load. The second call runs inside this handler, where the
        // catch-all below does not apply, so its exceptions leave the function.
        if (e.number() != kImageBoxFailure) {
            eh::subHandleCurrentException(0, QStringLiteral("frmMain.fncGeneric_LoadFiles"));
            return false;
        }
        // The box refused the file: the loading pipeline reads it; its errors reach the caller.
        loaded = modScreensaver::fncLoadSource(*ibTemp, sourceFileName, true);
    } catch (...) {
        eh::subHandleCurrentException(0, QStringLiteral("frmMain.fncGeneric_LoadFiles"));
        return false;
    }
    // Covers an attempt that returned false without throwing; no message is shown, and the tasks
    // are not run on a box without the new image.
    if (!loaded)
        return false;
    // Tasks run only for a flag of exactly 1 and work on the image just loaded, so this has to
    // follow the load. The flag itself is never changed here, although it is passed by reference.
    if (bProcessTask == 1)
        boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
            lvEdit, *lvEditBatch, *ibTemp, lvEditPreview, 0);
    return true;
}

}  // namespace pixmoor
