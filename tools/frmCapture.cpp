/*
 * Grabs the desktop, the screen or the region editor's cropped shot and files it as a JPEG in the
 * image basket. A button click hides the dialog, then windows are sent away as the mode asks;
 * modes 0 and 2 wait on a single-shot timer before the grab, mode 1 grabs at once. Whole-screen
 * shots go straight to capturePicture, while region shots are parked in Picture1 and handed to
 * fCaptureRectangle. capturePicture loads the shot into the preview ibMain, and subAddItemToBasket
 * saves from there, so the preview must be filled before the row is added.
 */
#include "tools/frmCapture.h"

#include "batch/BatchServices.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "batch/output/modSaveBatch.h"
#include "core/dialogs/DialogBanner.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/shell/ShellWindows.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/ResumeNext.h"
#include "tools/DefaultForm.h"
#include "tools/ToolErrors.h"
#include "tools/ToolFormParts.h"
#include "tools/ToolImageBox.h"
#include "tools/fCaptureRectangle.h"
#include "tools/modCapture.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

namespace pixmoor {
namespace {

// Both timers use this wait. It returns control to the event loop, so that windows being minimized
// or hidden have time to leave the screen before it is grabbed.
constexpr int kCaptureDelayMs = 500;
constexpr std::uint32_t kCaptureWhite = 0xFFFFFF;
constexpr std::int32_t kCaptureThumbnailMode = 2;  // fitted into the box
constexpr std::int32_t kCaptureJpeg = 2;           // TxGraphicsFormat gfJPEG
// Capture names carry a number from 0 to kCaptureNumbers - 1; this many random ones are tried
// before the numbers are tried in order.
constexpr int kCaptureNumbers = 9999;
constexpr int kCaptureNameAttempts = 100;

// The override is a function-local static, built on first use and shared by all callers. It stays
// empty until setNumberSource installs something.
frmCapture::NumberSource& captureNumbers() {
    static frmCapture::NumberSource source;
    return source;
}

// bounded() excludes its argument, so the built-in generator gives 0 to 9998. A number from an
// installed source is used as it comes, with no range check.
int fncCaptureNumber() {
    const frmCapture::NumberSource& source = captureNumbers();
    return source ? source() : int(QRandomGenerator::global()->bounded(kCaptureNumbers));
}

}  // namespace

frmCapture::frmCapture() : ToolDialog(nullptr, QStringLiteral("Capture")) {
    buildForm();
}

frmCapture::~frmCapture() = default;

frmCapture& frmCapture::Default() {
    return DefaultForm<frmCapture>::instance();
}

bool frmCapture::Loaded() {
    return DefaultForm<frmCapture>::loaded();
}

void frmCapture::Unload() {
    DefaultForm<frmCapture>::unload();
}

void frmCapture::subShow(QWidget* owner) {
    frmCapture& form = Default();
    // setParent hides a widget, so it is called just when the owner differs. Passing the current
    // flags keeps the form a separate dialog; the one-argument form would clear them and embed it
    // in the owner. A null owner leaves the present parent in place.
    if (owner && form.parentWidget() != owner)
        form.setParent(owner, form.windowFlags());
    // Hiding the dialog ends exec, so a timer started by a click fires after this call has
    // returned. The form therefore has to outlive exec and cannot be a local object here.
    form.exec();
}

void frmCapture::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
    toolparts::subAddHeader(
        layout, this, QStringLiteral("Screen Capture"),
        QStringLiteral("Capture any region of the screen"),
        QStringLiteral(
            " With this capture utility, you can capture full screen or your own defined area of "
            "your computer desktop (such as dialog box, buttons etc.) and insert directly into "
            "the image basket. For user-defined region, you have the option of adjusting the "
            "selected region."));
    layout->addWidget(new QLabel("Choose a screen to capture", this));
    auto* frame = new QGroupBox(this);
    auto* options = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    const char* captions[] = {"Desktop", "Foreground", "Background"};
    // The button id is the capture mode: idClicked passes it to optCapture_Click, and the switches
    // in subCapture and CmdCustom_Click branch on it. Reordering the captions would change what
    // each one does.
    for (int i = 0; i < 3; ++i) {
        optCapture[std::size_t(i)] = new QRadioButton(captions[i], frame);
        group->addButton(optCapture[std::size_t(i)], i);
        options->addWidget(optCapture[std::size_t(i)]);
    }
    layout->addWidget(frame);
    DialogBanner::subAddLinePair(layout, this);

