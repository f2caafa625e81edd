#pragma once

#include "batch/dialogs/FormatOptionPanels.h"

#include <QWidget>

namespace pixmoor {

// The options form of the file dialog: a borderless form with one option panel per output
// type, embedded by modDialogBox below the dialog's file list, which shows the panel of the
// chosen type. Every control writes its setting into gSavePreview (section SavePreview) the
// moment it changes, so a change stays also when the file dialog is cancelled.
class frmDialogExtension : public QWidget, public FormatOptionPanels {
    Q_OBJECT
public:
    explicit frmDialogExtension(QWidget* parent = nullptr);

    // Hides the option panels and the TIFF compression row; the append row keeps its state.
    Q_INVOKABLE void subSetVisibility();

    // Places the panels and loads every control from gSavePreview (run when the form is made).
    void subSetup();

    void optGIFCompression_Click(int index);
    void chkGIFTransparent_Click();
    void cmdGIFTransparentColor_Click();
    void optPNGColorDepth_Click(int index);
    void chkPNGTransparent_Click();
    void cmdPNGtransprentColor_Click();
    void sldJPGQuality_Change(int value);
    void optJPGEncoding_Click(int index);
    void optJPGColorDepth_Click(int index);
    void optJPG2000Compression_Click(int index);
    void sldJPEG2000Compression_Change(int value);
    void cboTIFFCompression_Click();
    void cboAppendMode_Click();
    void cboOutputMode_Click();
    void optPNMFormat_Click(int index);
    void cboICOColorDepth_Click();
    void cboICOSize_Click();
    void txtICOWidth_Change();
    void txtICOHeight_Change();
    void chkICOResizeFit_Click();
    void chkICOResample_Click();

private:
    void wireSettings();
};

}  // namespace pixmoor
