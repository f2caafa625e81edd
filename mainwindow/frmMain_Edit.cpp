// The task pane of edit mode, the stack of task option panels inside it, and their fixed lists.
#include "mainwindow/frmMain.h"

#include "controls/taskpane/zuZudozodiDid.h"
#include "core/helpers/modFontsCombo.h"
#include "mainwindow/FormBuilder.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "mainwindow/frmDummy.h"
#include "platform/com/EventSink.h"
#include "platform/vb/ResumeNext.h"
#include "tasks/TaskEditor.h"
#include "tasks/TaskMenus.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

namespace {

// The items of the task pane's special group, in order: key, caption, icon key ("" for the
// separators, which have no icon).
struct TaskPaneItem {
    const char* key;
    const char* caption;
    // Not always the same word as the key: "adjustments" uses the icon "adjustment", and both
    // metadata exports share "save_metadata".
    const char* icon;
};
// subSetupTaskPane adds these rows one by one from top to bottom, so a row's place here sets its
// place in the group. The two separators carry different keys, sep1 and sep2, which keeps each key
// in the table distinct.
const TaskPaneItem kSpecialGroupItems[] = {
    {"save_image", "Save as image document", "save_image"},
    {"save_advanced", "Save with interactive preview", "save_advanced"},
    {"save_greeting", "Save as greeting image", "save_greeting"},
    {"save_screensaver", "Save As screensaver", "save_screensaver"},
    {"save_HTMLArt", "Save as HTML art", "save_HTMLArt"},
    {"save_append", "Append to an existing file", "save_append"},
    {"save_EXIF", "Export EXIF Info to file", "save_metadata"},
    {"save_IPTC", "Export IPTC Info to file", "save_metadata"},
    {"print", "Print", "print"},
    {"sep1", "", ""},
    {"wallpaper_center", "Set as Wallpaper - Center", "wallpaper_center"},
    {"wallpaper_stretch", "Set as Wallpaper - Stretch", "wallpaper_stretch"},
    {"wallpaper_tile", "Set as Wallpaper - Tile", "wallpaper_tile"},
    {"sep2", "", ""},
    {"adjustments", "Image Adjustment", "adjustment"},
    {"filters", "Image Filters", "filters"},
    {"add", "Add Enhancement", "enhancement"},
};

}  // namespace

// Builds the pane and the two bodies it will host, but does not join them; subSetupTaskPane does
// that. It has to run before subCreateTaskPanels, which parents its panels to picDialog and hands
// the buttons made here to the task editor. picView and ilEdit must already be set.
void frmMain::subCreateTaskPane() {
    eb = named<zuZudozodiDid>(picView, "eb");
    eb->resize(kDesignTaskPaneWidth, 300);
    eb->hide();
    picDialog = panel(this, "picDialog", 0, 0, 225, 304);
    // Sits at the foot of picDialog: 196 + 108 = 304, the full height of the dialog. The option
    // panels are 195 high and start at 0, so they end just above it.
    picEditPanel = panel(picDialog, "picEditPanel", 0, 196, 225, 108);
    cmdReset = button(picEditPanel, QStringLiteral("cmdReset"), QStringLiteral("     Reset"),
                      {0, 52, 100, 25});
    cmdOriginalImage = button(picEditPanel, QStringLiteral("cmdOriginalImage"),
                              QStringLiteral("     Original"), {102, 52, 100, 25});
    picEditPreview = panel(this, "picEditPreview", 0, 0, 225, 160);
    // The position in this list is the button's index, and a click passes that same index on to
    // subTaskBasket, so tips and basket actions must stay in the same order.
    const char* const tips[] = {"Create a new task basket",
                                "Open an existing task basket from file (.TBF)",
                                "Save the current task basket to file (.TBF)",
                                "Remove the selected task item from the task basket"};
    // Four buttons, 30 wide and set edge to edge at x = 0, 30, 60 and 90, fill the first 120 of
    // the 225 pixels.
    for (int i = 0; i < 4; ++i)
        cmdEditPreview[std::size_t(i)] = button(picEditPreview, indexed("cmdEditPreview", i), {},
                                                {i * 30, 0, 30, 25}, QString::fromLatin1(tips[i]));
    lvEditPreview = formbuilder::reportList(picEditPreview, "lvEditPreview",
                                            {QStringLiteral("Confirmed Tasks")}, 200);
    // Starts 2 pixels below the 25 pixel high buttons. This is only a first size, as
    // subFitTaskPaneToPanels sets the geometry again once the real panel width is known.
    lvEditPreview->setGeometry(0, 27, 225, 130);
    lvEditPreview->setSmallIcons(ilEdit);
    // Until the task pane hosts them, the two group bodies stay out of sight.
    picDialog->hide();
    picEditPreview->hide();
}

