// The main window: creation of its controls, the load and set-up, the window's settings, and
// the shut-down.
#include "mainwindow/frmMain.h"

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/loading/modGraphicEngine.h"
#include "batch/tasks/frmFrameDummy.h"
#include "controls/splitter/Splitter.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modButtonPicture.h"
#include "core/helpers/modExtendedListViewTreeView.h"
#include "core/helpers/modFileSystem.h"
#include "core/helpers/modListViewFunctions.h"
#include "core/settings/SettingsRecords.h"
#include "core/settings/modFSO.h"
#include "core/settings/modINI.h"
#include "generators/frmASCIIWeb.h"
#include "mainwindow/FormBuilder.h"
#include "mainwindow/FormOpeners.h"
#include "mainwindow/MetadataPaneBinding.h"
#include "mainwindow/BatchSession.h"
#include "mainwindow/frmDummy.h"
#include "tasks/TaskEditor.h"
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "tools/modCImageX.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QLockFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>

#include <new>

// The icons of the window live in a resource of the main window's library.
static void initMainWindowResources() {
    // Registers the icons explicitly, because a resource in a statically linked library can
    // otherwise be left out by the linker. The macro declares an external function, so it has to
    // be used outside any namespace; hence this global helper.
    Q_INIT_RESOURCE(icons);
}

