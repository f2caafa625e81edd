// Where every index of the output, preview, tools and wallpaper menus, the basket toolbar, the
// task pane, the pane titles and the menu bar leads, against recorded form openers; what
// separators, hidden items, an empty basket and a missing image do.
#include "batch/BatchServices.h"
#include "batch/tasks/frmFrameDummy.h"
#include "imagebox/zmImage/TzmImage.h"
#include "mainwindow/frmDummy.h"
#include "mainwindow/frmJPEGComment.h"
#include "batch/dialogs/frmSaveSinglePage.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"
#include "platform/wallpaper/DesktopWallpaper.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/mainwindow/OutputFixtures.h"
#include "tests/mainwindow/PreviewFixtures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QUrl>

namespace pixmoor::test {

// Receives the addresses the program opens in the desktop's browser or viewer.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they were opened. The help test reads them by position, so its
    // expectations depend on the order in which it triggers the entries.
    QStringList urls;
public slots:
    // The desktop services call this through the meta-object system by the name "open", so it must
    // stay a slot of a Q_OBJECT class and keep that name; renaming it breaks the string passed to
    // setUrlHandler without a compile error.
    void open(const QUrl& url) { urls << url.toString(); }
};

namespace {

using output::RecordedOpeners;

// The wallpaper styles the desktop was asked for.
class RecordedWallpaper : public wallpaper::DesktopWallpaper {
public:
    // Keeps a reference, not a copy: the recorder itself is handed over to the wallpaper module,
    // while the test goes on reading its own list. That list must outlive the recorder.
    explicit RecordedWallpaper(QList<int>& styles) : styles_(styles) {}
    QString setWallpaper(const QString&, wallpaper::WallpaperStyle style) override {
        // The picture path is ignored; the style is stored as its number so that a test can
        // compare a plain list of integers.
        styles_ << int(style);
        return {};
    }

private:
    QList<int>& styles_;
};

// Fixture for menu dispatch: it starts a real main window, then swaps the ends of the routes (form
// openers, metadata commands, print dialog) for recorders. A test calls a dispatcher and reads
// which recorder was reached, so no real form has to open.
class DispatchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window_ = start();
        window_->show();
        // Runs the event loop for a while after showing the window, so events and short timers
        // left from start-up are handled before the recorders go in.
        QTest::qWait(100);
        // From here an opened form leaves a text such as "frmAlbum@owner" or
        // "frmGreetings@owner:1", where the number after the colon is the extra argument. take()
        // hands out the texts gathered since the previous take(), which is why a loop can expect
        // exactly one per step.
        openers_ = std::make_unique<RecordedOpeners>(*window_);
        // Replaces the metadata toolbar handler, so a command leaves its index, such as "EXIF5",
        // instead of running. The captured `this` is valid as long as the window is closed in
        // TearDown.
        window_->FrameDummy->cmdEXIFBar_Click = [this](std::int16_t i) { commands_ << QStringLiteral("EXIF%1").arg(i); };
        window_->FrameDummy->cmdIPTCBar_Click = [this](std::int16_t i) { commands_ << QStringLiteral("IPTC%1").arg(i); };
        // Stands in for the print dialog, which would block the test: it counts the request and
        // returns false without showing anything.
        window_->ibMain->box().Control().SetPrintDialog([this](auto&, const auto&, auto) {
            ++printDialogs_;
            return false;
        });
        // The size matters: the clipboard check of the preview test expects these same 64 x 48
        // pixels.
        photo_ = preview::writeJpeg(dir_.file("photo.jpg"), 64, 48);
    }
    void TearDown() override {
        // The recorders were built on a reference to the window, so they go before the window is
        // closed.
        openers_.reset();
        close(window_);
        MainWindowTest::TearDown();
    }

    // Fills the preview box directly, without a row of the folder list, and sets the tag to the
    // path as well. The preview commands do nothing until an image is there.
    void loadPreview() {
        window_->ibMain->LoadFromFile(photo_);
        window_->ibMain->setTag(photo_);
    }
    // The titles of the modal dialogs that `action` showed (each one closed at once).
    QStringList dialogsOf(const std::function<void()>& action) {
        // The guard must exist before the action runs: a modal dialog blocks inside the call, so
        // something has to close it from within. An empty result means that the action showed no
        // modal dialog.
        output::ModalGuard guard;
        action();
        return guard.take();
    }
    // The menus of the window's menu forms shown now (each one closed).
    QList<QMenu*> shownMenus() {
        // Works because a popped-up menu does not block: the dispatcher has returned while the
        // menu is still visible. Hiding each one found makes the next call start from none, so a
        // menu cannot be counted for two steps.
        QList<QMenu*> shown;
        for (QMenu* menu : allMenus())
            if (menu->isVisible()) {
                shown << menu;
                menu->hide();
            }
        return shown;
    }
    // Wraps the one menu in a list so that it compares directly with shownMenus(); the comparison
    // then also fails when a second menu is open.
    QList<QMenu*> dummyMenu(const char* name) const {
        return {window_->Dummy->menu(QString::fromLatin1(name))};
    }
    QList<QMenu*> allMenus() const {
        // findChildren searches recursively, so submenus are covered too. The About menu is added
        // by hand because it is reached through the window and not through the two menu forms.
        QList<QMenu*> menus = window_->Dummy->findChildren<QMenu*>();
        menus += window_->FrameDummy->findChildren<QMenu*>();
        menus += window_->mnuAboutParent;
        return menus;
    }

    std::unique_ptr<frmMain> window_;
    std::unique_ptr<RecordedOpeners> openers_;
    // Not emptied between steps: an expectation on it lists every command since the test began.
    // The same holds for printDialogs_, which is why a count of 1 proves a single request.
    QStringList commands_;
    int printDialogs_ = 0;
    QString photo_;
};