// The seventeen option panels, stacked in the task options; the controls whose lists the
// set-up fills sit in their panels.
void frmMain::subCreateTaskPanels() {
    // Holds the addresses of the member pointers, not their values, so that the loop below can
    // store each new panel in its member.
    QWidget** const panels[] = {&picContrast, &picBrightness, &picSharpen, &picBlur, &picFlip,
                                &picResize,   &picRotate,     &picCrop,    &picWatermark,
                                &picText,     &picNothing,    &picCanvas,  &picFrame,
                                &picMask,     &picShadow,     &picFilters, &picRedEye};
    // Must match the order and length of panels above. The loop counts by panels alone, so a
    // missing name would be read past the end of this array, and a swapped one would give a panel
    // another panel's object name.
    const char* const names[] = {"picContrast", "picBrightness", "picSharpen", "picBlur",
                                 "picFlip",     "picResize",     "picRotate",  "picCrop",
                                 "picWatermark", "picText",      "picNothing", "picCanvas",
                                 "picFrame",    "picMask",       "picShadow",  "picFilters",
                                 "picRedEye"};
    // All panels get the same rectangle and start hidden, so they lie on top of one another and
    // are meant to be shown one at a time.
    for (std::size_t i = 0; i < std::size(panels); ++i) {
        *panels[i] = panel(picDialog, names[i], 0, 0, 225, 195);
        (*panels[i])->hide();
    }
    cboMergeStyle = named<QComboBox>(picWatermark, "cboMergeStyle");
    cboMergeStyle->setGeometry(8, 8, 120, 22);
    ComboFilter = named<QComboBox>(picText, "ComboFilter");
    ComboFilter->setGeometry(8, 8, 120, 22);
    ComboFontFamily = named<QComboBox>(picText, "ComboFontFamily");
    ComboFontFamily->setGeometry(8, 8, 150, 22);
    // Shares a row with the font family box: that one ends at 8 + 150 = 158, this one runs from
    // 162 to 217, inside the 225 pixel panel.
    comboFontSize = named<QComboBox>(picText, "comboFontSize");
    comboFontSize->setGeometry(162, 8, 55, 22);
    cboPosition = named<QComboBox>(picText, "cboPosition");
    cboPosition->setGeometry(8, 34, 150, 22);
    // Has to stay last, because the panel and combo pointers are copied for the task editor there.
    // A control created after this call would reach the editor unset.
    subConnectTaskEditing();
}