namespace pixmoor {
namespace {

namespace eh = modGlobalErrorHandling;
using formbuilder::named;

// The window that instance() returns. It is not owned: the constructor sets it and the destructor
// clears it.
frmMain* gMainWindow = nullptr;

// The single-instance lock, held from the load to the unload.
std::unique_ptr<QLockFile> gInstanceLock;

constexpr const char* kCrLf = "\r\n";

// A thrown marker: the stored layout counts as damaged (all four dividers at 10).
struct DamagedLayout {};

// A picture of the window's icon set, drawn on white: picture buttons combine their picture
// with the button face so that white lets the face show through.
gdi::PicturePtr fncIconPicture(const QString& name) {
    // Returns a null pointer when the icon set has no such file; otherwise the result is an opaque
    // copy, since RGB32 stores no alpha. Transparent pixels of the icon therefore become white.
    const QImage icon(QStringLiteral(":/mainwindow/%1.png").arg(name));
    if (icon.isNull())
        return nullptr;
    QImage flat(icon.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, icon);
    // Painting is finished before the image is read for the conversion.
    painter.end();
    return gdi::Picture::fromImage(flat);
}

}  // namespace

// Builds and connects the controls, but reads no settings; that is left to Form_Load. The creation
// steps come first and the connect steps last, because a connection needs both of its objects to
// exist.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    // Must precede the window icon below and subCreatePictures, which lists the resource folder:
    // unregistered resources would simply look empty.
    initMainWindowResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(app::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/mainwindow/save_image.png")));
    // From here on instance() answers, although the controls are still to be created.
    gMainWindow = this;
    Form_Initialize();
    subCreatePictures();
    subCreateHiddenControls();
    subCreatePanes();
    subCreateBrowsePane();
    subCreatePreviewPane();
    subCreateTaskPane();
    subCreateTaskPanels();
    subCreateMetadataPane();
    subCreateFolderPane();
    subCreateBasketPane();
    subCreateStatusBar();
    subCreateMenuBar();
    subConnectDispatch();
    subConnectFolderPane();
    subConnectFolderList();
    subConnectPreviewPane();
    subConnectBasketPane();
    resize(640, 480);
}

frmMain::~frmMain() {
    // A different window may have registered itself since; its pointer is then left alone.
    if (gMainWindow == this)
        gMainWindow = nullptr;
    if (ibMain)
        ibMain->box().Unadvise(ibMainEventsCookie);
    // The shared controls go with the window: nothing may reach them afterwards.
    MainWindowBaskets& w = frmMainBaskets();
    // The bindings are cleared only while they still refer to this window's list. Assigning an
    // empty struct drops the control pointers and also the callbacks that captured this window.
    if (w.lvPages == lvPages)
        w = MainWindowBaskets{};
    formOpeners() = FormOpeners{};
    frmASCIIWeb::fncGeneric_LoadFiles = nullptr;
    // The click handlers of both forms capture this window, so the forms are destroyed here, while
    // its members still exist.
    Dummy.reset();
    FrameDummy.reset();
}

frmMain* frmMain::instance() {
    return gMainWindow;
}

// Initialisation: the controls need no library set-up on this platform; the file-system
// object is made here, before any control exists.
void frmMain::Form_Initialize() {
    modFSO::subSetupFS();
}

// Tells whether another process holds the lock file, and takes the lock if none does. A second
// call within the same process finds the lock already held and returns false at once.
bool frmMain::fncPrevInstance() {
    if (gInstanceLock)
        return false;
    // Some systems report no runtime folder; the temporary folder then holds the lock. Instances
    // find each other only if they arrive at the same folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto candidate = std::make_unique<QLockFile>(folder + "/TarvikPixmoor.lock");
    // A running instance keeps its lock however long it runs; a lock whose process is gone
    // counts as stale and is taken over.
    candidate->setStaleLockTime(0);
    // Zero means no waiting. Only a lock held by someone else counts as a running instance; with
    // another error, such as a folder that can't be written, the result is false and the program
    // goes on without a lock.
    if (!candidate->tryLock(0))
        return candidate->error() == QLockFile::LockFailedError;
    // Moved to the global so that the lock outlives this call; destroying the QLockFile would
    // release it.
    gInstanceLock = std::move(candidate);
    return false;
}

// Returns false when another instance runs or memory is short. Other errors are reported and the
// load still counts as done, so the window opens with whatever was set up before the failure.
bool frmMain::Form_Load() {
    // The number of the step in progress. It is declared outside the try block so that the
    // handlers can report where the load stopped.
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Loading all controls and settings");
        line = 20;
        eh::subInitErrorHandling();
        line = 30;
        if (fncPrevInstance()) {
            vb::MsgBox(QStringLiteral("There is already an instance of ") +
                           QString::fromLatin1(app::kTitle) + QStringLiteral(" running!") +
                           kCrLf + QStringLiteral("Multiple instance is unsupported."),
                       vb::vbCritical, eh::gstrMessageTitle);
            // loaded_ is still false here, so closing this window skips Form_Unload and the
            // settings are not written.
            return false;
        }
        // Step 40, the random seed: the program draws its random numbers from
        // QRandomGenerator::global(), which the system seeds.
        // Page files of runs that ended abnormally: their private folders go now.
        line = 43;
        app::TempFolder::removeStaleFolders();
        line = 45;
        // The bindings take raw pointers from controls that the constructor has made, and they are
        // in place before the set-up steps run.
        subBindSharedControls();
        line = 50;
        gdip = std::make_unique<cGDIP>();
        line = 60;
        subSetup();
        line = 70;
        subLoadMenuForms();
        line = 80;
        blnSuppressPreview = true;
        line = 90;
        modListViewFunctions::fncListViewFullRowSelect(lvInfo, -1, 0);
    } catch (const std::bad_alloc&) {
        vb::MsgBox(QStringLiteral("The system is low on memory!") + kCrLf +
                       QStringLiteral("Please free up some memory and try running again."),
                   vb::vbCritical, QString::fromLatin1(app::kTitle));
        subEnd();
        return false;
    } catch (const vb::Err& e) {
        // Error 7 is the Visual Basic number for "Out of memory", so it gets the same message and
        // the same ending as std::bad_alloc.
        if (e.number() == 7) {
            vb::MsgBox(QStringLiteral("The system is low on memory!") + kCrLf +
                           QStringLiteral("Please free up some memory and try running again."),
                       vb::vbCritical, QString::fromLatin1(app::kTitle));
            subEnd();
            return false;
        }
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.Form_Load"));
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.Form_Load"));
    }
    // Arms closeEvent: from now on closing the window runs the full unload.
    loaded_ = true;
    return true;
}

// The set-up: every step in order; the first failing step is reported and ends it.
void frmMain::subSetup() {
    // Kept outside the try block because the handler needs the step that failed. A failure in step
    // 6, for example, is reported as 60, and steps 7 to 17 are not run.
    int step = 0;
    try {
        for (step = 1; step <= 17; ++step) {
            // The hook, if set, is called before the step with its number. An exception it throws
            // is treated as a failure of that step.
            if (setupStepHook)
                setupStepHook(step);
            subSetupStep(step);
        }
    } catch (const std::bad_alloc&) {
        // Lack of memory is passed up to Form_Load, which shows its own message and ends the
        // program's work; the general handler below would merely report it and let the load
        // continue.
        throw;
    } catch (...) {
        eh::subHandleCurrentException(step * 10, QStringLiteral("FrmMain.subSetup"));
    }
}

