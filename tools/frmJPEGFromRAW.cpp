/*
 * Builds the dialog and runs the extraction of embedded pictures from a folder of RAW files. The
 * constructor fills the controls from gJPEGFromRAW and lists the folder, and Convert writes the
 * controls back to that record before the run starts, because the run reads the record and not the
 * controls. For each row the graphic engine loads the RAW file and saves the target JPEG, then the
 * main window's work box adds the metadata unless it is to be discarded. Failures are sorted into
 * reading and writing ones, gathered in failures_ and reported together once the run has
 * completed.
 */
#include "tools/frmJPEGFromRAW.h"

#include "batch/BatchImageBox.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/MsgBox.h"
#include "tools/modCImageX.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>

namespace pixmoor {

namespace {

using modGlobalErrorHandling::gstrTrappingString;

// A failure of the graphic engine while it writes the target: as a failed write of the box.
struct EngineWriteFailure {};

}  // namespace

frmJPEGFromRAW::frmJPEGFromRAW(QWidget* owner)
    : ToolDialog(owner, QStringLiteral("Extract embedded JPEGs from RAWs")) {
    auto* layout = new QVBoxLayout(this);
    toolparts::subAddHeader(
        layout, this, QStringLiteral("JPEG Extractor from camera RAWs"),
        QStringLiteral("Extract embedded JPEGs from RAWs"),
        QStringLiteral("Many RAW file formats have an embedded JPEG along with the raw data. This "
                       "Jpeg is not a simple thumbnail but a full developed and usable image. If "
                       "these embedded Jpegs are fine, there is often no need to use the time "
                       "consuming RAW development process."));
    layout->addWidget(new QLabel(QStringLiteral("Raw Folder"), this));
    layout->addWidget(toolparts::newFolderRow(this, txtSourceFolder, cmdSourceFolder,
                                              QStringLiteral("Select Folder..")));
    lv = toolparts::newFileList(this, {"Raw files", "Converted files", "Status"});
    layout->addWidget(lv, 1);

    auto* frame = new QGroupBox(QStringLiteral("JPEG Output Options"), this);
    frameOutput = frame;
    auto* options = new QGridLayout(frame);
    picFrameJPG = new QFrame(frame);
    auto* jpg = new QHBoxLayout(picFrameJPG);
    jpg->setContentsMargins(0, 0, 0, 0);
    // The callback reads the record at the time it is called, so it gives the quality last stored
    // by Convert, not the slider's present position.
    qualityField_ =
        toolparts::newQualityField(picFrameJPG, sldJPGQuality, txtJPGQuality, txtJPGQualityD,
                                   [] { return QString::number(gJPEGFromRAW.JPEGQuality); });
    jpg->addWidget(new QLabel(QStringLiteral("Quality"), picFrameJPG));
    jpg->addWidget(sldJPGQuality, 1);
    jpg->addWidget(NumberField::newPair(picFrameJPG, txtJPGQuality, txtJPGQualityD));
    options->addWidget(picFrameJPG, 0, 0, 1, 2);
    chkDiscardEXIF = new QCheckBox(QStringLiteral("Discard EXIF"), frame);
    chkOverwrite = new QCheckBox(QStringLiteral("Overwrite files"), frame);
    options->addWidget(chkDiscardEXIF, 1, 0);
    options->addWidget(chkOverwrite, 1, 1);
    options->addWidget(new QLabel(QStringLiteral("Folder"), frame), 2, 0);
    options->addWidget(
        toolparts::newFolderRow(frame, txtFolder, cmdFolder, QStringLiteral("Select Folder..")), 3,
        0, 1, 2);
    layout->addWidget(frame);

    layout->addLayout(
        toolparts::newRunRow(this, pb, cmdCancel, cmdExit, cmdConvert, QStringLiteral("&Convert")));

    connect(cmdSourceFolder, &QPushButton::clicked, this, [this] { cmdSourceFolder_Click(); });
    connect(cmdFolder, &QPushButton::clicked, this, [this] { cmdFolder_Click(); });
    connect(cmdConvert, &QPushButton::clicked, this, [this] { cmdConvert_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Set before Form_Load, which already lists the folder; later, the first listing would be made
    // without the RAW pattern.
    fileSource.setPattern(QString::fromLatin1(toolparts::kRawPattern));
    Form_Load();
}

void frmJPEGFromRAW::Show(QWidget* owner) {
    // The dialog lives on the stack: exec blocks until it is closed, and the form with its
    // controls is destroyed on return.
    frmJPEGFromRAW form(owner);
    form.exec();
}

void frmJPEGFromRAW::Form_Load() {
    subLoadSettings();
}

void frmJPEGFromRAW::subLoadSettings() {
    // Brings a stored value into the field's range: 0 becomes 1 and 250 becomes 100.
    qualityField_->setValue(std::clamp<int>(gJPEGFromRAW.JPEGQuality, 1, 100));
    txtSourceFolder->setText(gJPEGFromRAW.RawFolder);
    txtFolder->setText(gJPEGFromRAW.JPEGFolder);
    chkOverwrite->setChecked(gJPEGFromRAW.OverWrite != 0);
    chkDiscardEXIF->setChecked(gJPEGFromRAW.DiscardEXIF != 0);
    // The file list must point at the stored folder before the rows are built from it.
    toolparts::subPointFileList(fileSource, gJPEGFromRAW.RawFolder);
    subListSourceFiles();
}

void frmJPEGFromRAW::subSaveSettings() {
    // The slider is the source of the stored quality, not the text box beside it.
    gJPEGFromRAW.JPEGQuality = std::int16_t(sldJPGQuality->value());
    gJPEGFromRAW.RawFolder = txtSourceFolder->text();
    gJPEGFromRAW.JPEGFolder = txtFolder->text();
    gJPEGFromRAW.OverWrite = chkOverwrite->isChecked() ? 1 : 0;
    gJPEGFromRAW.DiscardEXIF = chkDiscardEXIF->isChecked() ? 1 : 0;
}

void frmJPEGFromRAW::subListSourceFiles() {
    // The extension is fixed here because the target is JPEG in every case; the name made from it
    // is the row's second column, which the run later joins to the output folder.
    toolparts::subListSourceRows(*lv, fileSource, QStringLiteral(".jpg"));
}

void frmJPEGFromRAW::cmdSourceFolder_Click() {
    // The rows are rebuilt only when the folder really changed, so a cancelled choice leaves the
    // list alone.
    if (toolparts::fncChangeSourceFolder(this, txtSourceFolder, *lv, fileSource))
        subListSourceFiles();
}

void frmJPEGFromRAW::cmdFolder_Click() {
    toolparts::fncChooseFolder(this, txtFolder);
}

void frmJPEGFromRAW::cmdConvert_Click() {
    if (lv->listItems().Count() == 0) {
        vb::MsgBox(QStringLiteral("There are no files to convert!"), vb::vbInformation);
        return;
    }
    // Comes first because extractRow and the overwrite test use gJPEGFromRAW.
    subSaveSettings();
    subConvertRaw();
}

// Writes the target without looking for an existing file; subConvertRaw has made that test
// already. It reports failure by exception, and which one depends on the step that failed.
void frmJPEGFromRAW::extractRow(const ui::ListItemPtr& row, const QString& target) {
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    const QString source = row->Tag();
    // Left outside the try block on purpose: an engine error here passes to the caller unchanged
    // and means that the RAW file couldn't be read.
    engine.LoadImage(source);  // the RAW file's embedded picture
    engine.JPEGQuality(gJPEGFromRAW.JPEGQuality);
    try {
        engine.SaveImage(target);
    } catch (const graphicengine::GraphicEngineError&) {
        // Loading and saving throw the same engine error, so the one from saving is changed to a
        // type of its own; without that the caller would count a full disk as an unreadable RAW
        // file.
        throw EngineWriteFailure{};
    }
    // Runs on the finished JPEG, so a failure in this block marks the row as failed although its
    // picture has been saved.
    if (gJPEGFromRAW.DiscardEXIF == 0) {
        BatchImageBox& box = toolparts::fncRequired(frmMainBaskets().ibTemp, "frmMain.ibTemp");
        box.LoadFromFile(target);
        modCImageX::subCopyRawExifToImageBox(engine, box, source);
        // Set after the camera's EXIF is copied, so that a copied value can't replace it.
        box.ExifSetAttribute(QStringLiteral("Software"), modMetadata::gstrSoftwareName);
        box.OverwriteMetaData(target);  // the picture data stay as the engine wrote them
    }
    // Reached only when no step has thrown, so a failed row never gets this status.
    toolparts::subSetStatus(row, QStringLiteral("Extracted"));
}

void frmJPEGFromRAW::subConvertRaw() {
    // Drops the failures of an earlier run, which would otherwise be reported again.
    failures_ = {};
    bool completed = false;
    {
        // The inner block ends the lifetime of the mark and the run state before the report is
        // shown.
        const RunMark mark(*this);
        toolparts::RunState run(
            {txtSourceFolder, cmdSourceFolder, lv, frameOutput, cmdExit, cmdConvert},
            {pb, cmdCancel});
        completed = toolparts::fncRunRows(
            *lv, *pb, QStringLiteral("subConvertRaw"), [this](const ui::ListItemPtr& row) {
                gstrTrappingString = QStringLiteral("Processing RAW - ") +
                                     modFileSystem::fncGetExtension(row->Tag());
                const QString target =
                    toolparts::fncTargetPath(gJPEGFromRAW.JPEGFolder, row->SubItems(1));
                // A kept file counts as handled: the row is neither loaded nor listed as a
                // failure, and its status isn't set to "Extracted".
                if (modFileSystem::fncFileExists(target) && gJPEGFromRAW.OverWrite == 0)
                    return true;
                try {
                    extractRow(row, target);
                } catch (const graphicengine::GraphicEngineError&) {
                    return failures_.rowFailed(row, false);  // a RAW file the engine cannot read
                } catch (const EngineWriteFailure&) {
                    return failures_.rowFailed(row, true);
                } catch (const vb::Err& e) {
                    // Only the image box's own failure belongs to the row; any other error goes on
                    // to fncRunRows.
                    if (e.number() != kImageBoxFailure)
                        throw;
                    return failures_.rowFailed(row, true);
                }
                return true;
            });
        toolparts::subClearWorkBox();
    }
    // A run that didn't complete ends without this summary.
    if (completed)
        failures_.report(QStringLiteral("could not be extracted"));
}

}  // namespace pixmoor
