#pragma once

#include "batch/dialogs/NamingPanels.h"
#include "core/settings/SettingsRecords.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace pixmoor {

// What sets the greeting dialog and the screensaver dialog apart: one row each.
struct GeneratorKind {
    const char* formName;  // names the form in error reports
    const char* caption;
    const char* bannerTitle;
    const char* bannerCaption;
    const char* explanation;  // nullptr: none
    const char* folder;       // below the program folder's plugins/
    const char* pattern;
    const char* listLabel;
    const char* folderNote;
    const char* openFolderLink;
    const char* downloadLink;
    const char* downloadPage;  // below the maker's web site
    const char* optionsFrame;
    tGreeting& record;
    std::int32_t lastSaveType;  // 1: single and batch; 2: multi-image too
    double batchHeightTwips;
    double otherHeightTwips;
    const char* extension;
    const char* singleTitle;
    const char* singleFilter;
    const char* multiTitle;
    bool (*batchWriter)(const QString& templatePath, ui::ListView& pages, ui::ListView& tasks,
                        BatchImageBox& box, ui::PictureBox& picture);
};

// The dialog of the greeting and screensaver programs: it lists the templates of its plugins
// folder, takes the JPEG quality and the task-basket choice, and in batch mode the naming and
// destination of the outputs; Generate hands over to the program writers or batch writers.
// The main window sets bSaveType (0 single image, 1 batch, 2 screensavers only: one program of
// every basket image) and shows the dialog modally (exec); the dialog loads when first shown.
class GeneratorDialog : public QDialog, public NamingPanels {
    Q_OBJECT
public:
    GeneratorDialog(const GeneratorKind& kind, QWidget* owner);

    std::int32_t bSaveType = 0;

    void Form_Load();
    void subSetupCommon();
    void subSetupBatch();
    void saveSetupCommon();
    // Stores the naming and destination panels; false (after telling why) when the counter
    // text is no valid counter.
    bool saveSetupBatch();
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void Label3_Click();
    void lblQuenlab_Click();

    // The template folder, ending with "/".
    QString templateFolder() const;
    // True in the mode of one program per basket image.
    bool isBatchMode() const;

    QLabel* Label1 = nullptr;
    QListWidget* lstTemplate = nullptr;
    // The file names behind the rows of lstTemplate, row for row.
    QStringList fTemplate;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblQuenlab = nullptr;
    QGroupBox* fMultipages = nullptr;
    QSlider* sldQuality = nullptr;
    QCheckBox* chkProcessTaskBasket = nullptr;
    QGroupBox* fNaming = nullptr;
    QGroupBox* fDestination = nullptr;
    QCheckBox* chkOverwrite = nullptr;
    QWidget* picOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdGenerate = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* newLink(const QString& caption);
    // Makes the template folder (and plugins/ before it) when missing; false after telling the
    // user why it cannot be made.
    bool fncEnsureTemplateFolder();
    void subListTemplates();
    void subLayoutByMode();
    // The Save dialog of the single and multi-image modes; the chosen name with the output
    // extension, or "" when cancelled.
    QString fncChooseTarget(const QString& title, const QString& filter) const;
    QString fncSelectedTemplate() const;

    const GeneratorKind& kind_;
    bool loaded_ = false;
};

}  // namespace pixmoor