// The numbers fix the order of the set-up. Step 2 fills the settings records that step 7 reads, so
// the two can't be swapped. A new step also needs a higher limit in the loop of subSetup, since
// unknown numbers do nothing here.
void frmMain::subSetupStep(int step) {
    switch (step) {
    case 1: eh::gstrTrappingString = QStringLiteral("Setting up Main Application"); break;
    case 2: subLoadSettings(); break;
    case 3: modMetadata::gbMetadataKind = 0; break;
    case 4: blnPanelFresh = true; break;
    case 5: modMain::gblnStopProcess = 0; break;
    case 6: subSetupSelectionPen(); break;
    case 7:
        // The live thumbnail sizes are globals apart from the records. subReadBackLayout copies
        // them back at shut-down, so a change made during the run is kept.
        modMain::glngFolderThumbWidth = gFolder.ThumbnailWidth;
        modMain::glngFolderThumbHeight = gFolder.ThumbnailHeight;
        modMain::glngQueueThumbWidth = gQueue.ThumbnailWidth;
        modMain::glngQueueThumbHeight = gQueue.ThumbnailHeight;
        break;
    case 8: modMetadata::subInitMetadataTables(); break;
    case 9: modCImageX::subInitRawExifTables(); break;
    case 10: subSetupTaskPane(); break;
    case 11: subSetHelpFile(); break;
    case 12:
        ibMain->box().Set_PrintTitle(QString::fromLatin1(app::kTitle));
        break;
    case 13: subSetStatusPictures(); break;
    case 14: subJoinSplitters(); break;
    case 15: subSetButtonPictures(); break;
    case 16: subFillFixedLists(); break;
    case 17: sbMain->Panels(QStringLiteral("queue")).setText(QStringLiteral("No files in basket")); break;
    default: break;
    }
}

void frmMain::subSetupSelectionPen() {
    intSelectionState = 0;
    imagebox::ImageBox& box = ibMain->box();
    box.Set_PenMode(imagebox::TxPenMode(15));
    box.Set_PenStyle(imagebox::TxPenStyle(1));
    box.Set_UseSelection(true);
    box.Set_Transparent(true);
}

void frmMain::subSetHelpFile() {
    helpFile_ = fncAppPath() + QStringLiteral("Help.chm");
}

