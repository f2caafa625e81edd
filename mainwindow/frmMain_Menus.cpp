// The menu bar of the main window and where the window's menus, toolbars, task pane and pane
// titles lead: every top item but View and Help pops up a menu of the hidden menu forms; View
// holds the fit and view-type choices, Help its own items. The items of the hidden menu forms
// hand their index to the dispatchers (frmMain_Output.cpp).
#include "mainwindow/frmMain.h"

#include "batch/tasks/frmFrameDummy.h"
#include "controls/splitter/Splitter.h"
#include "controls/taskpane/zuZudozodiDid.h"
#include "mainwindow/FormOpeners.h"
#include "mainwindow/frmDummy.h"
#include "platform/app/AppInfo.h"
#include "platform/app/ProgramFolder.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlEvents.h"
#include "core/errors/modWWW.h"
#include "platform/vb/ResumeNext.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace pixmoor {

namespace {

// Adds a plain action, not a menu, so a click on the bar item opens nothing by itself;
// subConnectDispatch ties its triggered signal to a handler that pops up the menu. The bar is the
// action's parent and deletes it.
QAction* fncBarItem(QMenuBar* bar, const char* name, const char* caption) {
    QAction* action = bar->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// What a button of the basket toolbar does: a basket output, or a side tool.
struct BasketButton {
    // Read together with tool, since the two dispatchers number their entries separately: {5,
    // false} is the album of subSaveDocumentsBatch, {5, true} the multi-page converter of
    // subTools.
    std::int16_t kind;
    bool tool;
};

// The basket toolbar, button by button. Buttons 10 and 11 open the tools their menu twins
// open: the multi-page TIFF to PDF converter and the embedded-JPEG extractor.
constexpr BasketButton kBasketButtons[] = {{0, false},  {1, false}, {2, false}, {6, false},
                                           {10, false}, {12, false}, {13, false}, {7, false},
                                           {5, false},  {8, false},  {5, true},   {3, true},
                                           {18, false}};

// What an item of the task pane's special group does.
enum class PaneAction { Preview, Wallpaper, Popup };
// One row per item; action decides which of the last two fields is read. Preview and Wallpaper
// rows use value and leave menu null, Popup rows use menu and leave value at 0.
struct PaneItem {
    const char* key;
    PaneAction action;
    std::int16_t value;  // the preview kind or the wallpaper style
    const char* menu;    // the menu of frmDummy a Popup item opens
};

// The keys must match the item keys of the task pane letter for letter, because eb_ItemClick
// compares them exactly. A Preview value is a kind of subSaveSingleDocument: "save_append" gives
// 7, which appends the preview to an existing file.
constexpr PaneItem kPaneItems[] = {
    {"save_image", PaneAction::Preview, 0, nullptr},
    {"save_advanced", PaneAction::Preview, 1, nullptr},
    {"save_greeting", PaneAction::Preview, 3, nullptr},
    {"save_screensaver", PaneAction::Preview, 4, nullptr},
    {"save_HTMLArt", PaneAction::Preview, 5, nullptr},
    {"save_append", PaneAction::Preview, 7, nullptr},
    {"save_EXIF", PaneAction::Preview, 11, nullptr},
    {"save_IPTC", PaneAction::Preview, 12, nullptr},
    {"print", PaneAction::Preview, 19, nullptr},
    {"wallpaper_center", PaneAction::Wallpaper, 1, nullptr},
    {"wallpaper_stretch", PaneAction::Wallpaper, 2, nullptr},
    {"wallpaper_tile", PaneAction::Wallpaper, 0, nullptr},
    {"adjustments", PaneAction::Popup, 0, "mnuAdjustParent"},
    {"filters", PaneAction::Popup, 0, "mnuFiltersParent"},
    {"add", PaneAction::Popup, 0, "mnuEnhancementParent"},
};

// The wallpaper menu lists Center, Tile, Stretch; the styles are 1 centre, 0 tile, 2 stretch.
constexpr std::int16_t kWallpaperStyles[] = {1, 0, 2};

}  // namespace

// Must run before subConnectDispatch, which connects the action pointers stored here. View and
// Help are real menus that Qt opens itself; the other top items are plain actions.
void frmMain::subCreateMenuBar() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    mnuPreview = fncBarItem(bar, "mnuPreview", "&File");
    mnuViewParent = bar->addMenu(QStringLiteral("&View"));
    mnuViewParent->setObjectName(QStringLiteral("mnuViewParent"));
    QMenu* fit = mnuViewParent->addMenu(QStringLiteral("Preview"));
    fit->setObjectName(QStringLiteral("mnuPreviewFitParent"));
    const char* const fits[] = {"Best Fit", "Actual Size"};
    // The position serves as array index and as the suffix of the object name, so "Actual Size" is
    // mnuPreviewFit[1], named "mnuPreviewFit1".
    for (int i = 0; i < 2; ++i) {
        mnuPreviewFit[std::size_t(i)] = fit->addAction(QString::fromLatin1(fits[i]));
        mnuPreviewFit[std::size_t(i)]->setObjectName(QStringLiteral("mnuPreviewFit%1").arg(i));
        mnuPreviewFit[std::size_t(i)]->setCheckable(true);
    }
    QMenu* type = mnuViewParent->addMenu(QStringLiteral("PreviewType"));
    type->setObjectName(QStringLiteral("mnuPreviewTypeParent"));
    const char* const types[] = {"Original", "Optimized"};
    for (int i = 0; i < 2; ++i) {
        mnuPreviewType[std::size_t(i)] = type->addAction(QString::fromLatin1(types[i]));
        mnuPreviewType[std::size_t(i)]->setObjectName(QStringLiteral("mnuPreviewType%1").arg(i));
        // Both entries start unchecked, and no action group is set up here to make them exclude
        // each other.
        mnuPreviewType[std::size_t(i)]->setCheckable(true);
    }
    mnuMetadata = fncBarItem(bar, "mnuMetadata", "&Metadata");
    mnuAdjustment = fncBarItem(bar, "mnuAdjustment", "Photo &Adjustments");
    mnuFilters = fncBarItem(bar, "mnuFilters", "Photo F&ilters");
    mnuEnhancement = fncBarItem(bar, "mnuEnhancement", "Add Photo &Enhancements");
    mnuImageBasket = fncBarItem(bar, "mnuImageBasket", "I&mage Basket");
    mnuTaskBasket = fncBarItem(bar, "mnuTaskBasket", "Tas&k Basket");
    mnTools = fncBarItem(bar, "mnTools", "&Tools");
    mnuAboutParent = bar->addMenu(QStringLiteral("&Help"));
    mnuAboutParent->setObjectName(QStringLiteral("mnuAboutParent"));
    // The numbers are the cases of mnuAbout_Click, not positions in the menu, so they may skip
    // values: "Help Manual" is the fourth entry but has index 5. Renumbering a row here means
    // changing the switch too.
    const std::pair<int, const char*> help[] = {{0, "More Helps and Tips at Knowledge Base"},
                                                {1, "Visit Home Page"},
                                                {2, "-"},
                                                {5, "Help Manual"},
                                                {6, "About Tarvik Pixmoor"}};
    for (const auto& [index, caption] : help) {
        // A caption of "-" becomes a separator. It is still named and stored under its index like
        // the others, so mnuAbout has an entry for every row of the table.
        QAction* item = QLatin1String(caption) == QLatin1String("-")
                            ? mnuAboutParent->addSeparator()
                            : mnuAboutParent->addAction(QString::fromLatin1(caption));
        item->setObjectName(QStringLiteral("mnuAbout%1").arg(index));
        mnuAbout[index] = item;
    }
}

}  // namespace pixmoor