// The task editor builds the panels' controls and reaches the window through its bindings.
void frmMain::subConnectTaskEditing() {
    // Most widgets go in as plain pointers, copied now, so they must exist before this point.
    // State and actions go in as addresses or callbacks, which see the window as it is at the time
    // of use.
    TaskEditor::Window window;
    window.owner = this;
    window.splMain = splMain;
    window.splRight = splRight;
    window.splView = splView;
    window.picView = picView;
    window.picToolbarFilters = picToolbarFilters;
    window.CmdPreviewEdit = CmdPreviewEdit;
    window.cmdPreviewType = cmdPreviewType;
    window.eb = eb;
    // Passed by address, so the window and the editor share one flag and a change by either is
    // seen by both. The same holds for intSelectionState below, while blnOptimizedView can only be
    // read through its callback.
    window.blnPanelFresh = &blnPanelFresh;
    window.blnOptimizedView = [this] { return blnOptimizedView; };
    window.subResize = [this] { subResize(); };
    window.CancelSelection = [this] { ibMain->box().CancelSelection(); };
    // taskEditor is still to be assigned when this callback and the next are made. That works
    // because they read the member when called, but it also means the editor's constructor must
    // not call them.
    window.cmdOK_Click = [this] { taskEditor->cmdOK_Click(); };
    window.cmdReset_Click = [this] { taskEditor->cmdReset_Click(); };
    window.intSelectionState = &intSelectionState;
    // Without a preview widget the answer is a default QSize, which is -1 by -1 and invalid, not 0
    // by 0. Users of the size should test for it.
    window.fncPreviewControlSize = [this] { return ibMainWidget ? ibMainWidget->size() : QSize(); };
    // Takes the address of the box once, so ibMain must exist by now and the same box must stay
    // alive for as long as the editor uses it.
    window.ibMainBox = &ibMain->box();
    // The two steps are wrapped separately so that an error in the JPEG check does not stop the
    // menu from opening. The result of fncIsJPEG is dropped; it is called for its effect alone.
    window.subPopupFileMenu = [this] {
        vb::ResumeNext([&] { fncIsJPEG(ibMain->Tag()); });
        vb::ResumeNext([&] { Dummy->mnuSavePreviewAsParent->popup(QCursor::pos()); });
    };
    TaskEditor::Panels panels;
    panels.picDialog = picDialog;
    panels.picEditPanel = picEditPanel;
    panels.cmdReset = cmdReset;
    panels.cmdOriginalImage = cmdOriginalImage;
    panels.picContrast = picContrast;
    panels.picBrightness = picBrightness;
    panels.picSharpen = picSharpen;
    panels.picBlur = picBlur;
    panels.picFlip = picFlip;
    panels.picResize = picResize;
    panels.picRotate = picRotate;
    panels.picCrop = picCrop;
    panels.picWatermark = picWatermark;
    panels.picText = picText;
    panels.picNothing = picNothing;
    panels.picCanvas = picCanvas;
    panels.picFrame = picFrame;
    panels.picMask = picMask;
    panels.picShadow = picShadow;
    panels.picFilters = picFilters;
    panels.picRedEye = picRedEye;
    panels.cboMergeStyle = cboMergeStyle;
    panels.ComboFilter = ComboFilter;
    panels.cboPosition = cboPosition;
    panels.comboFontSize = comboFontSize;
    panels.ComboFontFamily = ComboFontFamily;
    // window is moved from here and must not be used afterwards. The two calls that follow need
    // the finished editor: the first measures the panels after the editor has laid them out, the
    // second lets mouse events through to it.
    taskEditor = std::make_unique<TaskEditor>(std::move(window), panels);
    subFitTaskPaneToPanels();
    subConnectPreviewMouse();

    // These connections are made with lambdas, which Qt cannot recognise as duplicates. Running
    // this function twice for the same buttons would make one click run its handler twice, so it
    // belongs to set-up only.
    connect(CmdPreviewEdit, &QPushButton::clicked, this, [this] { CmdPreviewEdit_Click(); });
    // One count drives both button rows, so cmdEditPreview must have at least as many filled
    // entries as cmdEditBar.
    for (std::size_t i = 0; i < cmdEditBar.size(); ++i) {
        // Each lambda needs its own copy of the number, since i has moved on by the time a button
        // is clicked.
        const auto index = std::int16_t(i);
        connect(cmdEditBar[i], &QPushButton::clicked, this,
                [this, index] { cmdEditBar_Click(index); });
        connect(cmdEditPreview[i], &QPushButton::clicked, this,
                [this, index] { cmdEditPreview_Click(index); });
    }
    connect(lvEdit, &ui::ListView::ItemClick, this,
            [this](const ui::ListItemPtr& item) { lvEdit_ItemClick(item); });
    connect(lvEditPreview, &ui::ListView::ItemClick, this,
            [this](const ui::ListItemPtr& item) { lvEditPreview_ItemClick(item); });
    connect(cmdAdjust, &QPushButton::clicked, this, [this] { cmdAdjust_Click(); });
    connect(cmdFilters, &QPushButton::clicked, this, [this] { cmdFilters_Click(); });
    connect(cmdTools, &QPushButton::clicked, this, [this] { cmdTools_Click(); });
}

// The panels laid themselves out at the default font: the task basket group takes their width,
// and the task pane is widened where its design width cannot hold them and a scroll bar.
void frmMain::subFitTaskPaneToPanels() {
    // Reads the width picDialog has now, which may exceed the 225 it was created with. Both group
    // bodies end up equally wide.
    const int body = picDialog->width();
    picEditPreview->resize(body, picEditPreview->height());
    // 27 is the height kept for the button row. With picEditPreview at its initial 160, the list
    // gets 133 and reaches the bottom edge.
    lvEditPreview->setGeometry(0, 27, body, picEditPreview->height() - 27);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // For a body of 225 and a scroll bar of 17 the needed width is 225 + 16 + 17 = 258. The pane
    // takes this only if it is more than the design width, so it never gets narrower than
    // designed.
    taskPaneWidth_ = std::max(kDesignTaskPaneWidth, body + 16 + scrollBar);
    eb->resize(taskPaneWidth_, eb->height());
}