QString frmMain::fncAppPath() const {
    QString path = QCoreApplication::applicationDirPath();
    // Qt normally returns the folder without a final slash, but a root folder already ends in one.
    // "/opt/app" becomes "/opt/app/", while "/" stays as it is, so callers can append a file name
    // directly.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

void frmMain::subSetStatusPictures() {
    const std::pair<const char*, const char*> panels[] = {
        {"filename", "iDetailIcon"}, {"queue", "imgQueue"}, {"folder", "imgFolder"}, {"zoom", "imgZoom"}};
    // The keys must match those given to sbMain in subCreateStatusBar. A missing picture makes
    // picture() throw, which ends the set-up at step 13.
    for (const auto& [key, name] : panels)
        sbMain->Panels(QString::fromLatin1(key)).setPicture(picture(QString::fromLatin1(name))->Picture());
}

void frmMain::subJoinSplitters() {
    // Nests four splitters into one tree: splMain holds splRight and splLeft, and splRight in turn
    // holds the browse pane and splView. Mind the names: splRight goes into the left-or-top place
    // of splMain, and splLeft into the right-or-bottom one.
    splMain->setLeftOrTopControl(splRight);
    splMain->setRightOrBottomControl(splLeft);
    splRight->setLeftOrTopControl(picBrowse);
    splRight->setRightOrBottomControl(splView);
    splView->setLeftOrTopControl(picView);
    splView->setRightOrBottomControl(PicMetadata);
    splLeft->setLeftOrTopControl(picFolder);
    splLeft->setRightOrBottomControl(PicQueue);
}

void frmMain::subSetButtonPictures() {
    for (const auto& [button, pictureBox] : fncPictureButtons())
        modButtonPicture::subSetButtonPicture(button, pictureBox);
}

void frmMain::subRemoveButtonPictures() {
    for (ui::CommandButton* button : fncButtonsToRestore())
        modButtonPicture::subRemoveButtonPicture(button);
}

// Pairs buttons with the hidden pictures they show. A button added here belongs in
// fncButtonsToRestore as well, or its picture is not removed at shut-down.
std::vector<std::pair<ui::CommandButton*, ui::PictureBox*>> frmMain::fncPictureButtons() const {
    std::vector<std::pair<ui::CommandButton*, ui::PictureBox*>> pairs;
    const auto add = [&](ui::CommandButton* button, const QString& name) {
        // The lookup throws for an unknown name, so one missing icon stops the whole list and no
        // button gets its picture.
        pairs.emplace_back(button, picture(name));
    };
    const char* const folderPictures[] = {"picDetailFolder", "picThumbnailFolder",
                                          "picBrowseSettings", "picBrowseAbout"};
    for (int i = 0; i < 4; ++i)
        add(cmdFolderView[std::size_t(i)], QString::fromLatin1(folderPictures[i]));
    add(cmdAddToQueue, QStringLiteral("picAddToQueue"));
    add(cmdPreviewView, QStringLiteral("picPreviewView"));
    add(cmdPreviewPrevious, QStringLiteral("picPreviewPrevious"));
    add(cmdPreviewNext, QStringLiteral("picPreviewNext"));
    add(cmdPreviewType, QStringLiteral("picPreviewType"));
    add(cmdPreviewSave, QStringLiteral("picPreviewSave"));
    add(cmdReset, QStringLiteral("IconReset"));
    add(cmdOriginalImage, QStringLiteral("IconOriginalImage"));
    // Both edit bars share one set of pictures by index. The loop is bounded by cmdEditBar, so
    // cmdEditPreview must have at least as many buttons.
    for (std::size_t i = 0; i < cmdEditBar.size(); ++i) {
        add(cmdEditBar[i], formbuilder::indexed("IconEditbar", int(i)));
        add(cmdEditPreview[i], formbuilder::indexed("IconEditbar", int(i)));
    }
    for (std::size_t j = 0; j < cmdBasket.size(); ++j)
        add(cmdBasket[j], formbuilder::indexed("picBasket", int(j)));
    for (std::size_t k = 0; k < cmdJPEGTransform.size(); ++k)
        add(cmdJPEGTransform[k], formbuilder::indexed("picJPEGTransform", int(k)));
    // Listed in button order, which differs from the picture numbers: button 2 takes IconEditbar3
    // and button 3 takes IconEditbar0. The table has six names, so cmdEXIFBar must not grow beyond
    // six without a new entry.
    const char* const exifPictures[] = {"picMetadataEdit", "picMetadataAdd", "IconEditbar3",
                                        "IconEditbar0",    "IconEditbar1",   "IconEditbar2"};
    for (std::size_t i = 0; i < cmdEXIFBar.size(); ++i)
        add(cmdEXIFBar[i], QString::fromLatin1(exifPictures[i]));
    // The same scheme with five names and another order: here button 1 takes IconEditbar1 and
    // button 4 takes IconEditbar0.
    const char* const iptcPictures[] = {"picMetadataEdit", "IconEditbar1", "IconEditbar2",
                                        "IconEditbar3", "IconEditbar0"};
    for (std::size_t i = 0; i < cmdIPTCBar.size(); ++i)
        add(cmdIPTCBar[i], QString::fromLatin1(iptcPictures[i]));
    for (std::size_t i = 0; i < cmdPages.size(); ++i)
        add(cmdPages[i], formbuilder::indexed("IconEditbar", int(i)));
    add(CmdPreviewEdit, QStringLiteral("picPreviewEdit"));
    add(cmdPreviewPrint, QStringLiteral("picPreviewPrint"));
    add(cmdTools, QStringLiteral("pcmdTools"));
    add(cmdFilters, QStringLiteral("pcmdFilters"));
    add(cmdAdjust, QStringLiteral("pcmdAdjust"));
    return pairs;
}

// Collects the buttons of fncPictureButtons without looking up pictures, so that restoring them at
// shut-down can't fail on a missing icon.
std::vector<ui::CommandButton*> frmMain::fncButtonsToRestore() const {
    std::vector<ui::CommandButton*> buttons(cmdFolderView.begin(), cmdFolderView.end());
    for (ui::CommandButton* b : {cmdAddToQueue, cmdPreviewView, cmdPreviewPrevious, cmdPreviewNext,
                                 cmdPreviewType, cmdPreviewSave, cmdReset, cmdOriginalImage})
        buttons.push_back(b);
    for (std::size_t i = 0; i < cmdEditBar.size(); ++i) {
        buttons.push_back(cmdEditBar[i]);
        buttons.push_back(cmdEditPreview[i]);
    }
    buttons.insert(buttons.end(), cmdEXIFBar.begin(), cmdEXIFBar.end());
    buttons.insert(buttons.end(), cmdIPTCBar.begin(), cmdIPTCBar.end());
    buttons.insert(buttons.end(), cmdPages.begin(), cmdPages.end());
    buttons.insert(buttons.end(), cmdJPEGTransform.begin(), cmdJPEGTransform.end());
    buttons.push_back(CmdPreviewEdit);
    buttons.push_back(cmdPreviewPrint);
    buttons.insert(buttons.end(), cmdBasket.begin(), cmdBasket.end());
    for (ui::CommandButton* b : {cmdTools, cmdFilters, cmdAdjust})
        buttons.push_back(b);
    return buttons;
}

// Load step 7: the hidden menu forms, frame pieces first, then the popup menus.
void frmMain::subLoadMenuForms() {
    FrameDummy = std::make_unique<frmFrameDummy>(std::make_unique<ImageBoxAdapter>());
    FrameDummy->setObjectName(QStringLiteral("frmFrameDummy"));
    MetadataPaneBinding::subBindMetadataPane(*this);
    // The frame form doesn't know the main window; its clicks come back through this callback,
    // which captures the window and so must not outlive it.
    FrameDummy->cmdEditBar_Click = [this](std::int16_t index) { cmdEditBar_Click(index); };
    Dummy = std::make_unique<frmDummy>();
    subBindMenuForms();
    // Handlers are stored by array name and receive the index of the clicked item, so one handler
    // serves a whole menu array.
    Dummy->setClickHandler(QStringLiteral("mnuOptimize"),
                           [this](std::int16_t index) { subOptimizePreview(index); });
    Dummy->setClickHandler(QStringLiteral("mnuContextBasket"),
                           [this](std::int16_t index) { subContextBasket(index); });
    // The index is ignored: whichever item of this array is clicked, the files are added to the
    // basket as by the button.
    Dummy->setClickHandler(QStringLiteral("mnuContextFolder"),
                           [this](std::int16_t) { cmdAddToQueue_Click(); });
    subBindTaskMenus();
}

// Settings ---------------------------------------------------------------------------------

void frmMain::subLoadSettings() {
    // Ends as 1 when the first attempt succeeded and as 2 when the settings had to be read again.
    settingsPasses = 0;
    for (int pass = 1;; ++pass) {
        settingsPasses = pass;
        // Reads the records afresh in both passes, so the second attempt doesn't work on values
        // that the first one has changed.
        modINI::subLoadAllSettings();
        try {
            // The first pass is strict about a damaged layout. The second accepts it, so four
            // dividers at 10 cost one extra read and are then applied as they are.
            subApplyStoredLayout(pass == 1);
            break;
        } catch (...) {
            // A second failure goes up to subSetup, which reports it as step 2; subUpdateForm is
            // then skipped.
            if (pass >= 2)
                throw;
        }
    }
    subUpdateForm();
}

// Steps 2 to 10 of the settings' load. A damaged layout throws while `retryDamaged` is set.
void frmMain::subApplyStoredLayout(bool retryDamaged) {
    // An empty path or a folder that no longer exists is passed over, and the browse pane keeps
    // its present folder.
    if (!gBrowse.browsePath.isEmpty() && modFileSystem::fncPathExists(gBrowse.browsePath, true))
        subSetBrowsePath(gBrowse.browsePath);
    const tDivider& d = gDivider;
    // All four must be 10. A single divider at 10 is a possible position and passes.
    const bool damaged = d.mainContainer == 10 && d.rightContainer == 10 &&
                         d.leftContainer == 10 && d.viewContainer == 10;
    // Thrown before any splitter is moved, so the retry starts with the dividers untouched.
    if (damaged && retryDamaged)
        throw DamagedLayout{};
    splMain->setSplitterPosition(d.mainContainer);
    splRight->setSplitterPosition(d.rightContainer);
    splLeft->setSplitterPosition(d.leftContainer);
    splView->setSplitterPosition(d.viewContainer);
    // Only the two items of each menu exist; another stored value gets the default.
    if (gPreview.viewType > 1)
        gPreview.viewType = 1;
    if (gPreview.fit < 0 || gPreview.fit > 1)
        gPreview.fit = 0;
    const int type = gPreview.viewType;
    for (int i = 0; i < 2; ++i)
        mnuPreviewType[std::size_t(i)]->setChecked(i == type);
    cmdPreviewType->setText(QStringLiteral("    ") + mnuPreviewType[std::size_t(type)]->text());
    blnOptimizedView = type != 0;
    const int fit = gPreview.fit;
    for (int i = 0; i < 2; ++i)
        mnuPreviewFit[std::size_t(i)]->setChecked(i == fit);
    cmdPreviewView->setText(QStringLiteral("  ") + mnuPreviewFit[std::size_t(fit)]->text());
    const std::int16_t folderWidths[] = {gFolder.columnWidth1, gFolder.columnWidth2,
                                         gFolder.columnWidth3, gFolder.columnWidth4,
                                         gFolder.columnWidth5, gFolder.columnWidth6,
                                         gFolder.columnWidth7, gFolder.columnWidth8};
    // Columns count from 1 and the array from 0, hence i + 1. The settings hold pixels but the
    // header wants twips: at 15 twips per pixel, a stored 100 becomes 1500.
    for (int i = 0; i < 8; ++i)
        lvFolder->columnHeaders().Item(i + 1)->setWidth(ui::pixelsToTwips(folderWidths[i]));
    const std::int16_t queueWidths[] = {gQueue.columnWidth1, gQueue.columnWidth2,
                                        gQueue.columnWidth3, gQueue.columnWidth4,
                                        gQueue.columnWidth5};
    for (int i = 0; i < 5; ++i)
        lvPages->columnHeaders().Item(i + 1)->setWidth(ui::pixelsToTwips(queueWidths[i]));
    // The path lives in this global during the run and returns to the record in subReadBackLayout.
    modMain::gstrSavedPath = gQueue.savedPath;
    lvExif->columnHeaders().Item(1)->setWidth(ui::pixelsToTwips(gMetadata.EXIFcolumnWidth1));
    lvExif->columnHeaders().Item(2)->setWidth(ui::pixelsToTwips(gMetadata.EXIFcolumnWidth2));
    lvIPTC->columnHeaders().Item(1)->setWidth(ui::pixelsToTwips(gMetadata.IPTCcolumnWidth1));
    lvIPTC->columnHeaders().Item(2)->setWidth(ui::pixelsToTwips(gMetadata.IPTCcolumnWidth2));
}

// Brings the controls in line with the settings records. Errors are reported here and not passed
// on, so they neither trigger a second settings pass nor stop the set-up.
void frmMain::subUpdateForm() {
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Updating settings to controls");
        line = 20;
        modMain::glngFolderThumbWidth = gFolder.ThumbnailWidth;
        modMain::glngFolderThumbHeight = gFolder.ThumbnailHeight;
        modMain::glngQueueThumbWidth = gQueue.ThumbnailWidth;
        modMain::glngQueueThumbHeight = gQueue.ThumbnailHeight;
        line = 30;
        namespace lv = modExtendedListViewTreeView;
        // Visual Basic truth values: a setting of exactly 1 becomes -1, and anything else becomes
        // 0, which turns the grid off.
        lv::subListViewGridLines(lvFolder, gFolder.ShowGrid == 1 ? -1 : 0);
        lv::subListViewGridLines(lvPages, gQueue.ShowGrid == 1 ? -1 : 0);
        lv::subListViewGridLines(lvExif, gMetadata.ShowGrid == 1 ? -1 : 0);
        lv::subListViewGridLines(lvIPTC, gMetadata.ShowGrid == 1 ? -1 : 0);
        line = 40;
        const bool tips = gGeneral.allowTip == 1;
        // Has to run before the loop below, which copies the tip texts into the controls.
        if (tips)
            modMain::subSetTips();
        const std::pair<QWidget*, const QString*> tipped[] = {
            {ftvBrowse, &modMain::gstrTipBrowse}, {lvFolder, &modMain::gstrTipFolder},
            {lvExif, &modMain::gstrTipEXIF},      {lvIPTC, &modMain::gstrTipIPTC},
            {lvPages, &modMain::gstrTipQueue},    {PicViewImage, &modMain::gstrTipPreview}};
        // With tips switched off, an empty string is set, which also removes a tip shown so far.
        for (const auto& [control, tip] : tipped)
            control->setToolTip(tips ? *tip : QString());
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.subUpdateForm"));
    }
}

