#pragma once

#include "platform/gdi/Picture.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QStatusBar;

namespace pixmoor {

namespace ui {
class CommandButton;
class PictureBox;
}  // namespace ui
class NumberField;
class ToolImageBox;

// "Save with interactive preview": the previewed image of the main window beside its
// re-encoded form in one of nine formats with their options, and the size of the file that
// would be written. Every option change encodes the unchanged original through the temporary
// file "temp." + format and reads it back, so the right-hand view shows what the encoding keeps;
// "Save Optimized As" writes that view. The options are the settings record gSaveAdvanced:
// every panel is filled from it at opening, and Save and Exit store the panels back.
// Modeless over the main window.
class frmSaveAdvanced : public QDialog {
    Q_OBJECT
public:
    // The nine formats in list order; the row is also the image box's format number.
    static const std::array<const char*, 9> kFormats;
    // The colour depth entries, in the order the lists show them.
    static const std::array<const char*, 7> kColorDepths;

    explicit frmSaveAdvanced(QWidget* owner = nullptr);
    ~frmSaveAdvanced() override;

    // The preview menu's entry: loads the dialog on the main window's preview and shows it
    // modeless over `owner`; nothing without a previewed image.
    static void subShow(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void subArrangeControls();
    // Empties the colour depth list and adds the entries whose flag is set (bit i: entry i).
    void subFillColorDepths(std::uint8_t flags);
    // Encodes a fresh copy of the original with the options of `format` (lower-case name)
    // through the temporary file and shows the result.
    void subUpdateOptimized(const QString& format);

    // The lower-cased name of the selected format.
    QString fncFormatName() const;
    // The text of a status bar panel ("zoom", "resolution", "format", "size").
    QString fncPanelText(const QString& key) const;
    // The temporary file of a format.
    static QString fncTempFile(const QString& format);
    // The file a save writes for the chosen name: the format's extension (lower-case name) is
    // added unless the name already ends with it in any letter case ("jpeg" and "jpe" count
    // for jpg, "tiff" for tif, "wbm" for wbmp).
    static QString fncOutputFileName(const QString& chosen, const QString& format);

    void cboFormat_Click();
    void cboColorFormat_Click();
    void cboTIFFCompression_Click();
    void chkGIFTransparent_Click();
    void chkPNGTransparent_Click();
    void cmdGIFTransparentColor_Click();
    void cmdPNGtransprentColor_Click();
    void optGIFCompression_Click(int index);
    void optJPGEncoding_Click(int index);
    void sldJPGQuality_Change();
    void cmdZoom_Click();
    void mnuPreview_Click(int index);
    void cmdSave_Click();
    void cmdCancel_Click();
    // The mouse on either view (those of ibOptimized come here too).
    void ibOriginal_OnMouseDown(std::int32_t x, std::int32_t y);
    void ibOriginal_OnMouseMove(std::int32_t x, std::int32_t y);
    void ibOriginal_OnMouseUp();

    QLabel* lblOriginal = nullptr;
    QWidget* picContainerOriginal = nullptr;
    std::unique_ptr<ToolImageBox> ibOriginal;
    QScrollBar* hsOriginal = nullptr;
    QScrollBar* vsOriginal = nullptr;
    QLabel* lblOptimized = nullptr;
    QLabel* lblSize = nullptr;
    QWidget* picContainerOptimized = nullptr;
    std::unique_ptr<ToolImageBox> ibOptimized;
    QScrollBar* hsOptimized = nullptr;
    QScrollBar* vsOptimized = nullptr;

    QPushButton* cmdZoom = nullptr;
    ui::PictureBox* picZoom = nullptr;
    QMenu* mnuView = nullptr;
    std::array<QAction*, 2> mnuPreview{};

    QWidget* picOptions = nullptr;
    QComboBox* cboFormat = nullptr;
    QWidget* picColorDepth = nullptr;
    QComboBox* cboColorFormat = nullptr;
    QFrame* picFrameJPG = nullptr;
    QSlider* sldJPGQuality = nullptr;
    QLineEdit* txtJPGQuality = nullptr;
    QScrollBar* txtJPGQualityD = nullptr;
    std::array<QRadioButton*, 2> optJPGEncoding{};
    QFrame* picFrameGIF = nullptr;
    QCheckBox* chkGIFTransparent = nullptr;
    ui::CommandButton* cmdGIFTransparentColor = nullptr;
    QCheckBox* chkGIFPickColor = nullptr;
    std::array<QRadioButton*, 2> optGIFCompression{};
    QFrame* picFramePNG = nullptr;
    QCheckBox* chkPNGTransparent = nullptr;
    ui::CommandButton* cmdPNGtransprentColor = nullptr;
    QCheckBox* chkPNGpickColor = nullptr;
    QFrame* picFrameTiff = nullptr;
    QComboBox* cboTIFFCompression = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QStatusBar* sb = nullptr;
    // Mouse pointers while picking a colour and while panning.
    gdi::PicturePtr cPicker;
    gdi::PicturePtr cRelease;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct FormatRow;
    static const std::array<FormatRow, 9> kFormatRows;

    void buildForm();
    void buildViews();
    void buildOptions();
    QFrame* buildJpgPanel();
    QFrame* buildGifPanel();
    QFrame* buildPngPanel();
    QFrame* buildTiffPanel();
    void buildStatusBar();
    void wireEvents();
    // Every panel filled from gSaveAdvanced, without re-encoding.
    void subLoadPanels();
    // Sets the options of a format on ibOptimized.
    void subSetFormatOptions(const QString& format);
    // Puts the colour of the optimized view under the pointer into the pressed pick box's
    // colour button.
    void subPickColor(std::int32_t x, std::int32_t y);
    void subSetPanel(const QString& key, const QString& text);
    const FormatRow* fncFormatRow(const QString& format) const;
    // The image box colour format a depth row gives for the format.
    std::int32_t fncColorFormat(const FormatRow& row, int depthRow) const;

    NumberField* jpgQualityField_ = nullptr;
    std::map<QString, QLabel*> sbPanels_;
    // True while the panels are being filled: their change events do not encode.
    bool blnLoading_ = false;
};

}  // namespace pixmoor
