/*
 * Builds the dialog that turns the basket's images into an AVI movie and runs the writing.
 * Form_Load() fills the controls from gAVI; cmdGenerate_Click() stores them back, asks for the
 * target and calls subWriteAVI(). There a FrameRun prepares the frames as temporary bitmaps, and
 * the graphic engine loads and appends them in basket order. writing_ blocks a second run and
 * makes done() postpone closing. Cancel and closing both reach the run through
 * modMain::gblnStopProcess, so the loop ends between images and the movie is still finished.
 */
#include "tools/frmAVI.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/dialogs/NumberField.h"
#include "batch/loading/modBitmapPro.h"
#include "core/dialogs/DialogBanner.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/errors/RunReport.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "platform/graphicengine/GraphicEngine.h"
#include "platform/ui/ListItem.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace pixmoor {

// gAVI.iCodec stores a position in this table, and fourCCs_ is filled in the same order as the
// combo box, so reordering the entries changes what a stored setting means.
const std::array<frmAVI::Codec, 5> frmAVI::kCodecs = {{
    {"Microsoft Video 1", "msvc"},
    {"Cinepak codec", "cvid"},
    {"Indeo video 5", "iv50"},
    {"Microsoft RLE", "mrle"},
    {"DivX codec", "DIVX"},
}};

// Stored by position as well. cboResolution_Click() finds the size by the entry text, so each text
// must be unique and the combo box must show it unchanged.
const std::array<frmAVI::Resolution, 11> frmAVI::kResolutions = {{
    {"340 x 240  (4:3)", 340, 240},
    {"480 x 360  (4:3)", 480, 360},
    {"640 x 480  (4:3)", 640, 480},
    {"720 x 540  (4:3)", 720, 540},
    {"800 x 600  (4:3)", 800, 600},
    {"1024 x 768 (4:3)", 1024, 768},
    {"1280 x 960 (4:3)", 1280, 960},
    {"312 x 195  (16:9)", 312, 195},
    {"500 x 312  (16:9)", 500, 312},
    {"800 x 500  (16:9)", 800, 500},
    {"1280 x 800 (16:9)", 1280, 800},
}};

namespace {

constexpr std::int16_t kMinSeconds = 1;
constexpr std::int16_t kMaxSeconds = 20;
constexpr const char* kRoutine = "frmAVI.subWriteAVI";
const QString kAviFrameRoutine = QStringLiteral("frmAVI.subSaveTempFrame");
const QString kMovieStep = QStringLiteral("Creating an AVI movie");
// Ends a run whose first basket image gave no frame: the user was told, nothing is reported.
struct NoFirstFrame {};

// Guards against a stored index that does not fit its list: with 11 resolutions, -1 or 11 gives
// firstRun, while 10 is kept.
template <typename List>
int storedIndex(std::int16_t stored, const List& list, int firstRun) {
    return stored >= 0 && stored < int(list.size()) ? stored : firstRun;
}

}  // namespace

frmAVI::frmAVI(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setWindowTitle("Create AVI video");
    setModal(true);
    buildControls();
    Form_Load();
}

frmAVI::~frmAVI() = default;

void frmAVI::Show(QWidget* owner) {
    frmAVI form(owner);
    form.exec();
}