// Shut-down step 2: the live layout back into the settings records.
void frmMain::subReadBackLayout() {
    // The reverse of the pixelsToTwips conversion at load: a column 1500 twips wide at 15 twips
    // per pixel is stored as 100 again.
    const auto pixels = [](const ui::ListView* list, int column) {
        return vb::CInt(list->columnHeaders().Item(column)->Width() / ui::twipsPerPixel());
    };
    gDivider.mainContainer = std::int16_t(splMain->SplitterPosition());
    gDivider.rightContainer = std::int16_t(splRight->SplitterPosition());
    gDivider.leftContainer = std::int16_t(splLeft->SplitterPosition());
    gDivider.viewContainer = std::int16_t(splView->SplitterPosition());
    // Two items stand for the values 0 and 1, so testing the first is enough: if it is not
    // checked, the value is 1.
    gPreview.fit = mnuPreviewFit[0]->isChecked() ? 0 : 1;
    gPreview.viewType = mnuPreviewType[0]->isChecked() ? 0 : 1;
    gBrowse.browsePath = fncBrowsePath();
    // Pointers to the fields in column order, so that the loop can write them. The order must
    // match the array in subApplyStoredLayout, or widths would move to other columns at the next
    // start.
    std::int16_t* const folderWidths[] = {&gFolder.columnWidth1, &gFolder.columnWidth2,
                                          &gFolder.columnWidth3, &gFolder.columnWidth4,
                                          &gFolder.columnWidth5, &gFolder.columnWidth6,
                                          &gFolder.columnWidth7, &gFolder.columnWidth8};
    for (int i = 0; i < 8; ++i)
        *folderWidths[i] = pixels(lvFolder, i + 1);
    gFolder.ThumbnailWidth = vb::CInt(double(modMain::glngFolderThumbWidth));
    gFolder.ThumbnailHeight = vb::CInt(double(modMain::glngFolderThumbHeight));
    std::int16_t* const queueWidths[] = {&gQueue.columnWidth1, &gQueue.columnWidth2,
                                         &gQueue.columnWidth3, &gQueue.columnWidth4,
                                         &gQueue.columnWidth5};
    for (int i = 0; i < 5; ++i)
        *queueWidths[i] = pixels(lvPages, i + 1);
    gQueue.ThumbnailHeight = vb::CInt(double(modMain::glngQueueThumbHeight));
    gQueue.ThumbnailWidth = vb::CInt(double(modMain::glngQueueThumbWidth));
    gQueue.savedPath = modMain::gstrSavedPath;
    gMetadata.EXIFcolumnWidth1 = pixels(lvExif, 1);
    gMetadata.EXIFcolumnWidth2 = pixels(lvExif, 2);
    gMetadata.IPTCcolumnWidth1 = pixels(lvIPTC, 1);
    gMetadata.IPTCcolumnWidth2 = pixels(lvIPTC, 2);
}