    auto* buttons = new QHBoxLayout;
    CmdCustom = new QPushButton("Select Region", this);
    cmdCapture = new QPushButton("Whole Screen", this);
    CmdExit = new QPushButton("Exit", this);
    cmdCapture->setDefault(true);
    buttons->addWidget(CmdCustom);
    buttons->addStretch();
    buttons->addWidget(cmdCapture);
    buttons->addWidget(CmdExit);
    layout->addLayout(buttons);

    timerCapture = new QTimer(this);
    Timer2 = new QTimer(this);
    for (QTimer* timer : {timerCapture, Timer2}) {
        timer->setInterval(kCaptureDelayMs);
        timer->setSingleShot(true);
    }
    // Never shown and not part of the layout: it just carries the shot from capturePic to
    // subShowRegionEditor.
    Picture1 = new ui::PictureBox(this);
    Picture1->setAutoSize(true);
    Picture1->hide();

    // idClicked reports user clicks, not setChecked, which is why Form_Load sets intCaptureMode
    // itself.
    connect(group, &QButtonGroup::idClicked, this, &frmCapture::optCapture_Click);
    connect(cmdCapture, &QPushButton::clicked, this, &frmCapture::cmdCapture_Click);
    connect(CmdCustom, &QPushButton::clicked, this, &frmCapture::CmdCustom_Click);
    connect(CmdExit, &QPushButton::clicked, this, &frmCapture::cmdExit_Click);
    connect(timerCapture, &QTimer::timeout, this, &frmCapture::timerCapture_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmCapture::Timer2_Timer);
}

void frmCapture::Form_Load() {
    // The value indexes the three option buttons, so a stored setting outside 0 to 2 falls back to
    // 0; a 5, for example, selects Desktop.
    intCaptureMode = gCapture.ScreenType >= 0 && gCapture.ScreenType <= 2 ? gCapture.ScreenType : 0;
    optCapture[std::size_t(intCaptureMode)]->setChecked(true);
}

// The choice lives in the form alone; gCapture.ScreenType is not updated.
void frmCapture::optCapture_Click(int index) {
    intCaptureMode = std::int16_t(index);
}

// The old shot is cleared first, so a failed grab, or a mode other than 0 and 1, leaves no
// picture. subShowRegionEditor relies on that to tell failure from success.
void frmCapture::capturePic(std::int16_t mode) {
    vb::ResumeNext([&] { Picture1->setPicture(nullptr); });
    if (mode == 0)
        vb::ResumeNext([&] { Picture1->setPicture(modCapture::fncGrabDesktop()); });
    else if (mode == 1)
        vb::ResumeNext([&] {
            Picture1->setPicture(modCapture::fncGrabArea(0, 0, 0, modCapture::fncScreenWidth(),
                                                         modCapture::fncScreenHeight()));
        });
}

// Mode 1 has its picture filed before this returns. Modes 0 and 2 merely start the timer, and the
// grab follows in timerCapture_Timer.
void frmCapture::subCapture(std::int16_t mode) {
    QWidget* mainWindow = frmMainBaskets().frmMain;
    switch (mode) {
        case 0:
            // In place of the shell's Windows+M.
            vb::ResumeNext([] { shell::subMinimizeAllWindows(); });
            timerCapture->start();
            break;
        case 1:
            capturePicture(1);
            break;
        case 2:
            // Background sends away the main window alone, leaving other programs in the shot.
            // Each call has its own ResumeNext, so a failed hide skips neither the minimizing nor
            // the timer.
            vb::ResumeNext([&] { shell::subHideWindow(mainWindow); });
            vb::ResumeNext([&] { shell::subSetWindowState(mainWindow, shell::vbMinimized); });
            timerCapture->start();
            break;
        default:
            break;
    }
    vb::ResumeNext([&] { shell::subShowWindow(mainWindow); });
}