TEST_F(DispatchTest, BasketKindsOpenTheirFormsAndSeparatorsAndHiddenItemsDoNothing) {
    // One item is enough to get past the empty-basket check that would otherwise answer an output
    // with a message.
    output::addToBasket(*window_, photo_);
    // Kinds 11 and 12 lead to the same form and differ in the argument alone, 1 against 2. The
    // forms shared with the preview get a nonzero argument here and 0 there.
    const std::pair<int, const char*> forms[] = {
        {1, "frmGIFgdi@owner"},          {5, "frmAlbum@owner"},      {6, "frmASCIIWeb@owner:1"},
        {7, "frmAVI@owner"},             {8, "frmPrintThumbnails@owner"},  {10, "frmGreetings@owner:1"},
        {11, "frmScreensaver@owner:1"},  {12, "frmScreensaver@owner:2"},   {13, "frmSlideShow@owner"},
        {15, "frmExportMetadata@owner"}};
    for (const auto& [kind, call] : forms) {
        window_->subSaveDocumentsBatch(std::int16_t(kind));
        EXPECT_EQ(openers_->take(), QStringList{QString::fromLatin1(call)}) << "kind " << kind;
    }
    // -1 lies below the first index, and the rest are entries that must lead nowhere. Both checks
    // are needed: a form would show up in the openers, one of the window's own jobs as a dialog.
    for (int kind : {-1, 4, 9, 14, 16, 17, 19, 24}) {
        EXPECT_TRUE(dialogsOf([&] { window_->subSaveDocumentsBatch(std::int16_t(kind)); }).isEmpty());
        EXPECT_TRUE(openers_->take().isEmpty()) << "kind " << kind;
    }
    // Kinds 0, 2, 3 and 18 run the window's own jobs, each starting with its dialog.
    EXPECT_EQ(dialogsOf([&] { window_->subSaveDocumentsBatch(0); }),
              QStringList{QStringLiteral("Output images in batch")});
    EXPECT_EQ(dialogsOf([&] { window_->subSaveDocumentsBatch(2); }),
              QStringList{QStringLiteral("Save to a multipage format")});
    EXPECT_EQ(dialogsOf([&] { window_->subSaveDocumentsBatch(3); }),
              QStringList{QStringLiteral("Select a multipage image or document")});
    // Printing ends in the replaced print dialog and not in a Qt dialog, so it shows in the
    // counter instead of in dialogsOf().
    window_->subSaveDocumentsBatch(18);
    EXPECT_EQ(printDialogs_, 1);
    // Messages and reports are collected for the whole test, so these two lines cover all kinds
    // above; the joined text is there to make a failure readable.
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(DispatchTest, BasketCommandsRunOnAnyBasketAndOutputsRefuseAnEmptyOne) {
    QStringList dialogs;
    // Both file dialogs are replaced by one that notes its title and returns a default result, so
    // the commands can be followed up to the dialog without a file being chosen.
    batchServices().subShowOpen = [&](const FileDialogRequest& r) {
        dialogs << r.title;
        return FileDialogResult{};
    };
    // Copying the function copies the reference it captured, so open and save titles land in the
    // same list, in call order.
    batchServices().subShowSave = batchServices().subShowOpen;
    // Kind 1 opened a form with a filled basket; with an empty one it stops at a single message.
    // takeFirst() removes that message, so the final check on messages_ speaks for the later
    // commands alone.
    window_->subSaveDocumentsBatch(1);
    EXPECT_TRUE(openers_->take().isEmpty());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_.takeFirst().startsWith(QLatin1String("The image basket is empty!")));
    window_->subSaveDocumentsBatch(21);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Open Image Basket")});

    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        output::addToBasket(*window_, preview::writeJpeg(dir_.file(name), 16, 16));
    // Items count from 1: of a, b and c, Item(2) is b.jpg, the one that has to be missing after
    // kind 23 removes the selection.
    window_->lvPages->listItems().Item(2)->setSelected(true);
    window_->subSaveDocumentsBatch(23);
    EXPECT_EQ(window_->lvPages->listItems().Count(), 2);
    EXPECT_FALSE(window_->lvPages->listItems().find(dir_.file("b.jpg")));
    window_->subSaveDocumentsBatch(22);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Save image basket"));
    // Kind 20 empties the basket and resets the queue panel. It comes last because the remove and
    // save steps above need items.
    window_->subSaveDocumentsBatch(20);
    EXPECT_EQ(window_->lvPages->listItems().Count(), 0);
    EXPECT_EQ(window_->sbMain->Panels(QStringLiteral("queue")).Text(), QStringLiteral("New Basket"));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(DispatchTest, PreviewKindsNeedAnImageThenOpenTheirFormsAndCommands) {
    // Runs through the whole range and one below it with no image loaded. Openers and commands
    // pile up, so checking them once after the loop covers every kind.
    for (int kind = -1; kind <= 23; ++kind)
        EXPECT_TRUE(dialogsOf([&] { window_->subSaveSingleDocument(std::int16_t(kind)); }).isEmpty());
    EXPECT_TRUE(openers_->take().isEmpty());
    EXPECT_TRUE(commands_.isEmpty());

    loadPreview();
    // The argument 0 tells these forms to work for the preview; the basket kinds for greetings and
    // ASCII art pass 1 to the same openers.
    const std::pair<int, const char*> forms[] = {
        {1, "frmSaveAdvanced@owner"}, {3, "frmGreetings@owner:0"}, {4, "frmScreensaver@owner:0"}, {5, "frmASCIIWeb@owner:0"}};
    for (const auto& [kind, call] : forms) {
        window_->subSaveSingleDocument(std::int16_t(kind));
        EXPECT_EQ(openers_->take(), QStringList{QString::fromLatin1(call)}) << "kind " << kind;
    }
    // The four kinds map in this order: 11 to EXIF5, 12 to IPTC2, 15 to EXIF4 and 16 to IPTC1. The
    // command index is thus not derived from the kind by a fixed offset.
    for (int kind : {11, 12, 15, 16})
        window_->subSaveSingleDocument(std::int16_t(kind));
    EXPECT_EQ(commands_, (QStringList{"EXIF5", "IPTC2", "EXIF4", "IPTC1"}));
    // These kinds end in a dialog of the window itself. Kinds 9 and 10 share a title, so this
    // table cannot notice if the two are swapped.
    const std::pair<int, const char*> dialogs[] = {
        {0, "Save preview to an image format"},
        {7, "Select an existing TIFF/PDF to append the image"},
        {9, "Select a JPEG file"},
        {10, "Select a JPEG file"},
        {14, "Select a JPEG/TIFF file"},
        {18, "JPEG Comment"}};
    for (const auto& [kind, title] : dialogs)
        EXPECT_EQ(dialogsOf([&] { window_->subSaveSingleDocument(std::int16_t(kind)); }),
                  QStringList{QString::fromLatin1(title)}) << "kind " << kind;
    for (int kind : {2, 6, 8, 13, 17, 20, 22})
        EXPECT_TRUE(dialogsOf([&] { window_->subSaveSingleDocument(std::int16_t(kind)); }).isEmpty());
    window_->subSaveSingleDocument(19);
    EXPECT_EQ(printDialogs_, 1);
    // Copies the preview to the system clipboard, which is shared state; comparing the size with
    // photo_ shows that the image came from the box.
    window_->subSaveSingleDocument(21);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(64, 48));
    // The openers were last emptied in the forms loop, so this covers every kind called since
    // then, including those expected to do nothing.
    EXPECT_TRUE(openers_->take().isEmpty());
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join('|').toStdString();
}

