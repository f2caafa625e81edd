#pragma once

#include "batch/baskets/MainWindowBaskets.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace pixmoor {

namespace ui {
class CommandButton;
class PictureBox;
class ProgressBar;
}  // namespace ui

// The character of one cell of the page (the index of the "Char Mode" list).
enum AsciiCharMode : std::int16_t {
    acmCustomText = 0,
    acmRandomLettersAll = 1,
    acmRandomLettersLower = 2,
    acmRandomLettersUpper = 3,
    acmRandomNumbers = 4,
    acmBinaryNumbers = 5,
    acmHexNumbers = 6,
};

// The colour of one cell (the index of the "Color Style" options).
enum AsciiColorStyle : std::int16_t {
    acsOriginalColours = 0,
    acsRed = 1,
    acsGreen = 2,
    acsBlue = 3,
    acsGreyscale = 4,
};

// "HTML ASCII": the modal dialog that turns the previewed image (bSaveMode 0) or every image
// of the image basket (bSaveMode 1) into an HTML page drawing the picture with coloured
// characters. Its options are the settings record gASCIIhtml, loaded when the dialog opens
// and stored by Generate.
class frmASCIIWeb : public QDialog {
    Q_OBJECT
public:
    // frmMain.fncGeneric_LoadFiles, bound by the main window at start-up: loads a file into
    // the work box ibTemp, applying the task basket in preview mode when the flag is 1; True
    // when the image was loaded.
    using LoadFilesSlot = std::function<bool(const QString& path, std::uint8_t& processFlag)>;
    static LoadFilesSlot fncGeneric_LoadFiles;

    // The random numbers of the random character modes, uniform in [0, 1). The default is the
    // program's generator, seeded once; tests put their own. An empty source restores the
    // default. Returns the source in place before.
    using RandomSource = std::function<double()>;
    static RandomSource setRandomSource(RandomSource source);

    // The dialog over the main window's controls (`main`); Form_Load runs when it is shown.
    explicit frmASCIIWeb(QWidget* owner = nullptr, MainWindowBaskets& main = frmMainBaskets());
    ~frmASCIIWeb() override;

    // What the main window's commands do: sets the mode, loads the dialog and shows it
    // modally over `owner` until it is closed.
    static void subShow(QWidget* owner, std::uint8_t saveMode);

    // 0: one page of the previewed image into a chosen file; 1: one page per basket image
    // into a chosen folder. Set before Form_Load.
    std::uint8_t bSaveMode = 0;

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();

    // Writes one page of the picture in PicLoad to `outputPath` with the options of the
    // dialog. Returns True when a page was written (also one cut short by Stop); False when
    // the user kept an existing file or an error was reported (then no partial page stays and
    // an existing file is left as it was).
    bool subGenerate(const QString& outputPath, const QString& caption);

    // A colour 0x00BBGGRR split into its channels.
    static void GetRgb(std::int32_t colour, std::int16_t& red, std::int16_t& green,
                       std::int16_t& blue);
    // The page's text of a colour: RRGGBB in upper-case hexadecimal, without "#".
    static QString DectoWebCol(std::int32_t colour);

    // Event handlers.
    void cmdGenerate_Click();
    void cmdBrowse_Click();
    void cmdStop_Click();
    void cmdCancel_Click();
    void cmdBgColor_Click();
    void chkAutoWidth_Click();
    void CmbCharStyle_Click();
    void OptColour_Click(int index);
    void TxtX_GotFocus();
    void TxtY_GotFocus();
    void TxtY_Change();

    // Appearance
    QComboBox* cmbCaption = nullptr;
    ui::CommandButton* cmdBgColor = nullptr;
    QComboBox* htmlAlignment = nullptr;
    QLineEdit* TxtX = nullptr;
    QLineEdit* TxtY = nullptr;
    QCheckBox* chkAutoWidth = nullptr;
    QComboBox* CmbCharStyle = nullptr;
    QPlainTextEdit* TxtRepeat = nullptr;
    // Color Style
    std::array<QRadioButton*, 5> OptColour{};
    QCheckBox* ChkRed = nullptr;
    QCheckBox* ChkGreen = nullptr;
    QCheckBox* ChkBlue = nullptr;
    // Font
    QComboBox* cboFonts = nullptr;
    QPushButton* fItalic = nullptr;
    QPushButton* fBold = nullptr;
    QPushButton* fUnderline = nullptr;
    QComboBox* fSize = nullptr;
    QComboBox* lineHeight = nullptr;
    // Select Output
    QLineEdit* txtBrowse = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QCheckBox* chkProcessTaskBasket = nullptr;
    QCheckBox* chkShow = nullptr;
    // Run
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdGenerate = nullptr;
    // The hidden picture the page is drawn from.
    ui::PictureBox* PicLoad = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PageOptions;

    // The steps of Generate by mode.
    void subGenerateBatch();
    void subGenerateSingle();
    // The caption of a page from the caption text: the file's name, the image's size or the
    // text itself.
    QString fncPageCaption(const QString& fileName, const BatchImageBox* box) const;
    // The options of a page as the writer reads them (its first steps).
    PageOptions fncPageOptions();
    // The writer's header, one line of cells, and end.
    QString fncPageHeader(const PageOptions& options, const QString& caption) const;
    // The number in a grid field (TxtX, TxtY), rounded: a text that is no number reads as 0,
    // numbers stop at 32,767.
    static std::int32_t fncGridNumber(const QLineEdit* field);
    // Back to rest after a page: Generate on, Stop off, bar hidden.
    void subPageDone();

    void buildForm();
    QWidget* buildAppearance();
    QWidget* buildColorStyle();
    QWidget* buildFont();
    QWidget* buildOutput();
    void wireEvents();

    MainWindowBaskets& main_;
    // The index of the last clicked colour option.
    std::int16_t intColorStyle_ = 0;
    // The writer's stop request: -1 stop, 0 go on.
    std::int16_t intStopRequest_ = 0;
};

}  // namespace pixmoor
