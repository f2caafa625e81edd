// The main window's start-up, settings, shut-down and layout, offscreen.
#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/tasks/frmFrameDummy.h"
#include "controls/splitter/Splitter.h"
#include "core/errors/modMain.h"
#include "core/settings/SettingsRecords.h"
#include "mainwindow/frmDummy.h"
#include "metadata/MainWindowMetadata.h"
#include "metadata/modMetadata.h"
#include "tools/modCImageX.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ModalDriver.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QTabBar>

namespace pixmoor::test {
namespace {

// Every control of the window's shared-control list, found by its name.
const char* const kControlNames[] = {
    "picBrowse", "picView", "PicMetadata", "picFolder", "PicQueue", "splMain", "splRight",
    "splView", "splLeft", "sbMain", "tbsBrowse", "ftvBrowse", "lvEdit", "picEditBar",
    "cmdEditBar0", "cmdEditBar3", "cmdPreviewPrevious", "cmdPreviewNext", "cmdPreviewSave",
    "cmdPreviewPrint", "cmdPreviewView", "cmdPreviewType", "CmdPreviewEdit", "PicViewImage",
    "ibMain", "hsbView", "vsbView", "cmdJPEGTransform0", "cmdJPEGTransform6", "lvInfo", "picInfo",
    "cmdAdjust", "cmdFilters", "cmdTools", "eb", "lvEditPreview", "tbsMetadata", "lvExif",
    "lvIPTC", "cmdEXIFBar5", "cmdIPTCBar4", "cmdFolderView0", "cmdFolderView3", "lvFolder",
    "cmdBasket0", "cmdBasket12", "cmdPages0", "cmdPages3", "cmdAddToQueue", "lvPages",
    "PicTiff", "pTemp", "pDest", "fileMain", "LTemp", "lstUniqueFiles", "lvEditBatch",
    "pbQueue", "pbAddToBasket", "ilPages", "ilEdit", "ilFolder", "illvFolder", "timerShowFiles",
    "iDetailIcon", "imgQueue", "imgFolder", "imgZoom", "picDialog", "picContrast", "picRedEye",
    "lbl25", "lbl26", "lbl27", "lbl28", "lbl29", "mnuPreview", "mnuViewParent", "mnuPreviewFit0",
    "mnuPreviewType1", "mnuMetadata", "mnuAdjustment", "mnuFilters", "mnuEnhancement",
    "mnuImageBasket", "mnuTaskBasket", "mnTools", "mnuAboutParent"};

// Returns the texts in index order, so one comparison with a fixed list checks entries, order and
// count together.
QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Column widths are kept in twips. Dividing can leave a fraction, hence the rounding: at 15 twips
// to a pixel, 1500 twips are 100 pixels. Columns count from 1.
int columnPixels(const ui::ListView* list, int column) {
    return qRound(list->columnHeaders().Item(column)->Width() / ui::twipsPerPixel());
}

// Adds nothing to the base fixture and keeps no window: each test holds its own and closes it
// itself, which lets a test start the program more than once.
class StartupTest : public MainWindowTest {};

// Goes through the state after a start without stored settings: controls, status bar, fixed lists,
// layout, metadata tables, splitters and menu forms. The window is not shown until the end, so
// everything before that must come from loading alone.
TEST_F(StartupTest, FirstStartShowsEveryControlAndTheFirstRunLayout) {
    auto w = start();
    for (const char* name : kControlNames)
        EXPECT_NE(w->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;

    // Status bar panels by key, in screen order, with their start texts and pictures.
    const char* const keys[] = {"filename", "resolution", "zoom", "queue", "folder"};
    ASSERT_EQ(w->sbMain->Count(), 5);
    // Panels count from 1 while the key table counts from 0, hence i + 1. Panels can also be
    // fetched by key, as below.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->sbMain->Panels(i + 1).Key(), QLatin1String(keys[i]));
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("filename")).Text(), QStringLiteral("No file selected"));
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("No files in basket"));
    // The resolution panel is left out here; the other four must have a picture.
    for (const char* key : {"filename", "queue", "folder", "zoom"})
        EXPECT_TRUE(w->sbMain->Panels(QString::fromLatin1(key)).Picture()) << key;

