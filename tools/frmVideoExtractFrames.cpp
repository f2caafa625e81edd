/*
 * Runs a modal dialog that saves a range of a video's frames as numbered image files. Picking a
 * file goes through fncReadVideoFile, which opens it in the shared graphic engine, shows its facts
 * and first frame, and sets the limits of the three range fields; until that succeeds the range
 * and the Extract button stay disabled. Extract copies the choices into gExtractVideoFrames and
 * then runs subExtractFrames, which reopens the video by the remembered path and seeks, names and
 * saves frame after frame. The engine holds the open video as shared state, so reading, extracting
 * and closing the dialog each have to leave it closed or usable for the next step.
 */
#include "tools/frmVideoExtractFrames.h"

#include "batch/BatchImageBox.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/dialogs/NumberField.h"
#include "batch/loading/modGraphicEngine.h"
#include "core/dialogs/modBrowseForFolder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/GraphicEngineError.h"
#include "platform/ui/KeyPress.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFormParts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pixmoor {

namespace {

constexpr std::int32_t kBinaryBmp = 0;  // the image box's BMP exchange format
// The preview's fixed size is also the box into which subShowFirstFrame fits the frame.
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 120;
constexpr int kQualityTypedLength = 2;

// A whole number of frames or frames per second from the engine's double.
std::int32_t wholeFrames(double value) {
    // Written as a negated comparison so that NaN, for which every comparison is false, gives 0 as
    // well as zero and negative values.
    if (!(value > 0))
        return 0;
    // Rounds to the nearest whole number, so a rate of 29.97 shows as 30, while 0.4 becomes 0 and
    // counts as no frames. Larger counts are capped at 2147483647 to fit the 32-bit result.
    return std::int32_t(
        std::min<double>(std::llround(value), std::numeric_limits<std::int32_t>::max()));
}

// A fact of the video: read-only, and drawn on the window's colour so that it does not look
// like a field to type in.
QLineEdit* newFact(QWidget* parent) {
    auto* fact = new QLineEdit(QStringLiteral("0"), parent);
    fact->setReadOnly(true);
    // Click focus leaves the field out of the Tab order but still lets its text be selected and
    // copied with the mouse.
    fact->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = fact->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    fact->setPalette(palette);
    return fact;
}

}  // namespace