// The preview box raises its mouse events through its event connection.
void frmMain::subConnectPreviewMouse() {
    using imagebox::IImageBoxEvent;
    // The handler captures the window as a plain pointer, so no event may arrive after the window
    // is gone.
    auto sink = std::make_shared<com::EventSink>(
        [this](com::DispId id, const std::vector<com::Variant>& args) {
            const auto arg = [&args](std::size_t i) { return com::EventSink::argument(args, i); };
            switch (id) {
                case imagebox::evOnMouseDown:
                    // Button and Shift are narrowed to 16 bits to suit the handlers, while the
                    // coordinates keep their 32 bits.
                    ibMain_OnMouseDown(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
                    break;
                // A move carries no button, so its arguments are shifted by one against the other
                // two events: 0 is Shift, 1 is X and 2 is Y.
                case imagebox::evOnMouseMove:
                    ibMain_OnMouseMove(std::int16_t(arg(0)), arg(1), arg(2));
                    break;
                case imagebox::evOnMouseUp:
                    ibMain_OnMouseUp(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
                    break;
                // Other events of the box reach this sink too and are deliberately ignored.
                default:
                    break;
            }
        });
    ibMain->box().Advise(sink, ibMainEventsCookie);
}

// This and the two handlers below use taskEditor without a null test. They can rely on it because
// subConnectTaskEditing creates the editor before it connects the mouse events.
void frmMain::ibMain_OnMouseDown(std::int16_t Button, std::int16_t Shift, std::int32_t X,
                                 std::int32_t Y) {
    taskEditor->ibMain_OnMouseDown(Button, Shift, X, Y);
}

void frmMain::ibMain_OnMouseMove(std::int16_t Shift, std::int32_t X, std::int32_t Y) {
    taskEditor->ibMain_OnMouseMove(Shift, X, Y);
}

void frmMain::ibMain_OnMouseUp(std::int16_t Button, std::int16_t Shift, std::int32_t X,
                               std::int32_t Y) {
    taskEditor->ibMain_OnMouseUp(Button, Shift, X, Y);
}

// The items of the task menus choose the task to edit.
void frmMain::subBindTaskMenus() {
    TaskMenus::MenuSteps steps;
    // A function and not a value, so that each menu click sees the edit mode of that moment and
    // not the one in force when the menus were bound.
    steps.glngEditMode = [] { return frmMainBaskets().glngEditMode; };
    steps.CmdPreviewEdit_Click = [this] { CmdPreviewEdit_Click(); };
    steps.subLoadFilters = [this] { subLoadFilters(); };
    for (const QString& array : TaskMenus::fncTaskMenuArrays()) {
        frmDummy* dummy = Dummy.get();
        // array and steps are captured by copy because both are gone when a menu item is clicked.
        // dummy is a plain pointer that takes no share in owning the form, so the form must
        // outlive its handlers.
        Dummy->setClickHandler(array, [dummy, array, steps](std::int16_t index) {
            // An index without an item is passed over. The item's text is read at the click, and
            // it is this caption, not the index, that tells subMenuClick which task was chosen;
            // rewording a menu item can therefore affect the choice.
            if (QAction* item = dummy->item(array, index))
                TaskMenus::subMenuClick(array, item->text(), steps);
        });
    }
}

void frmMain::CmdPreviewEdit_Click() {
    taskEditor->CmdPreviewEdit_Click();
}

void frmMain::cmdOriginalImage_Click() {
    taskEditor->cmdOriginalImage_Click();
}

void frmMain::cmdEditBar_Click(std::int16_t Index) {
    modSaveOpenImageList::subTaskBasket(Index);
}

// The buttons above the basket list act exactly as those of the edit bar: button 1 of either row
// ends in subTaskBasket(1).
void frmMain::cmdEditPreview_Click(std::int16_t Index) {
    cmdEditBar_Click(Index);
}

void frmMain::lvEdit_ItemClick(const ui::ListItemPtr& item) {
    taskEditor->lvEdit_ItemClick(item);
}

void frmMain::lvEditPreview_ItemClick(const ui::ListItemPtr& item) {
    taskEditor->lvEditPreview_ItemClick(item);
}

void frmMain::subLoadFilters() {
    taskEditor->subLoadFilters();
}

void frmMain::subLoadTaskPanel() {
    taskEditor->subLoadTaskPanel();
}

// The task menus pop up under their buttons, in the window's coordinates.
void frmMain::cmdAdjust_Click() {
    subPopupTaskMenu(Dummy->mnuAdjustParent, cmdAdjust);
}

void frmMain::cmdFilters_Click() {
    subPopupTaskMenu(Dummy->mnuFiltersParent, cmdFilters);
}

void frmMain::cmdTools_Click() {
    subPopupTaskMenu(Dummy->mnuEnhancementParent, cmdTools);
}

// Adds up the offset in picView first, then maps it to the window and on to the screen. With the
// toolbar at x = 10 and a button at x = 60 that is 25 high, the menu opens at (70, 25) of picView.
// The toolbar's and button's own y are left out, so both are taken to sit at the top. mapTo
// requires picView to be a descendant of this window.
void frmMain::subPopupTaskMenu(QMenu* menu, QWidget* button) {
    const QPoint at(picToolbarFilters->x() + button->x(), button->height());
    menu->popup(mapToGlobal(picView->mapTo(this, at)));
}

// Set-up step 10.
void frmMain::subSetupTaskPane() {
    // Needs the widgets from subCreateTaskPane. The old structure is cleared before anything is
    // added, so the groups are built up from nothing.
    eb->DisableUpdates(true);
    eb->ClearStructure();
    eb->SetImageList(ilEdit);
    // The text here is only the caption; the items below address the group as "Special Group".
    eb->AddSpecialGroup(QStringLiteral("Generate Document"), picture(QStringLiteral("picMultiPage"))->Picture());
    for (const TaskPaneItem& item : kSpecialGroupItems) {
        // An empty icon becomes nullopt, meaning no icon at all, and not a reference to an icon
        // whose key is empty.
        const QString icon = QString::fromLatin1(item.icon);
        eb->AddItem(QStringLiteral("Special Group"), QString::fromLatin1(item.key),
                    QString::fromLatin1(item.caption),
                    icon.isEmpty() ? std::nullopt : std::optional<PaneRef>(icon));
    }
    eb->AddGroup(QStringLiteral("Dialog"), QStringLiteral(" Task Options"), 1);
    // The group is addressed by the key given to AddGroup, so it must be added before its body is
    // set. The same goes for "Editing" below.
    eb->SetGroupChild(QStringLiteral("Dialog"), picDialog);
    eb->AddGroup(QStringLiteral("Editing"), QStringLiteral("Task Basket"), 1);
    eb->SetGroupChild(QStringLiteral("Editing"), picEditPreview);
}

// Set-up step 16: the fixed lists of the task panels.
void frmMain::subFillFixedLists() {
    // Each list is cleared before it is filled, so a second run does not double its entries. The
    // order fixes the indexes, here Single 0 to Wrap 3; putting an entry in the middle would shift
    // those after it.
    cboMergeStyle->clear();
    cboMergeStyle->addItems({QStringLiteral("Single"), QStringLiteral("Centre"),
                             QStringLiteral("Tile"), QStringLiteral("Wrap")});
    ComboFilter->clear();
    ComboFilter->addItems({QStringLiteral("Bilinear"), QStringLiteral("Hermite"),
                           QStringLiteral("Bell"), QStringLiteral("B-Spline"),
                           QStringLiteral("Lanczos"), QStringLiteral("Mitchell")});
    cboPosition->clear();
    // The nine fixed places run row by row, so the index is row * 3 + column: Centre-Right is 1 *
    // 3 + 2 = 5. The mouse position follows them as index 9.
    cboPosition->addItems({QStringLiteral("Top-Left"), QStringLiteral("Top-Centre"),
                           QStringLiteral("Top-Right"), QStringLiteral("Centre-Left"),
                           QStringLiteral("Centre"), QStringLiteral("Centre-Right"),
                           QStringLiteral("Bottom-Left"), QStringLiteral("Bottom-Centre"),
                           QStringLiteral("Bottom-Right"), QStringLiteral("Mouse-Click Position")});
    comboFontSize->clear();
    // Gives 93 entries, with size s at index s - 8; size 12, for example, is at index 4.
    for (int size = 8; size <= 100; ++size)
        comboFontSize->addItem(QString::number(size));
    modFontsCombo::fncFillFontsCombo(ComboFontFamily, true);
}

}  // namespace pixmoor