namespace pixmoor {

// Wiring ----------------------------------------------------------------------------------------

void frmMain::subConnectDispatch() {
    // The lambda copies j, because the loop variable no longer exists when the button is clicked.
    // The position in cmdBasket is also the row in kBasketButtons, so both must keep the same
    // order.
    for (int j = 0; j < int(cmdBasket.size()); ++j)
        connect(cmdBasket[std::size_t(j)], &QPushButton::clicked, this,
                [this, j] { cmdBasket_Click(std::int16_t(j)); });
    for (int k = 0; k < int(cmdJPEGTransform.size()); ++k)
        connect(cmdJPEGTransform[std::size_t(k)], &QPushButton::clicked, this,
                [this, k] { cmdJPEGTransform_Click(std::int16_t(k)); });
    connect(eb, &zuZudozodiDid::ItemClick, this,
            [this](const QString& group, const QString& key) { eb_ItemClick(group, key); });
    // These are the three titles lbl_Click has a case for; a further clickable title needs a
    // number here and a case there.
    for (int index : {27, 28, 29})
        ui::onClick(lbl.at(index), [this, index] { lbl_Click(std::int16_t(index)); });
    // Pairs each bar action with its member function, so one loop can connect them all. The
    // pointers are copied when this array is built, which is why the menu bar has to exist by
    // then.
    const std::pair<QAction*, void (frmMain::*)()> barItems[] = {
        {mnuMetadata, &frmMain::mnuMetadata_Click},     {mnuAdjustment, &frmMain::mnuAdjustment_Click},
        {mnuFilters, &frmMain::mnuFilters_Click},       {mnuEnhancement, &frmMain::mnuEnhancement_Click},
        {mnuImageBasket, &frmMain::mnuImageBasket_Click}, {mnuTaskBasket, &frmMain::mnuTaskBasket_Click},
        {mnTools, &frmMain::mnTools_Click}};
    for (const auto& [action, handler] : barItems)
        connect(action, &QAction::triggered, this, handler);
    // The init-capture gives the lambda its own copy of the index; a structured binding cannot be
    // captured by plain name before C++20. The separator is connected as well, and its index ends
    // in the default case of mnuAbout_Click.
    for (const auto& [index, item] : mnuAbout)
        connect(item, &QAction::triggered, this, [this, index = index] { mnuAbout_Click(std::int16_t(index)); });
}

// Needs the hidden form behind Dummy to exist already, as it is dereferenced at once. The handlers
// keep a pointer to this window, so they may only be called while it lives.
void frmMain::subBindMenuForms() {
    frmDummy& d = *Dummy;
    // The item index goes on unchanged as the kind, so the numbering of this menu array and the
    // keys of the dispatch table must stay in step. The same holds for mnuSavePreviewAs and
    // mnuTools below.
    d.setClickHandler(QStringLiteral("mnuSaveAs"), [this](std::int16_t i) { subSaveDocumentsBatch(i); });
    d.setClickHandler(QStringLiteral("mnuSavePreviewAs"), [this](std::int16_t i) { subSaveSingleDocument(i); });
    d.setClickHandler(QStringLiteral("mnuTools"), [this](std::int16_t i) { subTools(i); });
    // Here the menu order differs from the style numbers, so the index is translated: item 1,
    // Tile, becomes style 0. An index outside the three entries is ignored.
    d.setClickHandler(QStringLiteral("mnuDeskWallpaper"), [this](std::int16_t i) {
        if (i >= 0 && i < std::int16_t(std::size(kWallpaperStyles)))
            subSetWallapaper(kWallpaperStyles[i]);
    });
    // Shared by two menus. The index is used directly as the engine's transform number, without
    // the table that the toolbar buttons go through, and strSelectedFileName is read at the click,
    // so the file selected at that moment is turned.
    const auto transform = [this](std::int16_t i) { subJPEGTransformation(strSelectedFileName, i); };
    d.setClickHandler(QStringLiteral("mnuJPEGTransformation"), transform);
    d.setClickHandler(QStringLiteral("mnuContextJPEGTransform"), transform);
}

// Popups ----------------------------------------------------------------------------------------

void frmMain::subPopupMenu(QMenu* menu, const QPoint& globalPos) {
    // A null menu is simply not shown, which covers callers that look a menu up by name. popup
    // returns at once instead of waiting for a choice; the chosen item arrives later through its
    // own handler.
    if (menu)
        menu->popup(globalPos);
}

// At the mouse's horizontal position, just under the menu bar.
QPoint frmMain::fncUnderMenuBar() const {
    // The height comes from the top edge of the splitter, mapped from the central widget to the
    // screen, because a popup position is given in global coordinates.
    return QPoint(QCursor::pos().x(), centralWidget()->mapToGlobal(QPoint(0, splMain->y())).y());
}

// Toolbar, task pane and titles -----------------------------------------------------------------

void frmMain::cmdBasket_Click(std::int16_t index) {
    if (index < 0 || index >= std::int16_t(std::size(kBasketButtons)))
        return;
    // repaint draws the button immediately instead of queuing the update, so its state is on
    // screen before a dialog or a long job takes over.
    cmdBasket[std::size_t(index)]->repaint();
    const BasketButton& button = kBasketButtons[index];
    if (button.tool)
        subTools(button.kind);
    else
        subSaveDocumentsBatch(button.kind);
}

// The group name is compared without regard to case, the item key exactly. Clicks in other groups
// and unknown keys do nothing.
void frmMain::eb_ItemClick(const QString& group, const QString& itemKey) {
    if (group.toLower() != QLatin1String("special group"))
        return;
    for (const PaneItem& item : kPaneItems) {
        if (itemKey != QLatin1String(item.key))
            continue;
        switch (item.action) {
            case PaneAction::Preview:
                subSaveSingleDocument(item.value);
                break;
            case PaneAction::Wallpaper:
                subSetWallapaper(item.value);
                break;
            case PaneAction::Popup:
                subPopupMenu(Dummy->menu(QString::fromLatin1(item.menu)), QCursor::pos());
                break;
        }
        return;
    }
}

// Each popup opens just under the title clicked.
void frmMain::lbl_Click(std::int16_t index) {
    QLabel* label = nullptr;
    QMenu* menu = nullptr;
    switch (index) {
        case 27:
            // Title 27 has a menu only while the second tab of tbsBrowse is current; on another
            // tab the click is ignored.
            if (tbsBrowse->currentIndex() != 1)
                return;
            menu = FrameDummy->mnuTaskBasketParent;
            break;
        case 28:
            menu = Dummy->mnuSaveAsParent;
            break;
        case 29:
            // The menu follows the metadata tab: tab 0 gives the EXIF menu, any other index the
            // IPTC one.
            menu = tbsMetadata->currentIndex() == 0 ? FrameDummy->mnuEXIFParent : FrameDummy->mnuIPTCParent;
            break;
        default:
            return;
    }
    label = lbl.at(index);
    // The point (0, height) is the label's lower left corner, so the menu hangs from the title
    // wherever the mouse was.
    subPopupMenu(menu, label->mapToGlobal(QPoint(0, label->height())));
}

// Menu bar --------------------------------------------------------------------------------------

void frmMain::mnuMetadata_Click() {
    subPopupMenu(FrameDummy->mnuMetadata, fncUnderMenuBar());
}

void frmMain::mnuAdjustment_Click() {
    subPopupMenu(Dummy->mnuAdjustParent, fncUnderMenuBar());
}

void frmMain::mnuFilters_Click() {
    subPopupMenu(Dummy->mnuFiltersParent, fncUnderMenuBar());
}

void frmMain::mnuEnhancement_Click() {
    subPopupMenu(Dummy->mnuEnhancementParent, fncUnderMenuBar());
}

void frmMain::mnuImageBasket_Click() {
    // The same menu as title 28 in lbl_Click, placed under the menu bar instead of under the
    // title.
    subPopupMenu(Dummy->mnuSaveAsParent, fncUnderMenuBar());
}

void frmMain::mnuTaskBasket_Click() {
    // Opens whichever tab of tbsBrowse is current, unlike title 27, which leads to the same menu.
    subPopupMenu(FrameDummy->mnuTaskBasketParent, fncUnderMenuBar());
}

void frmMain::mnTools_Click() {
    subPopupMenu(Dummy->mnuToolsParent, fncUnderMenuBar());
}

// Help ------------------------------------------------------------------------------------------

QString frmMain::fncHomePage() {
    return QString::fromUtf8(app::kWebSite);
}

QString frmMain::fncTutorialsPage() {
    // The path brings its own leading slash, so the home page constant has to end without one or
    // the address gets two.
    return fncHomePage() + QStringLiteral("/tutorials/");
}

void frmMain::mnuAbout_Click(std::int16_t index) {
    switch (index) {
        case 0:
            vb::ResumeNext([] { modWWW::subOpenURL(fncTutorialsPage()); });
            break;
        case 1:
            vb::ResumeNext([] { modWWW::subOpenURL(fncHomePage()); });
            break;
        case 5:
            // The manual is looked for in the program folder, not in the current directory, and
            // its file path goes through the same opener as the web pages.
            vb::ResumeNext([] { modWWW::subOpenURL(QDir(app::programFolder()).filePath(QStringLiteral("Help.chm"))); });
            break;
        case 6:
            vb::ResumeNext([this] {
                // An unfilled opener slot makes the click do nothing; the message that fncOpenForm
                // shows in that case does not appear here.
                if (formOpeners().frmAbout)
                    formOpeners().frmAbout(this);
            });
            break;
        default:
            break;
    }
}

void frmMain::subShowPreferences() {
    vb::ResumeNext([this] {
        // Opens the same form as kind 9 of subTools, but stays silent when the slot is empty.
        if (formOpeners().frmPreferences)
            formOpeners().frmPreferences(this);
    });
}

// The Help menu, just under the folder toolbar's Help button.
void frmMain::subShowHelpMenu() {
    vb::ResumeNext([this] {
        // Button 3 of the folder toolbar is the Help button; the menu is the one subCreateMenuBar
        // built for the bar, so both places share its items and handlers.
        ui::CommandButton* help = cmdFolderView[3];
        subPopupMenu(mnuAboutParent, help->mapToGlobal(QPoint(0, help->height())));
    });
}

}  // namespace pixmoor