void frmAVI::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(4);
    const DialogBanner::Banner banner = DialogBanner::fncAddBanner(
        layout, this, "AVI Video", "Create AVI video from group of images");
    lblTitle = banner.title;
    lblCaption = banner.caption;

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    auto* note = new QLabel(
        "From the image basket, an AVI movie video can be generated quickly. The source files "
        "can be from any of the file formats supported, and the application will convert into "
        "an appropriate format for use in the resulting document.",
        this);
    note->setWordWrap(true);
    body->addWidget(note);

    auto* options = new QGroupBox("Options", this);
    auto* grid = new QGridLayout(options);
    lblTotalFrames = new QLabel(options);
    grid->addWidget(new QLabel("Total frames:", options), 0, 0);
    grid->addWidget(lblTotalFrames, 0, 1);
    txtDelay = new QLineEdit("1", options);
    txtDelay->setFixedWidth(50);
    txtDelayD = new QScrollBar(Qt::Vertical, options);
    txtDelayD->setInvertedAppearance(true);
    txtDelayD->setFixedSize(17, 21);
    auto* seconds = new QHBoxLayout;
    seconds->setSpacing(0);
    seconds->addWidget(txtDelay);
    seconds->addWidget(txtDelayD);
    seconds->addSpacing(6);
    seconds->addWidget(new QLabel("(in second)", options));
    seconds->addStretch();
    grid->addWidget(new QLabel("Frame rate:", options), 1, 0);
    grid->addLayout(seconds, 1, 1);
    cboCodecs = new QComboBox(options);
    grid->addWidget(new QLabel("Select a codec:", options), 2, 0);
    grid->addWidget(cboCodecs, 2, 1);
    cboResolution = new QComboBox(options);
    grid->addWidget(new QLabel("Resolution:", options), 3, 0);
    grid->addWidget(cboResolution, 3, 1);
    chkProcessTaskBasket = new QCheckBox("Process task basket", options);
    grid->addWidget(chkProcessTaskBasket, 4, 0, 1, 2);
    body->addWidget(options);
    layout->addLayout(body, 1);

    picPB = new QWidget(this);
    auto* progress = new QHBoxLayout(picPB);
    progress->setContentsMargins(8, 0, 8, 0);
    pb = new ui::ProgressBar(picPB);
    cmdCancel = new QPushButton("Cancel", picPB);
    progress->addWidget(pb, 1);
    progress->addWidget(cmdCancel);
    layout->addWidget(picPB);
    picPB->hide();
    DialogBanner::subAddLinePair(layout, this);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    cmdGenerate = new QPushButton("Generate", this);
    cmdGenerate->setDefault(true);
    cmdExit = new QPushButton("Exit", this);
    bottom->addStretch();
    bottom->addWidget(cmdGenerate);
    bottom->addWidget(cmdExit);
    layout->addLayout(bottom);

    secondsField_ = new NumberField(txtDelay, txtDelayD, nullptr,
                                    {kMinSeconds, kMaxSeconds, 0, [] { return "1"; }});
    connect(cboResolution, &QComboBox::currentIndexChanged, this,
            [this] { cboResolution_Click(); });
    // activated fires only when the user picks an entry, so restoring a stored codec in
    // Form_Load() shows no message.
    connect(cboCodecs, &QComboBox::activated, this, &frmAVI::cboCodecs_Click);
    connect(cmdGenerate, &QPushButton::clicked, this, [this] { cmdGenerate_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
}

void frmAVI::Form_Load() {
    const tAVI& s = gAVI;
    for (std::size_t i = 0; i < kCodecs.size(); ++i) {
        fourCCs_[i] = QLatin1String(kCodecs[i].fourCC);
        cboCodecs->addItem(kCodecs[i].entry);
    }
    cboCodecs->setCurrentIndex(storedIndex(s.iCodec, kCodecs, 0));
    for (const Resolution& resolution : kResolutions)
        cboResolution->addItem(resolution.entry);
    cboResolution->setCurrentIndex(storedIndex(s.iResolution, kResolutions, 3));
    // Called directly so that the frame size is set even when setCurrentIndex() changes nothing
    // and sends no signal.
    cboResolution_Click();
    // A stored value outside the limits is brought into range, so 0 shows as 1 and 60 as 20.
    secondsField_->setValue(std::clamp<int>(s.iFPS, kMinSeconds, kMaxSeconds));
    totalFrames_ = ToolFrames::fncBasketCount();
    lblTotalFrames->setText(QString::number(totalFrames_) + " ");
    chkProcessTaskBasket->setChecked(s.bProcessTaskBasket == 1);
}

void frmAVI::cboResolution_Click() {
    const QString text = cboResolution->currentText();
    for (const Resolution& resolution : kResolutions)
        if (text == QLatin1String(resolution.entry)) {
            frameWidth_ = resolution.width;
            frameHeight_ = resolution.height;
            return;
        }
}

void frmAVI::cboCodecs_Click(int index) {
    fncCodecWritable(index);
}

bool frmAVI::fncCodecWritable(int index) {
    // An index outside the table counts as writable, so no message is shown for a codec that is
    // not there.
    if (index < 0 || index >= int(fourCCs_.size()) ||
        graphicengine::GraphicEngine::AVICodecAvailable(fourCCs_[std::size_t(index)]))
        return true;
    vb::MsgBox(QStringLiteral("\"%1\" cannot be written on Linux: no encoder of this codec "
                              "exists here.\r\n\r\nPlease choose another codec.")
                   .arg(cboCodecs->itemText(index)),
               vb::vbInformation);
    return false;
}

void frmAVI::cmdGenerate_Click() {
    if (writing_)
        return;
    modGenericFunctions::subClampValue(txtDelay, kMinSeconds, kMaxSeconds);
    // The settings are stored before the codec check and the file dialog, so they are kept even
    // when either of these ends the click.
    gAVI.bProcessTaskBasket = chkProcessTaskBasket->isChecked() ? 1 : 0;
    gAVI.iFPS = modGenericFunctions::fncClampedValue(txtDelay->text(), kMinSeconds, kMaxSeconds);
    gAVI.iResolution = std::int16_t(cboResolution->currentIndex());
    gAVI.iCodec = std::int16_t(cboCodecs->currentIndex());
    if (!fncCodecWritable(cboCodecs->currentIndex()))
        return;

    FileDialogResult answer;
    try {
        answer = boundService(batchServices().subShowSave, "modCommonDialog.subShowSave")(
            {"Save AVI movie", "AVI Movies (*.avi)|*.avi", 5, {}});
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, "frmAVI.cmdGenerate_Click");
        return;
    }
    QString target = answer.fileName;
    if (target.isEmpty())
        return;
    // The comparison ignores case: clip.AVI stays as it is, while holiday becomes holiday.avi.
    if (target.right(3).toLower() != "avi")
        target += ".avi";
    subWriteAVI(target);
}