TEST_F(DispatchTest, ToolsOpenTheirFormsAndAnUnboundOneIsToldAsNotAvailable) {
    const std::pair<int, const char*> tools[] = {
        {0, "frmTwain@owner"},          {1, "frmCapture@owner"},       {3, "frmJPEGFromRAW@owner"},
        {4, "frmRawConverter@owner"},   {5, "frmConvertMultiPageToPDF@owner"}, {6, "frmVideoExtractFrames@owner"},
        {7, "frmExtractFrames@owner"},  {9, "frmPreferences@owner"}};
    for (const auto& [kind, call] : tools) {
        window_->subTools(std::int16_t(kind));
        EXPECT_EQ(openers_->take(), QStringList{QString::fromLatin1(call)}) << "tool " << kind;
    }
    // These indexes have no form behind them; like the separators of the basket menu they must be
    // ignored silently.
    for (int kind : {2, 8, 10})
        window_->subTools(std::int16_t(kind));
    EXPECT_TRUE(openers_->take().isEmpty());

    // Empties one slot of the shared opener table and then goes through the menu item, since the
    // message quotes that item's caption. It stands last because the slot stays empty for the rest
    // of the test.
    formOpeners().frmTwain = nullptr;
    window_->Dummy->click(QStringLiteral("mnuTools"), 0);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("\"Acquire images...\" is not available yet.")});
}

