// frmGIFgdi: Generate, the frames and their joining, and the temporary frame files.
#include "tools/frmGIFgdi.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/loading/cGDIP.h"
#include "batch/loading/cMultiPage.h"
#include "batch/loading/modBitmapPro.h"
#include "core/errors/RunReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modGenericFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "tools/ToolFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace pixmoor {

namespace {

// Upper limit for the delay, used both to correct the typed text and to bound the stored number,
// so 25000 becomes 10000 in each.
constexpr std::int16_t kMaxDelay = 10000;
constexpr std::int16_t kMaxLoopCount = 10000;
const QString kGifFrameRoutine = QStringLiteral("frmGIFgdi.fncGetTempGIFPath");

QString fncGifFrameStep(const QString& source) {
    return "Creating a GIF frame of " + source;
}

// A number of a frame row; rows hold the numbers this dialog wrote.
std::int32_t rowNumber(const QString& text) {
    // Text that CLng rejects counts as 0, so an unreadable cell costs a row its delay or colour
    // but doesn't end the run.
    try {
        return vb::CLng(text.trimmed());
    } catch (const vb::Err&) {
        return 0;
    }
}

}  // namespace

void frmGIFgdi::cmdGenerate_Click() {
    // Cancel and closing are handled while a run goes on, so Generate could be clicked again too;
    // this keeps a second run from starting inside the first.
    if (generating_)
        return;
    if (lv->listItems().Count() < 2) {
        vb::MsgBox("You need at least 2 images to create an animated GIF!", vb::vbInformation);
        return;
    }
    FileDialogResult answer;
    try {
        answer = boundService(batchServices().subShowSave, "modCommonDialog.subShowSave")(
            {"Save Animated GIF As...", "GIF (*.gif) | *.gif", 5, {}});
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, "frmGIFgdi.cmdGenerate_Click");
        return;
    }
    QString target = answer.fileName;
    if (target.isEmpty())
        return;
    // The test ignores case: "trip.GIF" stays as it is, while "trip.v2" becomes "trip.v2.gif".
    if (target.right(4).toLower() != ".gif")
        target += ".gif";
    // Must come before the run, which takes its options from gAnimatedGIF and not from the check
    // boxes.
    subStoreSettings();
    subGenerateGIF(target);
}

void frmGIFgdi::subStoreSettings() {
    // The fields may still hold what was typed (Generate is the default button): they take
    // their ranges first, as leaving them does.
    modGenericFunctions::subClampValue(txtDelay, 0, kMaxDelay);
    modGenericFunctions::subClampValue(txtLoopCount, 0, kMaxLoopCount);
    tAnimatedGIF& s = gAnimatedGIF;
    s.iGlobalFrameDelay =
        modGenericFunctions::fncClampedValue(txtDelay->text().trimmed(), 0, kMaxDelay);
    s.bFrameDelayTechnique = optDelayTechnique[0]->isChecked() ? 0 : 1;
    s.bTransparencyTechnique = optTransparency[0]->isChecked() ? 0 : 1;
    s.bAllowTransparency = chkAllowTransparency->isChecked() ? 1 : 0;
    s.bUseLZW = chkLZW->isChecked() ? 1 : 0;
    s.bProcessTaskBasket = chkProcessTaskBasket->isChecked() ? 1 : 0;
    s.iColorDepth = fncColorDepthIndex();
    s.iLoopCount =
        modGenericFunctions::fncClampedValue(txtLoopCount->text().trimmed(), 0, kMaxLoopCount);
    // The colour is read from the button's background, not from the text in txtTransparentColor.
    s.lngTransparentColor = cmdTransparentColor->BackColor();
    s.bZoom = optZoom[0]->isChecked() ? 0 : 1;
}