    // The fixed lists of the task panels.
    EXPECT_EQ(comboItems(w->cboMergeStyle), QStringList({"Single", "Centre", "Tile", "Wrap"}));
    EXPECT_EQ(comboItems(w->ComboFilter),
              QStringList({"Bilinear", "Hermite", "Bell", "B-Spline", "Lanczos", "Mitchell"}));
    EXPECT_EQ(w->cboPosition->count(), 10);
    EXPECT_EQ(w->cboPosition->itemText(9), QStringLiteral("Mouse-Click Position"));
    // One entry for each size from 8 to 100, which makes 100 - 8 + 1 = 93, with 100 at index 92.
    EXPECT_EQ(w->comboFontSize->count(), 93);
    EXPECT_EQ(w->comboFontSize->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(w->comboFontSize->itemText(92), QStringLiteral("100"));

    // First-run layout.
    EXPECT_EQ(w->splMain->SplitterPosition(), 70);
    EXPECT_EQ(w->splRight->SplitterPosition(), 30);
    EXPECT_EQ(w->splLeft->SplitterPosition(), 50);
    EXPECT_EQ(w->splView->SplitterPosition(), 50);
    // The picture buttons pad the captions that the settings gave them.
    EXPECT_TRUE(w->cmdPreviewType->text().endsWith(QStringLiteral("     Optimized")));
    // The leading blanks are part of the check: three here, five before "Optimized". Tests that
    // care about the caption alone trim the text first.
    EXPECT_TRUE(w->cmdPreviewView->text().endsWith(QStringLiteral("   Best Fit")));
    EXPECT_TRUE(w->mnuPreviewType[1]->isChecked());
    EXPECT_TRUE(w->mnuPreviewFit[0]->isChecked());
    EXPECT_TRUE(w->blnOptimizedView);
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(columnPixels(w->lvFolder, c), 100) << c;
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(columnPixels(w->lvPages, c), 100) << c;
    EXPECT_EQ(columnPixels(w->lvExif, 1), 100);
    EXPECT_EQ(columnPixels(w->lvExif, 2), 200);
    EXPECT_EQ(columnPixels(w->lvIPTC, 2), 200);
    EXPECT_EQ(modMain::glngFolderThumbWidth, 55);
    EXPECT_EQ(modMain::glngQueueThumbHeight, 40);
    EXPECT_FALSE(w->lvFolder->GridLines());
    EXPECT_FALSE(w->lvExif->GridLines());
    EXPECT_EQ(w->lvFolder->toolTip(),
              QStringLiteral("List all supported image formats from the selected folder."));
    EXPECT_EQ(w->PicViewImage->toolTip(), QStringLiteral("Container for the preview file."));
    EXPECT_TRUE(w->blnSuppressPreview);
    EXPECT_TRUE(w->blnPanelFresh);
    EXPECT_TRUE(w->lvInfo->FullRowSelect());
    // The metadata name tables and the RAW EXIF tag tables were built.
    EXPECT_FALSE(modMetadata::gstrSoftwareName.isEmpty());
    EXPECT_EQ(modMetadata::ExifDateAttributes[0], QStringLiteral("DateTime"));
    EXPECT_EQ(modCImageX::RawExifTags.Main.size(), 59u);
    // The batch writes RAW items with their EXIF through the side tools' copy.
    EXPECT_TRUE(batchServices().subCopyRawExifToImageBox);

    // The splitters hold the five panes.
    EXPECT_EQ(w->splMain->LeftOrTopControl(), w->splRight);
    EXPECT_EQ(w->splView->RightOrBottomControl(), w->PicMetadata);
    EXPECT_EQ(w->splLeft->LeftOrTopControl(), w->picFolder);
    // The picture buttons carry their picture.
    EXPECT_TRUE(w->cmdBasket[12]->property("PctOBJ").isValid());

    // The hidden menu forms are loaded and not shown; the window opens maximised.
    ASSERT_TRUE(w->Dummy && w->FrameDummy);
    w->showMaximized();
    // The change of window state may arrive as an event, so pending events are handled before
    // isMaximized() is asked.
    QApplication::processEvents();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_FALSE(w->Dummy->isVisible());
    EXPECT_FALSE(w->FrameDummy->isVisible());
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
    close(w);
}

// Checks the menu trees as data: how many items each array has, where its indexes begin and end,
// and some captions and states. Callers address items by array name and index, so a shifted index
// would run another command.
TEST_F(StartupTest, MenuFormsHoldTheirWholeTrees) {
    auto w = start();
    const frmDummy& d = *w->Dummy;
    // The count and the bounds together reveal gaps. mnuAdjust runs from 0 to 20, which is 21
    // places, but has 20 items, so one index is unused; the check on index 6 below shows which.
    // The two JPEG arrays start at 1, not 0.
    const struct {
        const char* array;
        int count;
        int first;
        int last;
    } arrays[] = {{"mnuTools", 10, 0, 9},          {"mnuSavePreviewAs", 23, 0, 22},
                  {"mnuSaveAs", 24, 0, 23},        {"mnuDeskWallpaper", 3, 0, 2},
                  {"mnuContextBasket", 3, 0, 2},   {"mnuJPEGTransformation", 7, 1, 7},
                  {"mnuContextJPEGTransform", 7, 1, 7}, {"mnuAdjust", 20, 0, 20},
                  {"mnuBlur", 8, 0, 7},            {"mnuTones", 4, 0, 3},
                  {"mnuWaves", 4, 0, 3},           {"mnuBorders", 3, 0, 2},
                  {"mnuMetallic", 3, 0, 2},        {"mnuDistortions", 29, 0, 28},
                  {"mnuEnhancement", 5, 0, 4},     {"mnuOptimize", 11, 0, 10}};
    for (const auto& a : arrays) {
        const QList<int> indexes = d.indexes(QString::fromLatin1(a.array));
        EXPECT_EQ(indexes.size(), a.count) << a.array;
        // front() and back() must not be called on an empty list, so an unknown array name ends
        // the test here.
        ASSERT_FALSE(indexes.isEmpty()) << a.array;
        // The first and last entries stand for the lowest and highest index, which relies on
        // indexes() returning them in ascending order.
        EXPECT_EQ(indexes.front(), a.first) << a.array;
        EXPECT_EQ(indexes.back(), a.last) << a.array;
    }
    EXPECT_EQ(d.item(QStringLiteral("mnuAdjust"), 6), nullptr);
    EXPECT_EQ(d.item(QStringLiteral("mnuAdjust"), 4)->text(), QStringLiteral("Rotation"));
    // This item exists, unlike index 6 above, but is hidden and disabled, so it keeps its place in
    // the numbering without being offered to the user.
    EXPECT_FALSE(d.item(QStringLiteral("mnuSaveAs"), 16)->isVisible());
    EXPECT_FALSE(d.item(QStringLiteral("mnuSaveAs"), 16)->isEnabled());
    EXPECT_TRUE(d.item(QStringLiteral("mnuSaveAs"), 14)->isSeparator());
    EXPECT_EQ(d.item(QStringLiteral("mnuSaveAs"), 5)->text(), QStringLiteral("Genertae Web Album"));
    EXPECT_FALSE(d.menu(QStringLiteral("mnuMetallicParent"))->menuAction()->isVisible());
    EXPECT_EQ(d.mnuContextJPEGTransformParent->title(), QStringLiteral("Loseless JPEG Tranformation"));
    EXPECT_EQ(d.item(QStringLiteral("mnuContextFolder"))->text(), QStringLiteral("Add to basket"));
    EXPECT_EQ(w->FrameDummy->mnuMetadata->title(), QStringLiteral("Metatada"));
    EXPECT_FALSE(d.item(QStringLiteral("mnuSaveAs"), 0)->icon().isNull());
    EXPECT_FALSE(d.mnuAdjustParent->icon().isNull());

    // A click reaches the handler of its array with its index.
    QList<int> clicked;
    // One handler serves the whole array and learns from its argument which item was clicked.
    w->Dummy->setClickHandler(QStringLiteral("mnuBlur"), [&](std::int16_t i) { clicked << i; });
    // trigger() does the work of a click without the menu being open, which matters because the
    // form that owns it is not shown.
    w->Dummy->item(QStringLiteral("mnuBlur"), 3)->trigger();
    // Exactly one entry: the handler must run once for the click, with the index 3.
    EXPECT_EQ(clicked, QList<int>{3});
    close(w);
}

// A lock left by a copy that no longer runs does not block the start.
TEST_F(StartupTest, AStaleInstanceLockIsTakenOver) {
    // The lock holds a process id, the program's name and the host, one per line. The host is this
    // machine, so the id can be checked here, and 2147480000 is far above the highest id Linux
    // gives out, 4194304. No running process can own it.
    writeAll(dir_.file("runtime/TarvikPixmoor.lock"),
             "2147480000\nTarvikPixmoor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    auto w = start();
    EXPECT_TRUE(messages_.isEmpty());
    close(w);
    // The lock file is gone after closing, so the stale one was really taken over and then
    // released, not just ignored.
    EXPECT_FALSE(QFile::exists(dir_.file("runtime/TarvikPixmoor.lock")));
}

// A step that fails ends the set-up with one report; the later steps stay undone and the
// window still loads its menu forms and shows.
TEST_F(StartupTest, AFailingSetupStepIsReportedOnceAndEndsTheSetup) {
    // The hook is called with the number of a set-up step, and throwing from it stands in for a
    // failure of that step. Steps run in ascending order, so with a failure at 10 the effects of
    // step 7 are there and those of 14, 16 and 17 are not.
    auto w = start([](int step) {
        if (step == 10)
            throw vb::Err(5, QStringLiteral("Invalid procedure call"));
    });
    // The whole list is compared, so a second report, for instance from a later step that ran
    // anyway, would fail the test.
    EXPECT_EQ(reports_, QStringList{QStringLiteral("FrmMain.subSetup")});
    EXPECT_EQ(modMain::glngFolderThumbWidth, 55);                              // step 7 ran
    EXPECT_EQ(w->comboFontSize->count(), 0);                                  // step 16 did not
    EXPECT_TRUE(w->sbMain->Panels(QStringLiteral("queue")).Text().isEmpty());  // nor 17
    EXPECT_EQ(w->splMain->LeftOrTopControl(), nullptr);                       // nor 14
    EXPECT_TRUE(w->Dummy && w->FrameDummy);
    EXPECT_TRUE(w->blnSuppressPreview);
    w->show();
    EXPECT_TRUE(w->isVisible());
    close(w);
}

TEST_F(StartupTest, OutOfMemoryWhileLoadingTellsTheUserStoresTheSettingsAndEnds) {
    // Built by hand instead of through start(), because this test is about Form_Load() returning
    // false. The hook has to be set before that call, which runs the steps.
    auto w = std::make_unique<frmMain>();
    w->setupStepHook = [](int step) {
        if (step == 12)
            throw std::bad_alloc();
    };
    EXPECT_FALSE(w->Form_Load());
    // Must hold before messages_[0] is read. The user is told once.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("The system is low on memory!")));
    // The settings were written although set-up broke off at step 12, so running out of memory
    // does not cost the user the stored layout.
    EXPECT_TRUE(hiveText().contains("[HKEY_CURRENT_USER\\Software\\Korrin Imaging\\Pixmoor\\Divider]"));
    // Unlike a vb::Err in a step, which leaves a report and lets the window open, bad_alloc gives
    // a message, no report and an end to the start.
    EXPECT_TRUE(reports_.isEmpty());
}

TEST_F(StartupTest, LayoutAndDisplaySettingsSurviveARestart) {
    auto w = start();
    // All four positions differ from the first-run values 70, 30, 50 and 50, so a default cannot
    // pass for a restored value after the restart.
    w->splMain->setSplitterPosition(60);
    w->splRight->setSplitterPosition(25);
    w->splLeft->setSplitterPosition(40);
    w->splView->setSplitterPosition(65);
    // Both items of each pair are set by hand, so exactly one stays checked. The captions after
    // the restart show that these check marks reached the store.
    w->mnuPreviewFit[0]->setChecked(false);
    w->mnuPreviewFit[1]->setChecked(true);
    w->mnuPreviewType[1]->setChecked(false);
    w->mnuPreviewType[0]->setChecked(true);
    // Widths go in as twips and are read back as rounded pixels, so 143 has to survive both the
    // conversion and the trip through the store.
    w->lvFolder->columnHeaders().Item(3)->setWidth(ui::pixelsToTwips(143));
    w->lvPages->columnHeaders().Item(5)->setWidth(ui::pixelsToTwips(222));
    w->lvExif->columnHeaders().Item(2)->setWidth(ui::pixelsToTwips(251));
    w->subSetBrowsePath(dir_.path());
    // Closing writes the settings, so it has to come before the second start(), which reads them.
    close(w);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();

    w = start();
    EXPECT_EQ(w->splMain->SplitterPosition(), 60);
    EXPECT_EQ(w->splRight->SplitterPosition(), 25);
    EXPECT_EQ(w->splLeft->SplitterPosition(), 40);
    EXPECT_EQ(w->splView->SplitterPosition(), 65);
    // Trimmed because the picture buttons pad their captions with blanks.
    EXPECT_EQ(w->cmdPreviewView->text().trimmed(), QStringLiteral("Actual Size"));
    EXPECT_EQ(w->cmdPreviewType->text().trimmed(), QStringLiteral("Original"));
    EXPECT_FALSE(w->blnOptimizedView);
    EXPECT_EQ(columnPixels(w->lvFolder, 3), 143);
    EXPECT_EQ(columnPixels(w->lvPages, 5), 222);
    EXPECT_EQ(columnPixels(w->lvExif, 2), 251);
    // Compared with the canonical path, since the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(w->fncBrowsePath(), QDir(dir_.path()).canonicalPath());
    close(w);
}

// Four dividers at 10 count as a damaged layout: the store is read twice, then the values
// are applied as read. View type and fit outside their menus fall back to their defaults.
TEST_F(StartupTest, StoredValuesThatNeedTheRetryOrADefault) {
    // Each case plants section, key and value triples and names what must follow: the number of
    // reads of the store, the main divider's position and the two button captions. Keys that are
    // not planted fall back to their defaults, as the missing fit does in the first two cases.
    const struct {
        const char* what;
        std::vector<std::array<const char*, 3>> stored;
        int passes;
        int mainPosition;
        const char* typeCaption;
        const char* fitCaption;
    } cases[] = {
        {"damaged layout",
         {{"Divider", "mainContainer", "10"}, {"Divider", "rightContainer", "10"},
          {"Divider", "leftContainer", "10"}, {"Divider", "viewContainer", "10"},
          {"Preview", "viewType", "1"}},
         2, 10, "Optimized", "Best Fit"},
        {"three dividers at 10",
         {{"Divider", "mainContainer", "10"}, {"Divider", "rightContainer", "10"},
          {"Divider", "leftContainer", "10"}, {"Divider", "viewContainer", "11"},
          {"Preview", "viewType", "1"}},
         1, 10, "Optimized", "Best Fit"},
        {"view type 7 and fit 5",
         {{"Divider", "mainContainer", "70"}, {"Preview", "viewType", "7"}, {"Preview", "fit", "5"}},
         1, 70, "Optimized", "Best Fit"},
        {"original at actual size",
         {{"Divider", "mainContainer", "70"}, {"Preview", "viewType", "0"}, {"Preview", "fit", "1"}},
         1, 70, "Original", "Actual Size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the window of the case before saved its settings, so the store is emptied before
        // new values are planted. Planting has to come before start(), which reads them.
        resetSettings();
        plantSettings(c.stored);
        auto w = start();
        // Dividers at 10, 10, 10, 10 give two passes; 10, 10, 10, 11 give one. The main divider
        // ends at 10 in both, so the second read does not replace the stored values.
        EXPECT_EQ(w->settingsPasses, c.passes);
        EXPECT_EQ(w->splMain->SplitterPosition(), c.mainPosition);
        // The stored type 7 has no menu item and must show as "Optimized", while 0 is a valid
        // choice and shows as "Original". A default must not swallow the zero.
        EXPECT_EQ(w->cmdPreviewType->text().trimmed(), QLatin1String(c.typeCaption));
        EXPECT_EQ(w->cmdPreviewView->text().trimmed(), QLatin1String(c.fitCaption));
        // The set-up ran to its end.
        EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("No files in basket"));
        EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
        close(w);
    }
}

// Calls every listed service once to see that something is bound to it. The arguments are mostly
// of no use, such as a missing file or null pointers, because what the call achieves is not the
// point here.
TEST_F(StartupTest, EveryBatchServiceIsBoundAfterStart) {
    auto w = start();
    BatchServices& s = batchServices();
    ui::ListView list;
    ui::ImageList images;
    std::int32_t width = 0, height = 0;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"LoadPic", [&] { s.LoadPic(dir_.file("none.png"), 0, -1, -1, 0xFFFFFF, width, height); }},
        {"ResizePicture", [&] { s.ResizePicture(0, 1, 1, 1, 8, 8, 2, 0xFFFFFF, true); }},
        {"fncTaskName", [&] { EXPECT_EQ(s.fncTaskName(2), QStringLiteral("Resize")); }},
        {"subProcessPages", [&] { s.subProcessPages(nullptr, *w->lvEditBatch, *w->ibTemp, nullptr, -1); }},
        {"gGraphicEngine", [&] { s.gGraphicEngine(); }},
        {"SaveJPEG2000FromBitmap",
         [&] { s.SaveJPEG2000FromBitmap(s.gGraphicEngine(), *w->ibTemp, dir_.file("x.jp2"), 40); }},
        {"fncSavePicture",
         [&] {
             // A real picture is built for this one, as the service takes the picture itself and
             // not a control or a path to read from.
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::red);
             s.fncSavePicture(gdi::Picture::fromImage(image), dir_.file("x.tga"), 17, 0);
         }},
        {"subShowOpen",
         [&] {
             // The answer has to be arranged before the call, because a modal dialog does not
             // return until it is closed. Rejecting it must give an empty file name.
             whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
             EXPECT_TRUE(s.subShowOpen({QStringLiteral("Open"), QStringLiteral("All|*.*"), 0, {}}).fileName.isEmpty());
         }},
        {"subShowSave",
         [&] {
             whenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
             EXPECT_TRUE(s.subShowSave({QStringLiteral("Save"), QStringLiteral("All|*.*"), 0, {}}).fileName.isEmpty());
         }},
        {"subDeleteSelectedItems", [&] { s.subDeleteSelectedItems(list, images); }},
    };
    // A service may well fail on such arguments. The error number for an object that is not set is
    // the one that counts as a missing binding; other errors are let through.
    for (const auto& [slot, call] : calls) {
        try {
            call();
        } catch (const vb::Err& e) {
            // The handler for vb::Err stands before the one for std::exception, so that the number
            // is looked at and not passed over by the general case.
            EXPECT_NE(e.number(), vb::vbErrObjectNotSet) << slot;
        } catch (const std::exception&) {
        }
    }
    // The main window's controls reach the batch code.
    EXPECT_EQ(frmMainBaskets().lvPages, w->lvPages);
    // The window owns this box and the shared record holds a plain pointer to it, which is why the
    // pointer must be cleared when the window closes.
    EXPECT_EQ(frmMainBaskets().ibTemp, w->ibTemp.get());
    // Goes the way the batch code does: through the shared record to the window's status bar,
    // without the caller knowing the window.
    frmMainBaskets().setQueueStatus(QStringLiteral("3 file(s) in basket"));
    EXPECT_EQ(w->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("3 file(s) in basket"));
    close(w);
    // After closing, the record must not keep pointing at a control of the window that is gone.
    EXPECT_EQ(frmMainBaskets().lvPages, nullptr);
}