// The generator and tool dialogs open modal over the main window, owned by it.
TEST_F(DispatchTest, GeneratorAndToolDialogsOpenOverTheMainWindow) {
    openers_.reset();  // the program's own forms
    output::addToBasket(*window_, photo_);
    loadPreview();
    QStringList shown;
    // The handler has to be armed before open() runs: a modal dialog keeps open() from returning
    // until the handler, called from the dialog's own event loop, rejects it. Swapping the two
    // would leave the test hanging.
    const auto expectOwned = [&](const std::function<void()>& open) {
        whenModal<QDialog>([&](QDialog& dialog) {
            shown << dialog.windowTitle();
            EXPECT_EQ(dialog.parentWidget(), window_.get()) << dialog.windowTitle().toStdString();
            EXPECT_TRUE(dialog.isModal());
            // Asks only that the dialog's centre lies within the window frame, so exact placement
            // and frame sizes of the window system do not matter.
            EXPECT_TRUE(window_->frameGeometry().contains(dialog.frameGeometry().center()))
                << dialog.windowTitle().toStdString();
            dialog.reject();
        });
        open();
    };
    expectOwned([&] { window_->subSaveDocumentsBatch(6); });   // ASCII art of the basket
    expectOwned([&] { window_->subSaveDocumentsBatch(10); });  // greetings
    expectOwned([&] { window_->subSaveDocumentsBatch(12); });  // screensaver
    expectOwned([&] { window_->subSaveDocumentsBatch(13); });  // slide show
    expectOwned([&] { window_->subSaveSingleDocument(5); });   // ASCII art of the preview
    expectOwned([&] { window_->subTools(5); });                // TIFF to PDF
    // The checks in the handler run only if a dialog appears. Comparing the collected titles
    // catches one that never opened, and also a wrong order.
    EXPECT_EQ(shown, (QStringList{"HTML ASCII", "Generate Greeting image(s)", "Generate screensaver(s)",
                                  "Generate Slide show", "HTML ASCII",
                                  "Convert Multipage TIFF to PDF in batch"}));
}