void frmCapture::cmdCapture_Click() {
    vb::ResumeNext([&] { hide(); });
    subCapture(intCaptureMode);
}

void frmCapture::CmdCustom_Click() {
    QWidget* mainWindow = frmMainBaskets().frmMain;
    vb::ResumeNext([&] { hide(); });
    // Lets the hide take effect now, because mode 1 below grabs at once without a timer.
    vb::DoEvents();
    switch (intCaptureMode) {
        case 0:
            vb::ResumeNext([] { shell::subMinimizeAllWindows(); });
            Timer2->start();
            break;
        case 1:
            capturePic(1);
            subShowRegionEditor();
            break;
        case 2:
            vb::ResumeNext([&] { shell::subHideWindow(mainWindow); });
            Timer2->start();
            break;
        default:
            break;
    }
}

void frmCapture::cmdExit_Click() {
    hide();
}

// The 0 is a source, not the capture mode: Desktop and Background both end in a desktop grab and
// differ just in which windows were sent away before it.
void frmCapture::timerCapture_Timer() {
    capturePicture(0);
    timerCapture->stop();
}

void frmCapture::Timer2_Timer() {
    capturePic(0);
    Timer2->stop();
    subShowRegionEditor();
}

void frmCapture::subShowRegionEditor() {
    if (const gdi::PicturePtr shot = Picture1->Picture()) {
        vb::ResumeNext([&] { fCaptureRectangle::ShowPicture(shot); });
    } else {
        // The grab gave nothing to mark (and said so): the main window comes back as when the
        // region editor is cancelled.
        QWidget* mainWindow = frmMainBaskets().frmMain;
        vb::ResumeNext([&] { shell::subSetWindowState(mainWindow, shell::vbMaximized); });
        vb::ResumeNext([&] { shell::subShowWindow(mainWindow); });
    }
    // Reached on both paths, even when the editor fails to open, since ResumeNext swallows that
    // error. Keep it last: the form should not be used after it.
    Unload();
}

void frmCapture::capturePicture(std::int16_t source) {
    MainWindowBaskets& main = frmMainBaskets();
    gdi::PicturePtr shot;
    // A grab that throws, or a source outside 0 to 2, leaves shot null; the saving steps are then
    // skipped and just the window is restored.
    vb::ResumeNext([&] {
        if (source == 0)
            shot = modCapture::fncGrabDesktop();
        else if (source == 1)
            shot = modCapture::fncGrabArea(0, 0, 0, modCapture::fncScreenWidth(),
                                           modCapture::fncScreenHeight());
        else if (source == 2)
            shot = fCaptureRectangle::Default().ImageBox1->Picture();
    });
    // A grab that gave no picture has said so; the preview keeps its image and nothing is
    // saved or added (the old preview would otherwise be filed as a capture).
    if (shot) {
        vb::ResumeNext([&] { main.pTemp->setPicture(shot); });
        vb::ResumeNext([&] { main.ibMain->setBMPHandle(shot->handle()); });
        // The box keeps its own copy; the shot is released here.
        vb::ResumeNext([&] { main.pTemp->setPicture(nullptr); });
        shot.reset();
        // The quality has to be set before WriteBinary encodes the preview as JPEG.
        vb::ResumeNext([&] { main.ibMain->setJPEGQuality(100); });
        vb::ResumeNext([&] { main.gvarOriginalImage = main.ibMain->WriteBinary(kCaptureJpeg); });
        vb::ResumeNext([] { subAddItemToBasket(); });
    }
    // Runs with or without a shot, so a main window minimized for the capture comes back even
    // after a failed grab.
    vb::ResumeNext([&] { shell::subSetWindowState(main.frmMain, shell::vbMaximized); });
    vb::ResumeNext([&] {
        if (main.subResize)
            main.subResize();
    });
}

