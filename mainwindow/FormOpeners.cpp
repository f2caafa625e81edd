/*
 * Fills a table of openers, one callable per form, so that a caller can open a form through its
 * slot without including the form's header. installFormOpeners assigns the slots, and formOpeners
 * hands out the shared table. Some slots forward to a static function of the form class; the
 * others build the dialog on the stack, run it modally and destroy it on return. A slot can be
 * called only after it has been assigned, since calling an empty std::function throws.
 */
#include "mainwindow/FormOpeners.h"

#include "core/forms/frmAbout.h"
#include "core/forms/frmPreferences.h"
#include "generators/frmASCIIWeb.h"
#include "generators/frmAlbum.h"
#include "generators/frmGreetings.h"
#include "generators/frmPrintThumbnails.h"
#include "generators/frmScreensaver.h"
#include "generators/frmSlideShow.h"
#include "mainwindow/frmMain.h"
#include "metadata/frmExportMetadata.h"
#include "tools/frmAVI.h"
#include "tools/frmCapture.h"
#include "tools/frmConvertMultiPageToPDF.h"
#include "tools/frmExtractFrames.h"
#include "tools/frmGIFgdi.h"
#include "tools/frmJPEGFromRAW.h"
#include "tools/frmRawConverter.h"
#include "tools/frmSaveAdvanced.h"
#include "tools/frmTwain.h"
#include "tools/frmVideoExtractFrames.h"

namespace pixmoor {
namespace {

// A modal dialog of a form class whose constructor takes its owner.
template <typename Form>
void showModal(QWidget* owner) {
    // The dialog lives on the stack, so it is destroyed as soon as exec() returns and nothing of
    // it is kept for the next opening.
    Form form(owner);
    form.exec();
}

// A modal generator dialog that reads its save type when it loads.
template <typename Form>
void showWithSaveType(QWidget* owner, std::int32_t mode) {
    Form form(owner);
    // The mode must be stored before exec(), because the form reads it while loading; set later,
    // it would come too late for that dialog.
    form.bSaveType = mode;
    form.exec();
}

}  // namespace

FormOpeners& formOpeners() {
    // The table is built on the first call and lasts until the program ends, so references to it
    // stay valid and slots assigned through one are seen by all callers.
    static FormOpeners openers;
    return openers;
}

void installFormOpeners(FormOpeners& openers, frmMain& window) {
    openers.frmGIFgdi = [](QWidget* owner) { frmGIFgdi::Show(owner); };
    openers.frmAVI = [](QWidget* owner) { frmAVI::Show(owner); };
    openers.frmASCIIWeb = [](QWidget* owner, std::int32_t mode) {
        // The cast keeps the low eight bits of the mode: 3 stays 3, but 256 would arrive as 0, so
        // modes must lie within 0 to 255.
        frmASCIIWeb::subShow(owner, std::uint8_t(mode));
    };
    openers.frmGreetings = showWithSaveType<frmGreetings>;
    openers.frmScreensaver = showWithSaveType<frmScreensaver>;
    openers.frmSlideShow = showModal<frmSlideShow>;
    openers.frmAlbum = [](QWidget* owner) { frmAlbum::subShowAlbum(owner); };
    openers.frmPrintThumbnails = [](QWidget* owner) { frmPrintThumbnails::subShowThumbnails(owner); };
    openers.frmExportMetadata = [](QWidget* owner) { frmExportMetadata::Show(owner); };
    openers.frmSaveAdvanced = [](QWidget* owner) { frmSaveAdvanced::subShow(owner); };
    openers.frmTwain = [](QWidget* owner) { frmTwain::subShow(owner); };
    openers.frmCapture = [](QWidget* owner) { frmCapture::subShow(owner); };
    openers.frmJPEGFromRAW = [](QWidget* owner) { frmJPEGFromRAW::Show(owner); };
    openers.frmRawConverter = [](QWidget* owner) { frmRawConverter::Show(owner); };
    openers.frmConvertMultiPageToPDF = [](QWidget* owner) { frmConvertMultiPageToPDF::Show(owner); };
    openers.frmVideoExtractFrames = [](QWidget* owner) { frmVideoExtractFrames::Show(owner); };
    openers.frmExtractFrames = [](QWidget* owner) { frmExtractFrames::Show(owner); };
    // This slot keeps a reference to the window, so the window must still exist whenever the slot
    // is called. The form gets a callback that runs the window's subUpdateForm.
    openers.frmPreferences = [&window](QWidget* owner) {
        frmPreferences form([&window] { window.subUpdateForm(); }, owner);
        form.exec();
    };
    openers.frmAbout = [](QWidget* owner) {
        frmAbout form(frmAbout::programVersion(), owner);
        form.exec();
    };
}

}  // namespace pixmoor