// Shut-down ---------------------------------------------------------------------------------

void frmMain::subEnd() {
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Saving Settings before termination");
        line = 20;
        // Reads the live controls and must come before the save, which would otherwise write the
        // values from the start of the run.
        subReadBackLayout();
        line = 30;
        modINI::subSaveAllSettings();
        line = 40;
        eh::gstrTrappingString = QStringLiteral("Trying to stop Graphic Engine");
        modGraphicEngine::subReleaseGraphicEngine();
        line = 50;
        gdip.reset();
        line = 60;
        modFSO::gobjFSO.reset();
        line = 70;
        frmMainBaskets().gvarConfirmedImage.clear();
        frmMainBaskets().gvarOriginalImage.clear();
        line = 80;
        eh::gstrTrappingString = QStringLiteral("UnSubclass all controls");
        subRemoveButtonPictures();
    } catch (...) {
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.subEnd"));
    }
    // Set after a failure too: the shut-down has been attempted either way.
    ended_ = true;
}

void frmMain::Form_Unload() {
    // Comes first because it still reads the controls and needs the settings code; the forms go
    // after it.
    subEnd();
    // The other forms, last loaded first; every error is ignored from here on.
    try {
        Dummy.reset();
        FrameDummy.reset();
        // Works on a copy of the window list, so closing a window doesn't disturb the loop. Hidden
        // windows are skipped, and so is this one, which is already closing.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (*it != this && (*it)->isVisible() && (*it)->isWindow())
                (*it)->close();
    } catch (...) {
    }
    // The page files of the program: they all live in its private temporary folder.
    try {
        app::TempFolder::removeAll();
    } catch (...) {
    }
    // Released last, so a new instance can't start while this one is still saving its settings or
    // deleting its page files.
    gInstanceLock.reset();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing is never refused or delayed.
    if (loaded_) {
        // Cleared before the unload, so a further close event, even one arriving during it,
        // doesn't run the shut-down twice.
        loaded_ = false;
        Form_Unload();
    }
    event->accept();
}