// After the swap the parameter holds the former source, so passing the returned value back in
// restores it.
frmCapture::NumberSource frmCapture::setNumberSource(NumberSource source) {
    std::swap(source, captureNumbers());
    return source;
}

// With folder C:\Shots, name Scan and number 42 the result is C:\Shots\Scan_42.jpg; the number is
// not padded. The backslash is added to a local copy, so the setting stays as it was.
QString frmCapture::fncCaptureFileName(const ui::ListView* basket) {
    QString folder = gCapture.folderPath;
    modFileSystem::fncAddBackslash(folder);
    const QString name = modSaveBatch::fncFileNameComponent(gCapture.GenericName);
    // The basket is checked as well as the disk, because a row may name a file that no longer
    // exists. Without a basket the disk alone decides. The path is overwritten on each try and is
    // valid just when this returns true.
    const auto free = [&](int number, QString& path) {
        path = QStringLiteral("%1%2_%3.jpg").arg(folder, name).arg(number);
        return !modFileSystem::fncFileExists(path) && !(basket && basket->listItems().find(path));
    };
    QString path;
    // Draws may repeat, so their count is limited. With half the names taken, 100 misses in a row
    // are practically impossible; with one name left, the ordered search below still finds it.
    for (int attempt = 0; attempt < kCaptureNameAttempts; ++attempt)
        if (free(fncCaptureNumber(), path))
            return path;
    // A crowded folder: the first free number.
    for (int number = 0; number < kCaptureNumbers; ++number)
        if (free(number, path))
            return path;
    throw vb::Err(vb::vbErrPathFileAccess,
                  QStringLiteral("Every capture file name of this folder is taken"));
}

// The step numbers continue from the caller's 10, so after an exception `line` names the last step
// begun.
bool frmCapture::fncAddPreviewRow(const QString& path, std::int32_t& line) {
    MainWindowBaskets& main = frmMainBaskets();
    line = 20;
    std::int32_t width = 0;
    std::int32_t height = 0;
    const gdi::PicturePtr thumbnail = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        path, kCaptureThumbnailMode, modMain::glngFolderThumbWidth, modMain::glngFolderThumbHeight,
        kCaptureWhite, width, height);
    if (!thumbnail)
        return false;

    line = 30;
    // The resolution text is read from ibMain, not from the width and height filled by the loader,
    // so the preview must already hold this file's image.
    modSaveOpenImageList::subAddBasketRow(
        *main.lvPages, *main.ilPages, path, modFileSystem::fncGetBaseName(path),
        modSaveOpenImageList::fncResolutionText(main.ibMain->ImageWidth(),
                                                main.ibMain->ImageHeight()),
        path, thumbnail);
    modSaveOpenImageList::subShowBasketCount();

    line = 40;
    main.PicTiff->setTag(path);
    main.ibMain->setTag(path);

    line = 50;
    // Both lists are emptied so that no entries of the previous image remain; just the IPTC list
    // is filled again here.
    main.lvExif->listItems().Clear();
    main.lvIPTC->listItems().Clear();
    modMetadata::ReadFileIPTCInfo(*main.ibMain, *main.lvIPTC, path);
    return true;
}

// Errors are caught and reported here, so they do not vanish in the ResumeNext around this call in
// capturePicture. `line` is declared outside the try block so that the handler can read it.
void frmCapture::subAddItemToBasket() {
    MainWindowBaskets& main = frmMainBaskets();
    std::int32_t line = 0;
    try {
        line = 10;
        const QString path = fncCaptureFileName(main.lvPages);
        main.ibMain->SaveToFile(path);

        fncAddPreviewRow(path, line);
    } catch (...) {
        ToolErrors::subReportWriteError(line, "frmCapture.subAddItemToBasket");
    }
}

}  // namespace pixmoor