void frmGIFgdi::subGenerateGIF(const QString& target) {
    const int rows = lv->listItems().Count();
    if (rows == 0)
        return;
    QStringList frames;
    // Both lists get one entry per row at once, so frame i and delay i stay paired. A row the loop
    // doesn't reach keeps an empty name and delay 0.
    std::vector<std::int32_t> delays(std::size_t(rows), 0);
    for (int i = 0; i < rows; ++i)
        frames << QString();

    generating_ = true;
    pb->setMin(0);
    // The bar shows the 0-based row index, so 5 rows run from 0 to 4.
    pb->setMax(rows - 1);
    pb->setValue(0);
    pb->show();
    cmdCancel->show();
    // Clears a stop request left by an earlier Cancel, which would otherwise end this run at its
    // first row.
    modMain::gblnStopProcess = 0;
    // Generate stored these settings; only the colour depth may change while the run goes on.
    const tAnimatedGIF s = gAnimatedGIF;
    // The frames are made side by side; each is taken, named and reported at its row's turn,
    // made again when the row's colour or the colour depth changed meanwhile.
    std::vector<ToolFrames::FrameInputs> inputs;
    // List positions start at 1 while the frame, delay and file indexes start at 0, hence i here
    // and i + 1 in the loop below.
    for (int i = 1; i <= rows; ++i)
        inputs.push_back(fncFrameInputs(i));
    ToolFrames::FrameRun run(std::move(inputs), s.bProcessTaskBasket == 1,
                             fncFrameShaper(s.bAllowTransparency == 1, s.bUseLZW == 1),
                             fncGifFrameStep, kGifFrameRoutine, QStringLiteral(".gif"));
    run.setStopTest([] { return modMain::gblnStopProcess == -1; });
    bool stopped = false;
    RunReport notLoaded;
    for (int i = 0; i < rows; ++i) {
        // A stop ends the loop but not the method: the joiner is still called with the frames
        // taken so far and empty names for the rest.
        if (modMain::fncStopRequested()) {
            stopped = true;
            break;
        }
        pb->setValue(i);
        std::optional<ToolFrames::Frame> frame = run.next(fncFrameInputs(i + 1));
        if (!frame)
            break;
        // The frame moves to the name that belongs to its row. An empty result stays in the list
        // as a missing frame and isn't noted for deletion.
        frames[i] = frame->file.fncPlaceAs(fncTempFramePath(i));
        // A second run in the same dialog uses the same paths again, so each path is noted once.
        if (!frames[i].isEmpty() && !tempFrames_.contains(frames[i]))
            tempFrames_ << frames[i];
        const ui::ListItemPtr row = lv->listItems().Item(i + 1);
        if (frame->notLoaded)
            modBitmapPro::subReportNotLoaded(notLoaded, row->Text(), row->Tag());
        // Read at the row's turn, so a delay edited during the run counts if its row hasn't been
        // reached yet.
        delays[std::size_t(i)] = rowNumber(row->SubItems(1));
    }
    pb->hide();
    cmdCancel->hide();

    // Taken from the field after the last frame, not from the copied settings, and clamped again
    // because the text may have changed since Generate stored it.
    const std::int32_t loopCount =
        modGenericFunctions::fncClampedValue(txtLoopCount->text().trimmed(), 0, kMaxLoopCount);
    cGDIP* gdip = cGDIP::session();
    cMultiPage joiner;
    const bool written = gdip && joiner.SaveMultipageGif(frames, delays, target, *gdip, loopCount);
    // Has to be cleared before the call of done below, which would otherwise only ask for another
    // stop and leave the dialog open.
    generating_ = false;
    if (!written) {
        // Nothing was written; an existing file of that name is as it was.
        const QString reason =
            !frames.front().isEmpty() ? QStringLiteral("the file could not be written.")
            : stopped                 ? QStringLiteral("it was stopped before its first frame.")
                      : QStringLiteral("the first image of the basket gave no frame.");
        vb::MsgBox(notLoaded.withText("The animated GIF \"" + target + "\" was not created:\r\n" + reason),
                   vb::vbExclamation);
    } else {
        notLoaded.show();
    }
    if (closeAfterRun_)
        done(QDialog::Rejected);
}

ToolFrames::FrameInputs frmGIFgdi::fncFrameInputs(int position) const {
    const ui::ListItemPtr row = lv->listItems().Item(position);
    // The colour depth is the record's: choosing another depth stores it at once.
    return {row->Tag(), rowNumber(row->SubItems(2)), gAnimatedGIF.iColorDepth};
}

QString frmGIFgdi::fncTempFramePath(int rowIndex) {
    // The zeros are a fixed prefix, not padding: row 0 gives atempgif0000.gif and row 12 gives
    // atempgif00012.gif.
    return modFileSystem::fncGetTempPath() + "atempgif000" + QString::number(rowIndex) + ".gif";
}

ToolFrames::FrameShaper frmGIFgdi::fncFrameShaper(bool allowTransparency, bool useLZW) {
    // Captures its two flags by value, so the function stays valid after this call returns, and
    // works on nothing but the box and row it is given, not on the dialog's controls.
    return [=](BatchImageBox& box, const ToolFrames::FrameInputs& row) {
        // List entries count from 0 and colour formats from 1, so entry 0 sets format 1.
        box.setColorFormat(row.depth + 1);
        if (!box.ImageLoaded())
            return;
        box.setTransparent(allowTransparency);
        if (allowTransparency)
            box.setBGColor(row.colour);
        box.setUseLZW(useLZW);
    };
}

QString frmGIFgdi::fncGetTempGIFPath(const QString& source, int rowIndex, std::int16_t colorDepth,
                                     bool allowTransparency, std::int32_t transparentColor,
                                     bool useLZW, bool processTaskBasket, bool* notLoaded) {
    modGlobalErrorHandling::gstrTrappingString = fncGifFrameStep(source);
    // Makes a single frame outside a run, with the same shaper, file name and step text as
    // subGenerateGIF, so both ways apply the same options.
    const QString frame = ToolFrames::fncMakeWorkFrame(
        {source, transparentColor, colorDepth}, fncTempFramePath(rowIndex), processTaskBasket,
        fncFrameShaper(allowTransparency, useLZW), kGifFrameRoutine, notLoaded);
    if (!frame.isEmpty() && !tempFrames_.contains(frame))
        tempFrames_ << frame;
    return frame;
}

void frmGIFgdi::cmdCancel_Click() {
    // Sets the value that the run's stop test compares with; the loop in subGenerateGIF sees it
    // before it takes another row.
    modMain::gblnStopProcess = -1;
}

void frmGIFgdi::done(int result) {
    if (generating_) {
        // The run in progress stops at its next frame, then the dialog closes.
        modMain::gblnStopProcess = -1;
        closeAfterRun_ = true;
        return;
    }
    // Runs before the base class closes the dialog, and is reached only when no run is still using
    // the files.
    subDeleteTempFrames();
    QDialog::done(result);
}

void frmGIFgdi::subDeleteTempFrames() {
    // A path outside the temporary folder is left on disk, but the whole list is emptied either
    // way.
    for (const QString& frame : tempFrames_)
        if (app::TempFolder::contains(frame))
            QFile::remove(frame);
    tempFrames_.clear();
}

}  // namespace pixmoor