// Controls that belong to no pane -----------------------------------------------------------

ui::PictureBox* frmMain::picture(const QString& name) const {
    // Uses find because the [] operator would add a null entry for an unknown name. The caller
    // gets an exception that carries the name instead of a null pointer.
    const auto it = pictures.find(name);
    if (it == pictures.end())
        throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("Object variable not set: ") + name);
    return it->second;
}

// The hidden pictures of the buttons, the status bar and the task pane, from the icon set.
void frmMain::subCreatePictures() {
    QDir resources(QStringLiteral(":/mainwindow"));
    auto* holder = named<QWidget>(this, "picturesHolder");
    holder->hide();
    for (const QString& file : resources.entryList({QStringLiteral("*.png")})) {
        // Drops the four characters of ".png": "imgQueue.png" is stored as "imgQueue", the name
        // that picture() looks up. Adding an icon to the resource folder is thus enough to make it
        // available by name.
        const QString name = file.chopped(4);
        auto* box = new ui::PictureBox(holder);
        box->setObjectName(name);
        box->setAutoSize(true);
        box->setPicture(fncIconPicture(name));
        box->hide();
        pictures[name] = box;
    }
}

void frmMain::subCreateHiddenControls() {
    // The parent of the working lists and pictures below. Since it is hidden, its children stay
    // off the screen, and Qt deletes them together with the window.
    auto* hidden = named<QWidget>(this, "hiddenControls");
    hidden->hide();
    ibTemp = std::make_unique<ImageBoxAdapter>();
    PicTiff = named<ui::PictureBox>(hidden, "PicTiff");
    PicTiff->setAutoSize(true);
    pTemp = named<ui::PictureBox>(hidden, "pTemp");
    pTemp->setAutoSize(true);
    pDest = named<ui::PictureBox>(hidden, "pDest");
    LTemp = formbuilder::reportList(hidden, "LTemp", {QStringLiteral("Path"), QStringLiteral("Description")});
    lstUniqueFiles = named<QListWidget>(hidden, "lstUniqueFiles");
    // Gives 18 columns: the function's ID, followed by the parameters p1 to p17.
    QStringList taskColumns{QStringLiteral("functionID")};
    for (int k = 1; k <= 17; ++k)
        taskColumns << QStringLiteral("p%1").arg(k);
    lvEditBatch = formbuilder::reportList(hidden, "lvEditBatch", taskColumns);
    fileMain = named<QListWidget>(hidden, "fileMain");
    ilEdit = new ui::ImageList(this);
    ilEdit->setObjectName(QStringLiteral("ilEdit"));
    ilEdit->setImageWidth(16);
    ilEdit->setImageHeight(16);
    // A key serves as both the name in the image list and the file name in the resources, so the
    // two must be renamed together.
    for (const char* key : {"generic", "save_image", "save_greeting", "save_screensaver",
                            "save_HTMLArt", "save_metadata", "print", "adjustment", "filters",
                            "enhancement", "save_advanced", "save_append", "wallpaper_center",
                            "wallpaper_stretch", "wallpaper_tile", "lt"})
        ilEdit->listImages().Add(0, QString::fromLatin1(key),
                                 QImage(QStringLiteral(":/mainwindow/%1.png").arg(QLatin1String(key))));
}

