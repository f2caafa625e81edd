#pragma once

#include "core/settings/SettingsRecords.h"

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QSlider;
class QWidget;

namespace pixmoor {

namespace ui {
class CommandButton;
}
class NumberField;

// The option panels of the output formats (GIF, PNG, JPEG, JPEG 2000, TIFF, PNM, icon), shared
// by the batch output dialog and the options form of the file dialog; each form derives from
// this class, so the controls are members of the form under their own names. The file-dialog
// form adds the PNG and JPEG colour-depth options and the TIFF panel's compression and append
// rows.
class FormatOptionPanels {
public:
    enum class Host { BatchDialog, FileDialog };

    // Side length of each entry of the icon size list (0: "Custom Size").
    static constexpr std::array<std::int16_t, 8> kIconSides = {0, 255, 128, 64, 48, 32, 24, 16};

    QFrame* picFrameGIF = nullptr;
    std::array<QRadioButton*, 2> optGIFCompression{};
    QCheckBox* chkGIFTransparent = nullptr;
    ui::CommandButton* cmdGIFTransparentColor = nullptr;

    QFrame* picFramePNG = nullptr;
    std::array<QRadioButton*, 2> optPNGColorDepth{};  // file dialog only
    QCheckBox* chkPNGTransparent = nullptr;
    ui::CommandButton* cmdPNGtransprentColor = nullptr;

    QFrame* picFrameJPG = nullptr;
    QSlider* sldJPGQuality = nullptr;
    QLineEdit* txtJPGQuality = nullptr;
    QScrollBar* txtJPGQualityD = nullptr;
    std::array<QRadioButton*, 2> optJPGEncoding{};
    std::array<QRadioButton*, 2> optJPGColorDepth{};  // file dialog only

    QFrame* picFrameJPG2000 = nullptr;
    std::array<QRadioButton*, 2> optJPG2000Compression{};
    QFrame* picFrameJPG2000Lossy = nullptr;
    QSlider* sldJPEG2000Compression = nullptr;
    QLineEdit* txtJPG2000Compression = nullptr;
    QScrollBar* txtJPG2000CompressionD = nullptr;

    QFrame* picFrameTiff = nullptr;
    QFrame* picFrameTiffOnly = nullptr;  // file dialog only: the compression row
    QComboBox* cboTIFFCompression = nullptr;
    QFrame* picAppendMode = nullptr;  // file dialog only: the append row
    QComboBox* cboAppendMode = nullptr;
    QComboBox* cboOutputMode = nullptr;

    QFrame* picFramePNM = nullptr;
    std::array<QRadioButton*, 2> optPNMFormat{};

    QFrame* picFrameICO = nullptr;
    QComboBox* cboICOColorDepth = nullptr;
    QComboBox* cboICOSize = nullptr;
    QCheckBox* chkICOResizeFit = nullptr;
    QCheckBox* chkICOResample = nullptr;
    QFrame* picICOCustom = nullptr;
    QLineEdit* txtICOWidth = nullptr;
    QScrollBar* txtICOWidthD = nullptr;
    QLineEdit* txtICOHeight = nullptr;
    QScrollBar* txtICOHeightD = nullptr;

    // The seven panels, in the order the forms list them.
    std::array<QFrame*, 7> panels() const;

    // The index of the checked option of an option array (0 when none is checked).
    static int checkedIndex(const std::array<QRadioButton*, 2>& options);

protected:
    FormatOptionPanels() = default;
    ~FormatOptionPanels() = default;

    // Builds the panels inside `owner`, each at `place` (left, top, width, height in pixels),
    // hidden and without a border. `ico` is the icon record the icon size choice writes into
    // and `jpgQuality`, `jpg2000Rate` the stored values an emptied quality field gets back.
    void buildPanels(QWidget* owner, Host host, const QRect& place, tIcoSetting* ico,
                     const std::int16_t* jpgQuality, const std::int16_t* jpg2000Rate);

    // Loads the panels' controls from a format record (its JPG, JPG2000, GIFF, PNG, PNM, Tiff
    // and Ico members): the icon lists with the icon size choice, the check boxes, colours,
    // options, number fields and lists.
    template <class Record>
    void loadPanels(const Record& record);

    // The icon size choice of the position of the size list: "Custom Size" shows the custom
    // part with the stored sizes, a fixed size hides it and writes its side length into both
    // stored sizes and both texts.
    void subIcoSizeChoice(int position);

    // Selects position `index` of a list, kept within the list.
    static void selectPosition(QComboBox* list, int index);
    // Checks option `index` of an option array (an index outside it checks the first).
    static void checkOption(const std::array<QRadioButton*, 2>& options, int index);
    // Ticks a check box for a stored 1 (any value but 0).
    static void loadCheck(QCheckBox* box, int value);
    // Paints a colour button and shows it only while its "Transparent" box is ticked.
    static void loadColor(ui::CommandButton* button, std::int32_t colour, QCheckBox* transparent);

    NumberField* jpgQualityField = nullptr;
    NumberField* jpg2000RateField = nullptr;
    NumberField* icoWidthField = nullptr;
    NumberField* icoHeightField = nullptr;

private:
    void buildGif(Host host);
    void buildPng(Host host);
    void buildJpg(Host host, const std::int16_t* jpgQuality);
    void buildJpg2000(const std::int16_t* jpg2000Rate);
    void buildTiff(Host host);
    void buildPnm();
    void buildIco(Host host);
    void wireColorButton(QCheckBox* transparent, ui::CommandButton* button);

    QWidget* owner_ = nullptr;
    tIcoSetting* ico_ = nullptr;
};

}  // namespace pixmoor