void frmAVI::subAppendFrame(const QString& frame, std::int32_t duration) {
    // The temporary frame goes as soon as it was appended, or failed to be.
    const ToolFrames::ScopedFrameFile remove(frame);
    graphicengine::GraphicEngine& engine =
        boundService(batchServices().gGraphicEngine, "modGraphicEngine.gGraphicEngine")();
    engine.LoadImage(frame);
    engine.AddAVIFrame(-1, duration);
}

// Writes the basket's images to target and handles failures of the run itself. The first image
// opens the movie, and a second one that cannot be appended still ends the run; later ones may
// fail on their own. line tells the error report which stage was reached, opened tells the handler
// whether AbortAVI() is due, and finished decides whether the images that could not be loaded are
// listed.
void frmAVI::subWriteAVI(const QString& target) {
    const std::int32_t n = totalFrames_;
    if (n <= 0)
        return;
    const std::int32_t s =
        modGenericFunctions::fncClampedValue(txtDelay->text(), kMinSeconds, kMaxSeconds);
    const std::int32_t duration = n * s;
    const bool tasks = chkProcessTaskBasket->isChecked();
    const QString fourCC = fourCCs_[std::size_t(std::max(0, cboCodecs->currentIndex()))];
    // From here done() only postpones closing, so every way out below has to reach the line that
    // clears this flag.
    writing_ = true;
    pb->setMin(0);
    pb->setMax(n);
    pb->setValue(0);
    picPB->show();
    graphicengine::GraphicEngine* engine = nullptr;
    std::int32_t line = 0;
    bool opened = false;
    bool finished = false;
    RunReport notLoaded;
    // Cancel counts once the first image is in the movie; the frames after it stop at once.
    std::atomic<bool> stopArmed{false};
    try {
        // Up to the second image every failure ends the run, and no movie is written.
        line = 10;
        engine = &boundService(batchServices().gGraphicEngine, "modGraphicEngine.gGraphicEngine")();
        modGlobalErrorHandling::gstrTrappingString = kMovieStep;
        // The frames are made side by side and appended in basket order.
        std::vector<ToolFrames::FrameInputs> inputs;
        for (int position = 1; position <= n; ++position)
            inputs.push_back({ToolFrames::fncBasketRow(position)->Tag(), 0});
        ToolFrames::FrameRun run(
            std::move(inputs), tasks, fncFrameShaper(frameWidth_, frameHeight_),
            [](const QString&) { return kMovieStep; }, kAviFrameRoutine, QStringLiteral(".bmp"));
        // The lambda keeps a reference, so stopArmed is declared outside the try block and
        // outlives the run.
        run.setStopTest([&stopArmed] { return stopArmed && modMain::gblnStopProcess == -1; });
        // A basket image no loader reads gives no frame; the run tells them all at its end.
        const auto frameOf = [&](int position) {
            const ui::ListItemPtr row = ToolFrames::fncBasketRow(position);
            std::optional<ToolFrames::Frame> frame = run.next({row->Tag(), 0});
            if (!frame)
                return QString();
            if (frame->notLoaded)
                modBitmapPro::subReportNotLoaded(notLoaded, row->Text(), row->Tag());
            return frame->file.fncPlaceAs(fncTempFramePath(position));
        };
        {
            const QString first = frameOf(1);
            if (first.isEmpty() && !notLoaded.isEmpty()) {
                vb::MsgBox(notLoaded.withText("The AVI movie \"" + target +
                                              "\" was not created: the first image of the basket gave no frame."),
                           vb::vbExclamation);
                throw NoFirstFrame{};
            }
            // Deletes the first frame's file at the end of this block, or when a step below
            // throws.
            const ToolFrames::ScopedFrameFile remove(first);
            line = 20;
            engine->LoadImage(first);
            line = 30;
            engine->OpenAVI(target, n, fourCC);
            // Set only after OpenAVI() has returned: if that call throws, the handler does not
            // call AbortAVI().
            opened = true;
            line = 40;
            engine->AddAVIFrame(-1, duration);
        }
        line = 50;
        // A stop left over from before is cleared first; armed the other way round, the stop test
        // could see the old -1 and end the frames at once.
        modMain::gblnStopProcess = 0;
        stopArmed = true;
        for (int position = 2; position <= n; ++position) {
            // A stop leaves the loop, not the run: with 10 images and a stop seen before the
            // fifth, the movie is closed with at most four.
            if (modMain::fncStopRequested())
                break;
            pb->setValue(position);
            const QString frame = frameOf(position);
            // An image without a frame is skipped, at position 2 as well, and the progress bar has
            // already moved on for it.
            if (frame.isEmpty())
                continue;
            if (position == 2) {
                subAppendFrame(frame, duration);
                continue;
            }
            // From the third image on, an image that fails is left out and the run goes on.
            try {
                subAppendFrame(frame, duration);
            } catch (...) {
            }
        }
        line = 60;
        // Cleared before CloseAVI(), so that a failure in closing is reported without an
        // AbortAVI() call on top.
        opened = false;
        // A movie that cannot be finished leaves nothing behind, and the user learns it.
        engine->CloseAVI();
        finished = true;
    } catch (const NoFirstFrame&) {
        picPB->hide();
    } catch (...) {
        if (opened)
            engine->AbortAVI();
        picPB->hide();
        modGlobalErrorHandling::subHandleCurrentException(line, kRoutine);
    }
    picPB->hide();
    // Has to be false before done() is called below, which would otherwise only postpone closing
    // again.
    writing_ = false;
    if (finished)
        notLoaded.show();
    if (closeAfterRun_)
        done(QDialog::Rejected);
}