TEST_F(DispatchTest, BasketToolbarButtonsRouteAsStored) {
    output::addToBasket(*window_, photo_);
    // Button numbers are not menu kinds: button 3 reaches what kind 6 opens, and button 5 the
    // screensaver with argument 2, as kind 12 does. Buttons 10 and 11 lead to tools 5 and 3.
    const std::pair<int, const char*> buttons[] = {
        {1, "frmGIFgdi@owner"},    {3, "frmASCIIWeb@owner:1"}, {4, "frmGreetings@owner:1"},      {5, "frmScreensaver@owner:2"},
        {6, "frmSlideShow@owner"}, {7, "frmAVI@owner"},        {8, "frmAlbum@owner"},      {9, "frmPrintThumbnails@owner"},
        {10, "frmConvertMultiPageToPDF@owner"},          {11, "frmJPEGFromRAW@owner"}};
    for (const auto& [button, call] : buttons) {
        window_->cmdBasket[std::size_t(button)]->click();
        EXPECT_EQ(openers_->take(), QStringList{QString::fromLatin1(call)}) << "button " << button;
    }
    EXPECT_EQ(dialogsOf([&] { window_->cmdBasket[0]->click(); }), QStringList{QStringLiteral("Output images in batch")});
    EXPECT_EQ(dialogsOf([&] { window_->cmdBasket[2]->click(); }), QStringList{QStringLiteral("Save to a multipage format")});
    window_->cmdBasket[12]->click();
    EXPECT_EQ(printDialogs_, 1);
}

