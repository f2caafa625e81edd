#pragma once

// The "Print Preview" dialog: printer, paper size, orientation, position, copies and scale of
// a print, with a picture of the page and the image placed on it. Numbers are shown and read
// with "." as the decimal separator whatever the locale; positions are kept in centimetres.
// While it is open it selects its printer and paper on the shared printer object, and a timer
// redraws the page when the printer's page changes.

#include "imagebox/icPrinters/TzmPrintSettings.h"
#include "imagebox/zmImage/TzmImage.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <exception>
#include <span>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace pixmoor::imagebox {

using TPreviewCaptions = std::span<const QString, TzmImage::PDS_CaptionCount>;

class TfPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Longer side of the page picture in pixels.
    static constexpr int PreviewSize = 441;

    TfPrintPreview(const TicBitmap& image, TzmPrintSize size, TPreviewCaptions captions,
                   QWidget* parent = nullptr);
    ~TfPrintPreview() override;

    // Takes the settings into the fields and draws the page (the units are the settings').
    void Open(const TzmPrintSettings& settings);
    // Writes the dialog's values into `settings`, all but the units.
    void HandBack(TzmPrintSettings& settings) const;
    // A printer failure raised while the dialog ran its event loop; it ended the dialog.
    std::exception_ptr Failure() const { return FFailure; }

    // The page picture as last drawn.
    const QImage& Picture() const { return FPicture; }
    double PageWidthMM() const { return FPW; }
    double PageHeightMM() const { return FPH; }

    void FillPrinters();
    void FillPaperSizes(const QString& defaultCaption);
    void ShowPosition();
    void FitToPage();
    void CentreOnPage();
    void DrawPreview();

    void btnPrintClick();
    void btnCancelClick();
    void rdgOrientationClick(int index);
    void cboPrinterChange();
    void cboPaperSizeChange();
    void cboUnitsChange();
    void edtLeftChange();
    void edtTopChange();
    void edtLeftExit();
    void edtTopExit();
    void edtLeftKeyDown(int key);
    void edtTopKeyDown(int key);
    void edtLeftClick();
    void edtTopClick();
    void edtScaleChange();
    void edtScaleExit();
    void edtScaleClick();
    void edtScaleKeyDown(int key);
    void edtCopiesChange();
    void chkFitClick();
    void chkCentreClick();
    void Ontmr1Timer();

    QLabel* imgPrev;
    QLabel* lblPrinter;
    QComboBox* cboPrinter;
    QLabel* lblPaperSize;
    QComboBox* cboPaperSize;
    QGroupBox* rdgOrientation;
    QRadioButton* rdoPortrait;
    QRadioButton* rdoLandscape;
    QGroupBox* grpPosition;
    QLabel* lblLeft;
    QLabel* lblTop;
    QLabel* lblUnits;
    QLineEdit* edtLeft;
    QLineEdit* edtTop;
    QComboBox* cboUnits;
    QLabel* lblCopies;
    QLineEdit* edtCopies;
    QScrollBar* updCopies;
    QLabel* lblScale;
    QLineEdit* edtScale;
    QLabel* lblScalepc;
    QCheckBox* chkFit;
    QCheckBox* chkCentre;
    QPushButton* btnPrint;
    QPushButton* btnCancel;
    QTimer* tmr1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ApplyCaptions(TPreviewCaptions captions);
    void ConnectHandlers();
    // R, PW and PH of the dialog's printer with its paper, for the dialog's orientation.
    void ReadPage();
    void PositionChanged(QLineEdit* field, double& valueCm);
    // Writes `text` into `field` and runs its change handler, also when the text is the same.
    void WriteField(QLineEdit* field, const QString& text, void (TfPrintPreview::*change)());
    // A scale as the scale field shows it.
    static QString WholeNumber(double value);
    // Runs a handler that may reach the printer; a failure ends the dialog and is kept.
    template <class Work>
    void Guarded(Work&& work);

    QImage FImage;
    double FW;
    double FH;
    QImage FPicture;
    int FUnits = 0;
    double FLeft = 0;
    double FTop = 0;
    double FScale = 100;
    std::int32_t FCopies = 1;
    int FOrientation = 0;
    std::int32_t FPrinterIndex = -1;
    double FPW = 0;
    double FPH = 0;
    int FResolution = 0;
    bool FUnitsGuard = false;
    bool FFitGuard = false;
    std::int32_t FPaperSize = 0;
    std::int32_t FPaperSource = 1;
    std::int32_t FCustomPaperSize = 0;
    QString FPaperDefault;
    // Paper size code of each item of cboPaperSize.
    std::vector<std::int32_t> FPaperCodes;
    std::exception_ptr FFailure;
};

// Shows the dialog modally for `settings`; True when the user pressed the print button. The
// settings are written back in both cases, the units excepted. A printer failure while the
// dialog runs is thrown after it closed.
bool ShowPrintPreview(TzmPrintSettings& settings, const TicBitmap& image, TzmPrintSize size,
                      TPreviewCaptions captions);

}  // namespace pixmoor::imagebox
