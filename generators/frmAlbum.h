#pragma once

#include "batch/BatchImageBox.h"
#include "core/errors/RunReport.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;

namespace pixmoor {

class NumberField;
class WrittenBeside;
struct AlbumValues;
struct WorkBoxRow;

namespace ui {
class CommandButton;
class ListView;
class PictureBox;
}  // namespace ui

// "Generate web album": thumbnails, borders, font, page and container backgrounds, the JPEG
// pictures, the title and folder of the album and the metadata printed on each picture's page.
// It loads the "Album" settings when it is made and stores them on Generate, which hides the
// dialog, writes the album of the image basket (fncGenerateAlbum) and closes it. The main
// window shows it modeless (subShowAlbum); the generator reads the dialog's controls.
class frmAlbum : public QDialog {
    Q_OBJECT
public:
    explicit frmAlbum(QWidget* owner = nullptr);
    ~frmAlbum() override;

    // Makes the dialog and shows it modeless over `owner`; it deletes itself when it closes
    // (Generate, Cancel).
    static frmAlbum* subShowAlbum(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void Form_Unload();

    void AlbumBackground_Click();
    void BorderColor_Click();
    void cmdContainerBackground_Click();
    void CellBorderColor_Click();
    void cmdFontColor_Click();
    void cmdMetadataFontColor_Click();

    void optPageStyle_Click(int index);
    void optPageImage_Click(int index);
    void optContainerBackground_Click(int index);
    void optContainerImage_Click(int index);

    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdRemove_Click();
    void cmdChooseMetadata_Click();
    void cmdFolder_Click();

    // The web album of the basket `pages` (frmMain.lvPages): image folder, navigation and
    // style pictures, per row its picture, thumbnail, index cell and page, then index.htm.
    // Reads the choices from the controls. The result is always empty.
    void fncGenerateAlbum(ui::ListView& pages);
    // "#RRGGBB" of a colour value written as a decimal number: red from bits 0-7, green 8-15,
    // blue 16-23; the top byte is ignored.
    static QString fncColorToHtml(const QString& colour);

    // The album picture (source size, after the tasks when ticked) and its thumbnail (fitted,
    // never enlarged) of one source in the image folder; `size` takes the picture's size.
    // Returns image name + "_thumb.jpg", or "" when no picture was made.
    QString fncGenerateJPGsForAlbum(const QString& sourcePath, const QString& albumFolder,
                                    const QString& imageName, const QString& imageFolderName,
                                    std::array<std::int32_t, 2>& size);
    // Loads a JPEG, TIFF or PSD source into ib for its metadata; False for other files and
    // when the box cannot read it.
    bool fncLoadForMetadata(const QString& path);
    // The value of one metadata entry ("EXIF - Make", "IPTC - City"...) read from `box`; ""
    // for an entry that is not one of InsertableMetadataTags.
    static QString fncRetrieveTagValue(const QString& entry, BatchImageBox& box);
    static QString fncRetrieveEXIFTagValue(const QString& entry, BatchImageBox& box);
    static QString fncRetrieveIPTCTagValue(const QString& entry, BatchImageBox& box);

    // Files of the last run that could not be written (pictures and pages).
    int failedWrites() const { return failedWrites_; }

    QLineEdit* TThumbnailWidth = nullptr;
    QScrollBar* TThumbnailWidthD = nullptr;
    QLineEdit* TthumbnailHeight = nullptr;
    QScrollBar* TthumbnailHeightD = nullptr;
    QCheckBox* chkResample = nullptr;
    QLineEdit* TPicturesPerRow = nullptr;
    QScrollBar* TPicturesPerRowD = nullptr;
    QCheckBox* CShowFileName = nullptr;
    QCheckBox* CShowImageResolution = nullptr;
    QLineEdit* TBorderSize = nullptr;
    QScrollBar* TBorderSizeD = nullptr;
    ui::CommandButton* BorderColor = nullptr;
    QComboBox* cboFonts = nullptr;
    QComboBox* cboFontSize = nullptr;
    ui::CommandButton* cmdFontColor = nullptr;
    QLineEdit* TableBorderSize = nullptr;
    QScrollBar* TableBorderSizeD = nullptr;
    ui::CommandButton* CellBorderColor = nullptr;
    std::array<QRadioButton*, 2> optPageStyle{};
    std::array<QRadioButton*, 5> optPageImage{};
    QWidget* picPageImage = nullptr;
    QWidget* picPageColor = nullptr;
    ui::CommandButton* AlbumBackground = nullptr;
    std::array<QRadioButton*, 3> optContainerBackground{};
    std::array<QRadioButton*, 5> optContainerImage{};
    QWidget* picContainerBackgroundImage = nullptr;
    QWidget* picContainerBackgroundColor = nullptr;
    ui::CommandButton* cmdContainerBackground = nullptr;
    QListWidget* lstMetadata = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdRemove = nullptr;
    ui::PictureBox* pcmdNew = nullptr;
    ui::PictureBox* pcmdOpen = nullptr;
    ui::PictureBox* pcmdSave = nullptr;
    ui::PictureBox* pcmdRemove = nullptr;
    ui::CommandButton* cmdMetadataFontColor = nullptr;
    QPushButton* cmdChooseMetadata = nullptr;
    QLineEdit* TAlbumTitle = nullptr;
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdFolder = nullptr;
    QSlider* sldQuality = nullptr;
    QLabel* lblJPGQuality = nullptr;
    QCheckBox* chkJPGProgressive = nullptr;
    QCheckBox* chkProcessTaskBasket = nullptr;
    QCheckBox* chkOpenWhenOver = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The hidden box that holds the source whose metadata a page prints.
    std::unique_ptr<BatchImageBox> ib;

    std::int16_t mintPageImage = 0;
    QString mstrPageImage;
    std::int16_t mintCellImage = 0;
    QString mstrCellImage;
    std::array<std::int32_t, 2> mlngResolution{};

protected:
    // Escape and the window's close are Cancel.
    void reject() override;

private:
    QWidget* buildThumbnails();
    QWidget* buildBorderAndFont();
    QWidget* buildBackgrounds();
    QWidget* buildMetadata();
    QWidget* buildOutput();
    QLineEdit* newNumberField(QWidget* parent, QScrollBar*& spin, std::int16_t minimum,
                              std::int16_t maximum, int maxLength, const char* refill,
                              int initial);
    ui::CommandButton* newColourButton(const QString& caption, QWidget* parent,
                                       void (frmAlbum::*handler)());
    void subPickColour(ui::CommandButton* button);
    // A number field's text as a number (0 when it holds none).
    static std::int16_t fncFieldNumber(const QLineEdit* field);
    // The album values of the controls, colours as colour texts.
    AlbumValues fncAlbumValues() const;
    // The colour text of a colour button, a system colour as it currently stands.
    static QString fncButtonColour(const ui::CommandButton* button);
    // The navigation pictures and the chosen style pictures into the image folder.
    void subWriteAlbumPictures(const QString& imageFolder);
    bool fncWriteResource(const QString& resource, const QString& target);
    // The page of row `position` of `pages`, written into the album folder, with the metadata
    // lines of its source.
    void subWriteDetailPage(const AlbumValues& values, ui::ListView& pages, int position,
                            const struct AlbumRow& row, const QString& albumFolder,
                            const QStringList& metadata, const QString& description);

    // What a run takes of one row, and the rows worked on side by side.
    struct RowMade;
    class RowsMade;

    // The dialog's choices for the pictures of a row, read when a run starts.
    struct PictureChoices {
        bool processTasks = false;
        bool progressive = false;
        int quality = 0;
        bool resample = false;
        std::int16_t thumbnailWidth = 0;
        std::int16_t thumbnailHeight = 0;
    };
    PictureChoices fncPictureChoices() const;
    // Files written beside their targets, with the targets.
    using FilesBeside = std::vector<std::pair<WrittenBeside, QString>>;
    // fncGenerateJPGsForAlbum on the box and task basket of `place` (nullptr: the main window's
    // work box and lists, rows not loaded told in notLoaded_); `size` is set when the picture's
    // size is known. With `beside` (a worker's row) each file is written beside its target and
    // listed there, for the row's turn to put it in place.
    QString fncWriteJPGs(const WorkBoxRow* place, const PictureChoices& choices,
                         const QString& sourcePath, const QString& albumFolder,
                         const QString& imageName, const QString& imageFolderName,
                         std::optional<std::array<std::int32_t, 2>>& size, FilesBeside* beside);
    // fncLoadForMetadata into `box` (nullptr: no box, nothing loaded).
    static bool fncLoadForMetadata(const QString& path, BatchImageBox* box);
    // The metadata lines of a page: the values of `entries` read from `box` once the source is
    // loaded into it; none when it is not.
    static QStringList fncPageMetadata(const AlbumValues& values, const QStringList& entries,
                                       const QString& sourcePath, BatchImageBox* box);
    void subTellAboutFailures(int rowsDone, int rows, bool stopped);

    QButtonGroup* pageStyleGroup_ = nullptr;
    QButtonGroup* pageImageGroup_ = nullptr;
    QButtonGroup* containerGroup_ = nullptr;
    QButtonGroup* containerImageGroup_ = nullptr;
    int failedWrites_ = 0;
    // The rows of the last run that no decoder could read.
    RunReport notLoaded_;
    bool unloaded_ = false;
};

}  // namespace pixmoor