TEST_F(DispatchTest, TaskPaneItemsOfTheSpecialGroupByExactKey) {
    QList<int> styles;
    // Installs the recorder for the whole process and keeps the former object, which has to be put
    // back before `styles` goes out of scope.
    auto previous = wallpaper::setDesktopWallpaper(std::make_unique<RecordedWallpaper>(styles));
    loadPreview();
    const std::pair<const char*, const char*> items[] = {{"save_advanced", "frmSaveAdvanced@owner"},
                                                         {"save_greeting", "frmGreetings@owner:0"},
                                                         {"save_screensaver", "frmScreensaver@owner:0"},
                                                         {"save_HTMLArt", "frmASCIIWeb@owner:0"}};
    for (const auto& [key, call] : items) {
        // The group is written in odd capitals on purpose of the check: its name matches in any
        // case, whereas the key has to match exactly, as the last part of this test shows.
        window_->eb_ItemClick(QStringLiteral("SPECIAL group"), QString::fromLatin1(key));
        EXPECT_EQ(openers_->take(), QStringList{QString::fromLatin1(call)}) << key;
    }
    window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("save_EXIF"));
    window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("save_IPTC"));
    EXPECT_EQ(commands_, (QStringList{"EXIF5", "IPTC2"}));
    EXPECT_EQ(dialogsOf([&] { window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("save_image")); }),
              QStringList{QStringLiteral("Save preview to an image format")});
    window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("print"));
    EXPECT_EQ(printDialogs_, 1);
    for (const char* key : {"wallpaper_center", "wallpaper_stretch", "wallpaper_tile"})
        window_->eb_ItemClick(QStringLiteral("Special Group"), QString::fromLatin1(key));
    // The wallpaper menu lists Center, Tile, Stretch.
    for (int index : {0, 1, 2})
        window_->Dummy->click(QStringLiteral("mnuDeskWallpaper"), index);
    // First the task pane: center 1, stretch 2, tile 0. Then the menu by position: index 0 gives
    // 1, index 1 gives 0 and index 2 gives 2. The menu position is therefore not the style number.
    EXPECT_EQ(styles, (QList<int>{1, 2, 0, 1, 0, 2}));
    const std::pair<const char*, const char*> popups[] = {
        {"adjustments", "mnuAdjustParent"}, {"filters", "mnuFiltersParent"}, {"add", "mnuEnhancementParent"}};
    for (const auto& [key, menu] : popups) {
        window_->eb_ItemClick(QStringLiteral("Special Group"), QString::fromLatin1(key));
        EXPECT_EQ(shownMenus(), dummyMenu(menu)) << key;
    }
    // Another group, a key in another case, a separator: nothing.
    window_->eb_ItemClick(QStringLiteral("Dialog"), QStringLiteral("save_greeting"));
    window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("Save_Greeting"));
    window_->eb_ItemClick(QStringLiteral("Special Group"), QStringLiteral("sep1"));
    EXPECT_TRUE(openers_->take().isEmpty());
    EXPECT_TRUE(shownMenus().isEmpty());
    // Puts the former object back; the recorder holds a reference to the local list and must not
    // stay installed after the test returns.
    wallpaper::setDesktopWallpaper(std::move(previous));
}

TEST_F(DispatchTest, TitlesAndMenuBarPopTheirMenusAndHelpOpensItsAddresses) {
    QTest::mouseClick(window_->lbl.at(27), Qt::LeftButton);
    EXPECT_TRUE(shownMenus().isEmpty()) << "the File System tab is shown";
    frmFrameDummy& frame = *window_->FrameDummy;
    // Title 27 follows the browse tabs: on the first tab the click above popped nothing, and on
    // the second the same title pops the task basket menu.
    window_->tbsBrowse->setCurrentIndex(1);
    window_->lbl_Click(27);
    EXPECT_EQ(shownMenus(), QList<QMenu*>{frame.mnuTaskBasketParent});
    QTest::mouseClick(window_->lbl.at(28), Qt::LeftButton);
    EXPECT_EQ(shownMenus(), dummyMenu("mnuSaveAsParent"));
    window_->lbl_Click(29);
    EXPECT_EQ(shownMenus(), QList<QMenu*>{frame.mnuEXIFParent});
    // Title 29 serves whichever metadata tab is current, so the same click gives the EXIF menu
    // before this switch and the IPTC menu after it.
    window_->tbsMetadata->setCurrentIndex(1);
    window_->lbl_Click(29);
    EXPECT_EQ(shownMenus(), QList<QMenu*>{frame.mnuIPTCParent});
    window_->lbl_Click(25);
    EXPECT_TRUE(shownMenus().isEmpty());

    frmDummy& dummy = *window_->Dummy;
    // Pairs each menu bar item with the menu object it must pop. They are compared by pointer, so
    // a different menu with equal entries would fail. The image basket item shares its menu with
    // title 28.
    const std::pair<QAction*, QMenu*> bar[] = {
        {window_->mnuMetadata, frame.mnuMetadata},          {window_->mnuAdjustment, dummy.mnuAdjustParent},
        {window_->mnuFilters, dummy.mnuFiltersParent},      {window_->mnuEnhancement, dummy.mnuEnhancementParent},
        {window_->mnuImageBasket, dummy.mnuSaveAsParent},   {window_->mnuTaskBasket, frame.mnuTaskBasketParent},
        {window_->mnTools, dummy.mnuToolsParent}};
    for (const auto& [item, menu] : bar) {
        item->trigger();
        EXPECT_EQ(shownMenus(), QList<QMenu*>{menu}) << item->text().toStdString();
    }

    UrlRecorder browser;
    // Handlers are registered per scheme: https for the web pages, file for the local help. While
    // they are set, Qt calls the recorder instead of starting a browser or viewer.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    // Five entries give three addresses and one form, so one of the five opens neither.
    for (int index : {0, 1, 2, 5, 6})
        window_->mnuAbout.at(index)->trigger();
    // Unregistered before the assertion below, which returns from the test on failure; otherwise
    // the handlers could outlive the local recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(browser.urls.size(), 3);
    EXPECT_EQ(browser.urls[0], frmMain::fncTutorialsPage());
    EXPECT_EQ(browser.urls[1], frmMain::fncHomePage());
    // Only the end is compared, because the folder in front of the file name depends on where the
    // program runs.
    EXPECT_TRUE(browser.urls[2].endsWith(QLatin1String("/Help.chm"))) << browser.urls[2].toStdString();
    EXPECT_EQ(openers_->take(), QStringList{QStringLiteral("frmAbout@owner")});

    window_->cmdFolderView[3]->click();
    EXPECT_EQ(shownMenus(), QList<QMenu*>{window_->mnuAboutParent});
    window_->cmdFolderView[2]->click();
    EXPECT_EQ(openers_->take(), QStringList{QStringLiteral("frmPreferences@owner")});
}

}  // namespace
}  // namespace pixmoor::test

