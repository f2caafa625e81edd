#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace pixmoor {

// The program-wide preferences: grid lines, file-size display, thumbnail size and tool tips of
// the main window's lists, the file-name stem and folder of screen captures and scanned pages,
// and the values used when camera RAW files are developed. It edits the settings records in
// memory (General, Folder, Queue, metadata, Capture, Twain, RawSetting); they change only on
// Save, except that "Reset Raw Setting.." writes the RAW development values at once.
//
// Every stored value reaches the controls in range: a list index outside its list takes the
// nearest entry. Save treats each number field as if it had just been left (clamped to its
// range), so a Save by the Enter key never stores text that is not a number in range.
class frmPreferences : public QDialog {
    Q_OBJECT
public:
    // `subUpdateForm` is the main window's procedure that applies the display preferences; Save
    // calls it once after storing.
    explicit frmPreferences(std::function<void()> subUpdateForm, QWidget* parent = nullptr);

    // Picks a folder for the Capture and Twain "Browse" buttons, starting at `current`: the
    // chosen folder, or "" when the user cancels. Tests replace it; an empty function restores
    // the folder dialog. Returns the one in place before.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& current)>;
    static FolderPicker setFolderPicker(FolderPicker picker);

    void subLoadSettings();
    void subSaveSettings();

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDefaultRaw_Click();
    void lstGroups_Click();
    void cmdCaptureBrowse_Click();
    void cmdTwainBrowse_Click();

    QListWidget* lstGroups;
    QGroupBox* frameExplorer;
    QGroupBox* frameCapture;
    QGroupBox* frameTwain;
    QGroupBox* frameRaw;

    QCheckBox* chkAllowTip;
    QCheckBox* chkGridFolderView;
    QCheckBox* chkGridImageBasket;
    QCheckBox* chkGridMetadata;
    std::array<QRadioButton*, 2> optFileSize;
    QLineEdit* txtFolderThumbnailWidth;
    QLineEdit* txtFolderThumbnailHeight;

    QLineEdit* txtCaptureGeneric;
    QLineEdit* txtCaptureFolder;
    QPushButton* cmdCaptureBrowse;
    QLineEdit* txtTwainGeneric;
    QLineEdit* txtTwainFolder;
    QPushButton* cmdTwainBrowse;

    QComboBox* cboAutoBW;
    QComboBox* cboRedM;
    QComboBox* cboBlueM;
    QComboBox* cboDocumentMode;
    QComboBox* cboHalfSize;
    QLineEdit* txtBrightness;
    QScrollBar* txtBrightnessD;
    QLineEdit* txtBlackPoint;
    QScrollBar* txtBlackPointD;
    QLineEdit* txtBFDomain;
    QScrollBar* txtBFDomainD;
    QLineEdit* txtBFRange;
    QScrollBar* txtBFRangeD;
    QLineEdit* txtInteropolationQuality;
    QScrollBar* txtInteropolationQualityD;
    std::array<QRadioButton*, 2> optRAW;
    QPushButton* cmdDefaultRaw;

    QPushButton* cmdCancel;
    QPushButton* cmdSave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One number field: its extra key, where its empty text comes from, its range and the
    // spin bar beside it (none for the thumbnail fields).
    struct NumberField {
        QLineEdit* text;
        std::int16_t extraCharacter;
        std::function<QString()> defaultText;
        std::int16_t minimum;
        std::int16_t maximum;
        QScrollBar* spin;
    };

    void buildBanner();
    void buildExplorer();
    // The Capture and Twain groups: generic name, read-only folder, "Browse".
    QGroupBox* buildFolderGroup(const QString& title, const QString& folderCaption,
                                QLineEdit** genericName, QLineEdit** folder,
                                QPushButton** browse);
    void buildRaw();
    void wireNumberFields();
    QLineEdit* addNumberField(QGridLayout* grid, int row, const QString& caption,
                              QScrollBar** spin, int minimum, int maximum);
    void showRawValues();
    // The dialog at its design size, or larger where a group's texts need more room.
    void subFitToGroups();
    void fieldLeft(const NumberField& field);
    const NumberField* numberField(const QObject* control) const;

    std::function<void()> subUpdateForm_;
    QWidget* banner_ = nullptr;
    QFrame* bannerLine_ = nullptr;
    QFrame* buttonLine_ = nullptr;
    std::array<NumberField, 7> numberFields_{};
};

}  // namespace pixmoor