// The metadata commands work on a shared record, not on the window. The test follows the binding
// from start to close: the pointers, the tab strip, a toolbar button, the popup menu and the
// release.
TEST_F(StartupTest, MetadataPaneIsBoundToItsCommands) {
    auto w = start();
    const MainWindowMetadata& pane = frmMainMetadata();
    EXPECT_EQ(pane.lvExif, w->lvExif);
    EXPECT_EQ(pane.lvIPTC, w->lvIPTC);
    EXPECT_EQ(pane.ibMain, w->ibMain.get());
    EXPECT_EQ(pane.PicTiff, w->PicTiff);
    // The tab strip switches the lists; a toolbar button runs its command (the RAW refusal).
    w->tbsMetadata->setCurrentIndex(1);
    // The global follows the tab index, 1 for the IPTC list and 0 for the EXIF list, and commands
    // that serve both lists can read it.
    EXPECT_EQ(modMetadata::gbMetadataKind, 1);
    EXPECT_TRUE(w->lvExif->isHidden());
    // Naming a .nef file in the tag is enough: no such file is written, so the refusal goes by the
    // name and comes before any reading.
    w->ibMain->setTag(dir_.file("frame.nef"));
    w->cmdIPTCBar[3]->click();
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Editing of metadata in Raw files")));
    // The "EXIF" popup of the frame form reaches the same commands.
    w->FrameDummy->cmdEXIFBar_Click(0);
    // The count goes from 1 to 2, because the tag still names the RAW file and the popup's command
    // is refused in the same way.
    EXPECT_EQ(messages_.size(), 2);
    w->tbsMetadata->setCurrentIndex(0);
    EXPECT_EQ(modMetadata::gbMetadataKind, 0);
    close(w);
    // The record is asked for again after closing; its pointers must have been cleared along with
    // the window.
    EXPECT_EQ(frmMainMetadata().lvExif, nullptr);
}