frmVideoExtractFrames::frmVideoExtractFrames(QWidget* owner)
    : ToolDialog(owner, QStringLiteral("Extract Frames from video")) {
    auto* layout = new QVBoxLayout(this);
    toolparts::subAddHeader(
        layout, this, QStringLiteral("Video Frames Decompressor"),
        QStringLiteral("Extract & save frames to image file formats from video"),
        QStringLiteral("Video files such as AVI, MPG and WMV are composed with a series of static "
                       "image frames. To extract frames, you have the option of specifying the "
                       "starting and ending points as well as the step that you want to iterate "
                       "to grab the intended frames."));

    auto* file = new QGroupBox(QStringLiteral("Select a video file (AVI, WMV, MPG)"), this);
    auto* fileLayout = new QVBoxLayout(file);
    fileLayout->addWidget(toolparts::newFolderRow(file, txtVideoFile, cmdBrowseVideoFile,
                                                  QStringLiteral("Select video..")));
    layout->addWidget(file);

    auto* middle = new QHBoxLayout;
    auto* facts = new QGroupBox(QStringLiteral("Video Information"), this);
    facts_ = facts;
    auto* factGrid = new QGridLayout(facts);
    txtVideoTotalFrames = newFact(facts);
    txtVideoFrameRate = newFact(facts);
    txtVideoWidth = newFact(facts);
    txtVideoHeight = newFact(facts);
    int row = 0;
    for (auto [label, fact] :
         {std::pair{"Total frames", txtVideoTotalFrames},
          std::pair{"Frame Rate", txtVideoFrameRate}, std::pair{"Width", txtVideoWidth},
          std::pair{"Height", txtVideoHeight}}) {
        factGrid->addWidget(new QLabel(QString::fromLatin1(label), facts), row, 0);
        factGrid->addWidget(fact, row++, 1);
    }
    middle->addWidget(facts);
    picVideoContainer = new ui::PictureBox(this);
    picVideoContainer->setFixedSize(kPreviewWidth, kPreviewHeight);
    picVideo = new ui::PictureBox(picVideoContainer);
    // The picture takes the size of its image inside the fixed container, which is what lets
    // subShowFirstFrame centre it from its own width and height.
    picVideo->setAutoSize(true);
    middle->addWidget(picVideoContainer);

    auto* range = new QGroupBox(QStringLiteral("Range of frames to save"), this);
    // Kept as a member because subExtractFrames hands the whole group, rather than its single
    // fields, to the run state.
    range_ = range;
    auto* rangeGrid = new QGridLayout(range);
    // One row of the range group. The double pointers refer to the dialog's own members, so the
    // loop below both creates the controls and stores them where the other methods look for them.
    struct RangeRow {
        const char* label;
        QLineEdit** text;
        QScrollBar** spin;
        NumberField** field;
        bool emptyIsMaximum;
    };
    row = 0;
    for (const RangeRow& r :
         {RangeRow{"Starting", &txtStarting, &txtStartingD, &startingField_, false},
          RangeRow{"Ending", &txtEnding, &txtEndingD, &endingField_, true},
          RangeRow{"Step", &txtFrameStep, &txtFrameStepD, &stepField_, true}}) {
        *r.text = NumberField::newText(range);
        (*r.text)->setFixedWidth(70);
        // The local copies exist for the lambda below: it captures them by value, since the row it
        // was built from is gone once the loop ends.
        QScrollBar* spin = *r.spin = NumberField::newSpin(range, 10);
        const bool toMaximum = r.emptyIsMaximum;
        *r.field = new NumberField(
            *r.text, spin, nullptr,
            {1, 1, 0,
             [spin, toMaximum] {
                 // The limit is read when the function is called, not when the field is built, so
                 // it follows the range that fncReadVideoFile sets later. For a 250-frame video it
                 // gives 1 for Starting and 250 for Ending and Step.
                 return QString::number(toMaximum ? spin->maximum() : spin->minimum());
             },
             -1, true});
        rangeGrid->addWidget(new QLabel(QString::fromLatin1(r.label), range), row, 0);
        rangeGrid->addWidget(NumberField::newPair(range, *r.text, spin), row++, 1);
    }
    middle->addWidget(range);
    layout->addLayout(middle);

    auto* output = new QGroupBox(QStringLiteral("Frame Output"), this);
    output_ = output;
    auto* grid = new QGridLayout(output);
    cboFormat = new QComboBox(output);
    grid->addWidget(new QLabel(QStringLiteral("Format"), output), 0, 0);
    grid->addWidget(cboFormat, 0, 1);
    picFormat = new QWidget(output);
    auto* quality = new QHBoxLayout(picFormat);
    quality->setContentsMargins(0, 0, 0, 0);
    txtJPGQuality = NumberField::newText(picFormat);
    txtJPGQualityD = NumberField::newSpin(picFormat, 10);
    QScrollBar* qualitySpin = txtJPGQualityD;
    qualityField_ = new NumberField(
        txtJPGQuality, txtJPGQualityD, nullptr,
        {1, 100, 0, [qualitySpin] { return QString::number(qualitySpin->maximum()); }});
    quality->addWidget(new QLabel(QStringLiteral("Quality"), picFormat));
    quality->addWidget(NumberField::newPair(picFormat, txtJPGQuality, txtJPGQualityD));
    grid->addWidget(picFormat, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Place in"), output), 1, 0);
    grid->addWidget(
        toolparts::newFolderRow(output, txtFolder, cmdBrowseFolder, QStringLiteral("...")), 1, 1, 1,
        3);
    toolparts::subAddNamingRows(grid, output, 2, txtGeneric, cboGenericCount, chkOverwrite);
    layout->addWidget(output);

    picPB = toolparts::newStatusPanel(this, lblStatus, pb, cmdCancel);
    layout->addWidget(picPB);
    layout->addLayout(toolparts::newExtractButtons(this, cmdExtract, cmdExit));

    // At most two characters are typed into the quality (the spin button reaches 100).
    ui::onKeyPress(txtJPGQuality, [this](std::int16_t& keyAscii) {
        // Key 8 is Backspace and passes at any length. Selected characters don't count, because
        // typing replaces them: with "85" and nothing selected a third digit is refused, with the
        // "5" selected it is accepted.
        if (keyAscii != 8 && txtJPGQuality->text().size() - txtJPGQuality->selectedText().size() >=
                                 kQualityTypedLength)
            keyAscii = 0;
    });
    ui::onKeyPress(cboGenericCount->lineEdit(), modFileSystem::subFileNameKeyFilter);
    connect(cmdBrowseVideoFile, &QPushButton::clicked, this,
            [this] { cmdBrowseVideoFile_Click(); });
    connect(cmdBrowseFolder, &QPushButton::clicked, this, [this] { cmdBrowseFolder_Click(); });
    connect(cmdExtract, &QPushButton::clicked, this, [this] { cmdExtract_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // Runs after all controls exist, since it fills them, and before the format signal is
    // connected, so filling the list doesn't trigger cboFormat_Click; Form_Load calls that itself
    // once.
    Form_Load();
    connect(cboFormat, &QComboBox::currentIndexChanged, this, [this] { cboFormat_Click(); });
}

frmVideoExtractFrames::~frmVideoExtractFrames() = default;

void frmVideoExtractFrames::Show(QWidget* owner) {
    // The form lives on the stack and exec returns when it is closed, so nothing typed into it
    // outlasts the call except what Extract put into the settings record.
    frmVideoExtractFrames form(owner);
    form.exec();
}

void frmVideoExtractFrames::Form_Load() {
    // The settings record stores the index in this list, so changing the order changes what a
    // stored format means. New entries also need the upper limit of the clamp below raised.
    cboFormat->addItems({QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("GIF"),
                         QStringLiteral("TIF"), QStringLiteral("PNG")});
    // A stored index outside the five entries is pulled to the nearest one: 7 selects PNG, -1
    // selects BMP.
    cboFormat->setCurrentIndex(std::clamp<int>(gExtractVideoFrames.iFormat, 0, 4));
    cboFormat_Click();
    toolparts::subShowCount(cboGenericCount, gExtractVideoFrames.strCount);
    chkOverwrite->setChecked(gExtractVideoFrames.bOverwrite != 0);
    txtFolder->setText(gExtractVideoFrames.folderPath);
    qualityField_->setValue(std::clamp<int>(gExtractVideoFrames.iJPEGQuality, 1, 100));
    // No video has been read yet, so there is no range to choose from and nothing to extract.
    subEnableRange(false);
}

void frmVideoExtractFrames::subEnableRange(bool enabled) {
    // The casts give the list one element type, which the loop needs to deduce it. The Extract
    // button is included, so it can be pressed only while a readable video is selected.
    for (QWidget* control :
         {static_cast<QWidget*>(txtStarting), static_cast<QWidget*>(txtStartingD),
          static_cast<QWidget*>(txtEnding), static_cast<QWidget*>(txtEndingD),
          static_cast<QWidget*>(txtFrameStep), static_cast<QWidget*>(txtFrameStepD),
          static_cast<QWidget*>(cmdExtract)})
        control->setEnabled(enabled);
}

void frmVideoExtractFrames::cboFormat_Click() {
    picFormat->setVisible(cboFormat->currentText() == QLatin1String("JPG"));
}

// Needs a video open in the engine. The frame travels as BMP bytes into the main window's
// temporary image box, whose previous content it replaces, and is fitted there, so the resizing is
// not asked of the engine.
void frmVideoExtractFrames::subShowFirstFrame() {
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    BatchImageBox& box = toolparts::fncRequired(frmMainBaskets().ibTemp, "frmMain.ibTemp");
    engine.SeekVideoFrame(1.0);
    box.ReadBinary(kBinaryBmp, engine.SaveToBinary(QStringLiteral("BMP")));
    box.ResizeFit(picVideoContainer->width(), picVideoContainer->height());
    picVideo->setPicture(box.Picture());
    // Comes after setPicture, as the position depends on the picture's new size. A 160 by 90
    // picture in the 160 by 120 container is placed at 0, 15.
    picVideo->move((picVideoContainer->width() - picVideo->width()) / 2,
                   (picVideoContainer->height() - picVideo->height()) / 2);
    picVideo->show();
}

bool frmVideoExtractFrames::fncReadVideoFile(const QString& path) {
    // Marks the step reached; the handler below gets it so that an error report can tell the steps
    // apart.
    std::int32_t line = 0;
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    try {
        line = 10;
        std::int32_t total = 0;
        try {
            // The inner try turns an engine error on opening into zero frames, so an unreadable
            // file and an empty one end in the same message. Other exceptions go on to the outer
            // handler.
            total = wholeFrames(engine.OpenVideo(path));
        } catch (const graphicengine::GraphicEngineError&) {
            total = 0;  // a file the engine cannot read has no frames
        }
        if (total <= 0) {
            vb::MsgBox(
                QStringLiteral("Cannot read video file!\r\nPlease try with a different file"),
                vb::vbInformation);
            engine.CloseVideo();
            return false;
        }
        line = 20;
        lngTotalFrames = total;
        lngFrameRate = wholeFrames(engine.VideoFrameRate());
        txtVideoTotalFrames->setText(QString::number(lngTotalFrames));
        txtVideoFrameRate->setText(QString::number(lngFrameRate));
        // The limits come before the values because a scroll bar clamps what it is given: after a
        // 100-frame video, the end of a 250-frame one would otherwise stop at 100.
        for (QScrollBar* spin : {txtStartingD, txtEndingD, txtFrameStepD})
            spin->setRange(1, total);
        startingField_->setValue(1);
        endingField_->setValue(total);
        stepField_->setValue(1);
        txtStarting->setText(QStringLiteral("1"));
        txtEnding->setText(QString::number(total));
        txtFrameStep->setText(QStringLiteral("1"));
        line = 30;
        subShowFirstFrame();
        // Read after the first frame has been sought, so that the engine has an image to give the
        // size of.
        txtVideoWidth->setText(QString::number(engine.ImageWidth()));
        txtVideoHeight->setText(QString::number(engine.ImageHeight()));
        // Stored last, once every step has worked, because subExtractFrames reopens the video from
        // this path. On success the video stays open in the engine.
        videoPath_ = path;
        return true;
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncReadVideoFile"));
        engine.CloseVideo();
        return false;
    }
}

void frmVideoExtractFrames::cmdBrowseVideoFile_Click() {
    try {
        const QString path = toolparts::fncOpenFile(
            QStringLiteral("Open video file"),
            QStringLiteral("Video files (*.avi;*.mpg;*.wmv)|*.avi;*.mpg;*.wmv"));
        // An empty path means that nothing was chosen; the video read before and its range stay as
        // they are.
        if (path.isEmpty())
            return;
        txtVideoFile->setText(path);
        if (fncReadVideoFile(path)) {
            subEnableRange(true);
            // Proposes the video's name for the images, dropping just the last suffix:
            // "trip.part1.avi" gives "trip.part1".
            txtGeneric->setText(QFileInfo(path).completeBaseName());
        } else {
            txtVideoFile->clear();
            subEnableRange(false);
        }
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(
            10, QStringLiteral("cmdBrowseVideoFile_Click"));
    }
}

void frmVideoExtractFrames::cmdBrowseFolder_Click() {
    toolparts::fncChooseFolder(this, txtFolder);
}

// Reads the text itself, so a number still being typed counts. With a range of 1 to 250, "900"
// gives 250 and "0" gives 1; text that is no number gives the maximum, so an empty Ending means
// the last frame.
std::int32_t frmVideoExtractFrames::fncRangeValue(const QLineEdit* text, const QScrollBar* spin) {
    std::int32_t value = 0;
    if (!NumberField::toInt32(text->text(), &value))
        return spin->maximum();
    return std::clamp(value, spin->minimum(), spin->maximum());
}

void frmVideoExtractFrames::cmdExtract_Click() {
    if (lngTotalFrames <= 0) {
        vb::MsgBox(QStringLiteral("Please specify a video file to extract files!"),
                   vb::vbInformation);
        return;
    }
    // The choices are recorded before the run checks the folder, so they are kept even when it is
    // refused. Start, end and step belong to one video and are not recorded.
    gExtractVideoFrames.iFormat = std::int16_t(cboFormat->currentIndex());
    gExtractVideoFrames.strCount = cboGenericCount->currentText();
    gExtractVideoFrames.bOverwrite = chkOverwrite->isChecked() ? 1 : 0;
    gExtractVideoFrames.folderPath = txtFolder->text();
    gExtractVideoFrames.iJPEGQuality = std::int16_t(fncRangeValue(txtJPGQuality, txtJPGQualityD));
    subExtractFrames();
}

void frmVideoExtractFrames::reject() {
    // During a run the loop in subExtractFrames still reads from the engine's video and closes it
    // itself when it ends.
    if (!Running())
        modGraphicEngine::fncGraphicEngine().CloseVideo();
    ToolDialog::reject();
}

void frmVideoExtractFrames::subExtractFrames() {
    const QString folder = txtFolder->text();
    // Checked before the controls or the engine are touched, so a refused run changes nothing.
    if (folder.isEmpty() || !modFileSystem::fncPathExists(folder, true)) {
        vb::MsgBox(QStringLiteral("The folder path is invalid!\r\n"
                                  "Please select a valid folder and try again"),
                   vb::vbInformation);
        return;
    }
    std::int32_t line = 0;
    graphicengine::GraphicEngine& engine = modGraphicEngine::fncGraphicEngine();
    {
        // Both objects last until the end of this block, which lies after CloseVideo, so the video
        // is closed before the run's state is undone, whether the run finished, stopped or failed.
        const RunMark mark(*this);
        toolparts::RunState run(
            {txtVideoFile, cmdBrowseVideoFile, range_, output_, cmdExtract, cmdExit}, {picPB});
        try {
            line = 10;
            pb->setMin(0);
            // The bar shows the frame's position in the whole video, not in the chosen range:
            // frames 500 to 600 of 1000 move it from 50 to 60 percent.
            pb->setMax(lngTotalFrames);
            const std::int64_t base = toolparts::fncCounterBase(cboGenericCount->currentText());
            // Cleared before the loop, as a stop request left from an earlier run would otherwise
            // end this one at its first frame.
            modMain::gblnStopProcess = 0;
            // Every run opens the video afresh, so a second Extract reads it as the first did.
            if (wholeFrames(engine.OpenVideo(videoPath_)) <= 0)
                throw graphicengine::GraphicEngineError(
                    QStringLiteral("Cannot read the video \"%1\".").arg(videoPath_));
            engine.JPEGQuality(fncRangeValue(txtJPGQuality, txtJPGQualityD));
            // 64-bit values keep the loop's addition from overflowing when the end and the step
            // are both near the 32-bit limit. The step is at least 1 through its spin button's
            // range, so the loop advances.
            const std::int64_t first = fncRangeValue(txtStarting, txtStartingD);
            const std::int64_t last = fncRangeValue(txtEnding, txtEndingD);
            const std::int64_t step = fncRangeValue(txtFrameStep, txtFrameStepD);
            // SaveImage gets a file name and no format, so the extension is what carries the
            // choice made in the list.
            const QString extension = cboFormat->currentText().toLower();
            const bool overwrite = chkOverwrite->isChecked();
            // Both ends are included: 1 to 10 with step 4 saves frames 1, 5 and 9. A start beyond
            // the end saves nothing.
            for (std::int64_t frame = first; frame <= last; frame += step) {
                line = 20;
                lngCurrentFrame = std::int32_t(frame);
                pb->setValue(lngCurrentFrame);
                // The file number follows the frame, not the count of files saved: with a base of
                // 100, frames 10 and 15 get numbers 110 and 115.
                const QString file =
                    toolparts::fncNumberedFile(folder, txtGeneric->text(), base + frame, extension);
                lblStatus->setText(QStringLiteral("Extracting frame #%1 and saving as '%2'")
                                       .arg(frame)
                                       .arg(modFileSystem::fncGetFileName(file)));
                // Tested before the frame is sought, so the frame named in the status is not saved
                // after a stop, while files already written remain.
                if (modMain::fncStopRequested())
                    break;
                // An existing file is left alone and its number is not reused; testing before the
                // seek saves decoding a frame that would not be written.
                if (!overwrite && modFileSystem::fncFileExists(file))
                    continue;
                line = 30;
                // SaveImage writes the engine's current image, so the seek has to come first. An
                // error in either call ends the whole run, because the handler is outside the
                // loop.
                engine.SeekVideoFrame(double(frame));
                engine.SaveImage(file);
            }
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(line,
                                                              QStringLiteral("subExtractFrames"));
        }
        // Reached after a full run, a stop and an error alike; the next run opens the video again
        // from videoPath_.
        engine.CloseVideo();
    }
}

}  // namespace pixmoor