#include "DispatchTest.moc"

namespace pixmoor::test {

// Every output and tool the menus reach has its form bound at start-up: an empty slot would
// tell the user "not available yet" for a form the program has.
TEST_F(DispatchTest, EveryFormOfTheProgramIsBoundAtStartUp) {
    // A table of its own, filled by the start-up routine: the fixture has put recorders into the
    // shared one, which would look bound whatever the program does.
    FormOpeners table;
    installFormOpeners(table, *window_);
    // Each slot is reduced to whether it holds a function; no form is opened. The list is kept by
    // hand, so a new opener is checked only once it has a line here.
    const std::pair<const char*, bool> forms[] = {
        {"frmGIFgdi", bool(table.frmGIFgdi)},
        {"frmAlbum", bool(table.frmAlbum)},
        {"frmASCIIWeb", bool(table.frmASCIIWeb)},
        {"frmAVI", bool(table.frmAVI)},
        {"frmPrintThumbnails", bool(table.frmPrintThumbnails)},
        {"frmGreetings", bool(table.frmGreetings)},
        {"frmScreensaver", bool(table.frmScreensaver)},
        {"frmSlideShow", bool(table.frmSlideShow)},
        {"frmExportMetadata", bool(table.frmExportMetadata)},
        {"frmSaveAdvanced", bool(table.frmSaveAdvanced)},
        {"frmTwain", bool(table.frmTwain)},
        {"frmCapture", bool(table.frmCapture)},
        {"frmJPEGFromRAW", bool(table.frmJPEGFromRAW)},
        {"frmRawConverter", bool(table.frmRawConverter)},
        {"frmConvertMultiPageToPDF", bool(table.frmConvertMultiPageToPDF)},
        {"frmVideoExtractFrames", bool(table.frmVideoExtractFrames)},
        {"frmExtractFrames", bool(table.frmExtractFrames)},
        {"frmPreferences", bool(table.frmPreferences)},
        {"frmAbout", bool(table.frmAbout)}};
    for (const auto& [name, bound] : forms)
        EXPECT_TRUE(bound) << name;
}

}  // namespace pixmoor::test