QString frmAVI::fncTempFramePath(std::int32_t position) {
    // The zeros are a fixed prefix, not padding: position 3 gives temp0003.bmp and 12 gives
    // temp00012.bmp. The folder is joined as it is, so it must end with a separator.
    return modFileSystem::fncGetTempPath() + "temp000" + QString::number(position) + ".bmp";
}

ToolFrames::FrameShaper frmAVI::fncFrameShaper(std::int32_t frameWidth, std::int32_t frameHeight) {
    // The sizes are captured by value, so the shaper stays valid after this function has returned.
    return [frameWidth, frameHeight](BatchImageBox& box, const ToolFrames::FrameInputs&) {
        box.setBGColor(0);
        box.setColorFormat(0);
        if (!box.ImageLoaded())
            return;
        box.ResizeFit(frameWidth, frameHeight);
        // Centred on black: the canvas grows to the frame size around the fitted image.
        const std::int32_t left =
            std::int32_t(vb::roundHalfEven((frameWidth - box.ImageWidth()) / 2.0));
        const std::int32_t top =
            std::int32_t(vb::roundHalfEven((frameHeight - box.ImageHeight()) / 2.0));
        // Negative corners add a margin. A fitted image of 720 x 480 in a 720 x 540 frame gives
        // left 0 and top 30, so the crop runs from row -30 to row 509, which is 540 rows. As the
        // far corner is derived from left and top, rounding an odd margin does not change the
        // frame size.
        box.Crop(-left, -top, frameWidth - 1 - left, frameHeight - 1 - top);
    };
}

// Makes a single frame outside a FrameRun, with the same shaper, temporary name and error routine
// that subWriteAVI() gives its run.
QString frmAVI::subSaveTempFrame(const QString& fileName, std::int32_t position,
                                 bool processTaskBasket, std::int32_t frameWidth,
                                 std::int32_t frameHeight, bool* notLoaded) {
    return ToolFrames::fncMakeWorkFrame({fileName, 0}, fncTempFramePath(position),
                                        processTaskBasket, fncFrameShaper(frameWidth, frameHeight),
                                        kAviFrameRoutine, notLoaded);
}

void frmAVI::cmdCancel_Click() {
    modMain::gblnStopProcess = -1;
}

void frmAVI::cmdExit_Click() {
    // close() on a visible dialog leads to reject() and so to done(), where a run in progress is
    // taken care of.
    close();
}

// Exit, Esc and the window's close button all end here. While a movie is being written the wish to
// close is only noted, as the run still uses the controls; subWriteAVI() calls done() again at its
// end.
void frmAVI::done(int result) {
    if (writing_) {
        // The run in progress stops before its next image, then the dialog closes.
        modMain::gblnStopProcess = -1;
        closeAfterRun_ = true;
        return;
    }
    QDialog::done(result);
}

}  // namespace pixmoor
