#pragma once

#include <QDialog>
#include <QStringList>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pixmoor {

namespace ui {
class ProgressBar;
}

// "Export metatdata to files in batch": for every JPEG and TIFF of the image basket, its EXIF
// attributes to an EXIF side file (".xiff") and its File Info record to a ".ffo" file, beside
// the image or in one chosen folder, existing files replaced or kept. Works on the main
// window's basket and work box (frmMainBaskets: lvPages, ibTemp); only the first image is
// decoded, the later ones have their metadata read alone. The settings live in
// gExportMetadata. Modal; stays open for further runs until Exit.
class frmExportMetadata : public QDialog {
    Q_OBJECT
public:
    // The form loaded (Form_Load runs subLoadSettings), centred on the screen.
    explicit frmExportMetadata(QWidget* owner = nullptr);

    // Shows the dialog modally over `owner` and returns when it is closed.
    static void Show(QWidget* owner);

    void Form_Load();
    void subLoadSettings();
    void subSaveSettings();
    void optFolder_Click(int index);
    void cmdBrowse_Click();
    void cmdExportAll_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    // True while an export runs.
    bool isExporting() const { return exporting_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chkEXIF = nullptr;
    QCheckBox* chkIPTC = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    std::array<QRadioButton*, 2> optFolder{};
    QLineEdit* txtFolder = nullptr;
    QPushButton* cmdBrowse = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdExportAll = nullptr;

protected:
    void reject() override;

private:
    void subBuild();
    // One basket row's side files; what could not be read or written is added to `problems`.
    void subExportRow(const QString& path, bool& decoded, QStringList& problems);
    // The folder the side files of `path` go to, ending with "/".
    QString fncTargetFolder(const QString& path) const;

    bool exporting_ = false;
};

}  // namespace pixmoor