void frmMain::subCreateStatusBar() {
    sbMain = new ui::StatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    sbMain->setFixedHeight(20);
    setStatusBar(sbMain);
    // The first argument is the key by which Panels() finds the panel later; subSetStatusPictures
    // and the last set-up step rely on these spellings.
    sbMain->Add(QStringLiteral("filename"), QStringLiteral("No file selected"), 180, false)
        .setToolTipText(QStringLiteral("Filename of the previewed image"));
    sbMain->Add(QStringLiteral("resolution"), {}, 200, false)
        .setToolTipText(QStringLiteral("Width, Height, Depth, Type of the previewed image"));
    sbMain->Add(QStringLiteral("zoom"), {}, 70, false);
    sbMain->Add(QStringLiteral("queue"), {}, 150, false);
    sbMain->Add(QStringLiteral("folder"), {}, 200, true)
        .setToolTipText(QStringLiteral("Path of the current working folder"));
}

// The shared controls reach the batch pipeline and the basket commands through their bindings.
void frmMain::subBindSharedControls() {
    MainWindowBaskets& w = frmMainBaskets();
    w.lvPages = lvPages;
    w.ilPages = ilPages;
    w.lvTemp = LTemp;
    // Borrowed pointers: the window keeps ownership of both image boxes, so the bindings must be
    // cleared before the boxes are destroyed.
    w.ibMain = ibMain.get();
    w.ibTemp = ibTemp.get();
    w.PicTiff = PicTiff;
    w.pbQueue = pbQueue;
    // The callbacks capture this window, which is why the destructor replaces the whole struct and
    // not just the control pointers.
    w.setQueueStatus = [this](const QString& text) {
        sbMain->Panels(QStringLiteral("queue")).setText(text);
    };
    w.lvEdit = lvEdit;
    w.lvEditPreview = lvEditPreview;
    w.lvEditBatch = lvEditBatch;
    w.subResize = [this] { subResize(); };
    w.pTemp = pTemp;
    w.pDest = pDest;
    w.frmMain = this;
    w.lvExif = lvExif;
    w.lvIPTC = lvIPTC;
    BatchSession::subBindServices();
    subBindBasketAdding();
    installFormOpeners(formOpeners(), *this);
    // A global callback that also captures this window; the destructor sets it back to null.
    frmASCIIWeb::fncGeneric_LoadFiles = [this](const QString& path, std::uint8_t& processFlag) {
        return fncGeneric_LoadFiles(path, processFlag);
    };
}

}  // namespace pixmoor