TEST_F(StartupTest, ClosingSavesTheHiveAndRemovesOnlyTheProgramsPages) {
    auto w = start();
    const QString page = app::TempFolder::createUniqueFile(QStringLiteral(".tif"));
    // Lies directly in the system's temporary folder, where a clean-up that went by the .tif
    // ending would catch it. The process id in the name keeps test runs side by side from sharing
    // the file.
    const QString foreign = QDir::temp().filePath(QStringLiteral("x-%1.tif").arg(QCoreApplication::applicationPid()));
    writeAll(foreign, "not ours");
    // Makes sure that the page was there before closing; its absence afterwards would mean nothing
    // otherwise.
    ASSERT_TRUE(QFile::exists(page));
    close(w);
    const QByteArray hive = hiveText();
    for (const char* section : {"Divider", "Preview", "Folder", "Queue", "metadata", "Print"})
        EXPECT_TRUE(hive.contains("\\Pixmoor\\" + QByteArray(section) + "]")) << section;
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_TRUE(QFile::exists(foreign));
    // The program rightly leaves this file alone, so the test has to remove it.
    QFile::remove(foreign);
}

// Page folders of runs that crashed go at the next start; a folder whose process still runs,
// a link, and folders of other names stay.
TEST_F(StartupTest, StartRemovesThePageFoldersOfEndedRunsOnly) {
    // The id of a process that has ended: a shell that prints its own id and exits.
    QProcess ended;
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(ended.waitForFinished(10000));
    // If the shell printed nothing usable, the conversion gives 0, which the check on `gone` below
    // turns into a failed test before any folder is made.
    const qint64 gone = ended.readAllStandardOutput().trimmed().toLongLong();
    QProcess running;
    // Sleeps for far longer than the test takes, so its id belongs to a live process all through
    // the start.
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted(10000));
    const QString temp = QDir::tempPath();
    // Builds a name of the form that the clean-up looks for: the program, a process id and a
    // suffix. For the id 4321 and "Ab12Cd" that is pixmoor-4321-Ab12Cd.
    const auto folder = [&](qint64 pid, const char* suffix) {
        return QStringLiteral("%1/pixmoor-%2-%3").arg(temp).arg(pid).arg(QLatin1String(suffix));
    };
    ASSERT_GT(gone, 0);
    const QString stale = folder(gone, "Ab12Cd");
    const QString live = folder(running.processId(), "Ef34Gh");
    // Has a word where the process id belongs. The id of the ended process stands at the end, so a
    // search for that number anywhere in the name would wrongly take this folder.
    const QString other = temp + QStringLiteral("/pixmoor-notes-%1").arg(gone);
    const QString target = dir_.file("elsewhere");
    // The name fits and the process has ended, so being a link is the one thing that keeps it. A
    // clean-up that followed it would delete keep.tif in a folder that is not the program's.
    const QString link = folder(gone, "Link99");
    for (const QString& path : {stale, live, other, target})
        ASSERT_TRUE(QDir().mkpath(path));
    writeAll(stale + "/scan.tif1_42.tif", "page");
    writeAll(live + "/scan.tif2_7.tif", "page");
    writeAll(target + "/keep.tif", "not ours");
    ASSERT_TRUE(QFile::link(target, link));

    auto w = start();
    EXPECT_FALSE(QFileInfo::exists(stale));
    // Looks for the page inside and not just the folder, so a folder emptied but left standing
    // would fail.
    EXPECT_TRUE(QFileInfo::exists(live + "/scan.tif2_7.tif"));
    EXPECT_TRUE(QFileInfo::exists(other));
    // Asks about the link itself, while the next check but one looks through to the file it leads
    // to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target + "/keep.tif"));
    close(w);
    running.kill();
    // Waits for the killed process to be gone before its QProcess is destroyed at the end of the
    // test.
    running.waitForFinished(5000);
    // What the start was meant to spare is removed by hand, as it lies in the system's temporary
    // folder and not in the test's own. The stale folder needs no such step.
    QDir(live).removeRecursively();
    QDir(other).removeRecursively();
    QFile::remove(link);
}

// Shut-down may run twice (a missing library runs it while the window goes on); the second
// run saves again and leaves every button painting as a plain button.
TEST_F(StartupTest, ShutDownRunsTwiceSafely) {
    auto w = start();
    // The first shut-down is called directly, so the window object and its controls live on, now
    // without their graphics support and button pictures.
    w->subEnd();
    EXPECT_FALSE(w->gdip);
    EXPECT_FALSE(w->cmdBasket[0]->property("PctOBJ").isValid());
    // Changed between the two runs, so finding 33 in the store at the end shows that the second
    // run saved again and did not return early.
    w->splMain->setSplitterPosition(33);
    w->show();
    // repaint() paints at once instead of queueing an event, so a button that still reached for
    // its released picture would fail here, inside the test.
    w->cmdBasket[0]->repaint();
    close(w);
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(", ").toStdString();
    EXPECT_TRUE(hiveText().contains("\"mainContainer\"=\"33\""));
}

}  // namespace
}  // namespace pixmoor::test
