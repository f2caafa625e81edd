// The basket pane (its output toolbar, the basket buttons, the progress bars and the basket
// list), adding the folder list's files to the basket, and the basket list's handlers.
#include "mainwindow/frmMain.h"

#include "batch/BatchServices.h"
#include "batch/baskets/modSaveOpenImageList.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/helpers/BasketAdding.h"
#include "core/helpers/modListViewDrapDrop.h"
#include "generators/frmAlbumDescription.h"
#include "mainwindow/FormBuilder.h"
#include "mainwindow/frmDummy.h"
#include "platform/com/HResult.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Twips.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"
#include "platform/vb/ResumeNext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>

#include <vector>

namespace pixmoor {

using formbuilder::button;
using formbuilder::indexed;
using formbuilder::named;
using formbuilder::panel;

namespace {

namespace eh = modGlobalErrorHandling;

constexpr std::int16_t kRightButton = 2;
// Ctrl+A reaches the character-key handler as control character 1, so it is compared in
// lvPages_KeyPress and not in lvPages_KeyUp.
constexpr std::int16_t kCtrlA = 1;
// A key code, not a character: as a character 46 would be the full stop. Compare it only with what
// lvPages_KeyUp receives.
constexpr std::int16_t kKeyDelete = 46;
// The index of the last cmdPages button, so the Delete key, the popup's remove entry and that
// button all reach the same branch of subImageBasket.
constexpr std::int16_t kRemoveSelected = 3;

bool fncIsArrowKey(std::int16_t keyCode) {
    // Key codes 37 to 40 are left, up, right and down.
    return keyCode >= 37 && keyCode <= 40;
}

// The add button's names and drawing: page files "scan.tif3_<n>.tif", page rows "scan3",
// thumbnails of one-page files taken from the folder list as they are, page thumbnails drawn
// from the work box, and the paths of the files not added.
const BasketAdding::AddStyle& fncAddButtonStyle() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid through an add that yields.
    static const BasketAdding::AddStyle style = [] {
        BasketAdding::AddStyle s;
        s.redrawFolderThumbnail = false;
        s.pageThumbnailFromFile = false;
        s.pageFileStem = [](const QString& rowText) { return rowText; };
        s.pageRowText = [](const QString& baseName, int page) {
            return baseName + QString::number(page);
        };
        // For row text "scan.tif", page 2 of 5, this gives "Please wait... extracting multipage
        // file - 'scan.tif' Pages 2 of 5".
        s.pageStatus = [](const QString& rowText, int page, int pages) {
            return QStringLiteral("Please wait... extracting multipage file - '") + rowText +
                   QStringLiteral("' Pages ") + QString::number(page) + QStringLiteral(" of ") +
                   QString::number(pages);
        };
        s.notAddedByPath = true;
        return s;
    }();
    return style;
}

// The work box in which the adds split multi-page files: an image box of its own, so that the
// preview and its edit state stay as they are.
class PageWorkBoxAdapter : public BasketAdding::PageWorkBox {
public:
    void setReadImageNumber(std::int32_t page) override { box_.setReadImageNumber(page); }
    void LoadFromFile(const QString& path) override { box_.LoadFromFile(path); }
    gdi::PicturePtr Picture() override { return box_.Picture(); }
    std::int32_t ImageWidth() const override { return box_.ImageWidth(); }
    std::int32_t ImageHeight() const override { return box_.ImageHeight(); }
    void SaveToFile(const QString& path) override { box_.SaveToFile(path); }

private:
    ImageBoxAdapter box_;
};

void subSelectAllRows(ui::ListView* list) {
    for (const ui::ListItemPtr& row : list->listItems().items())
        row->setSelected(true);
}

}  // namespace

// PicQueue must exist before this runs, since the title, both toolbars, the progress bars and the
// list are built on it. No handler is attached here; subConnectBasketPane does that later.
void frmMain::subCreateBasketPane() {
    lbl[28] = formbuilder::title(PicQueue, 28, QStringLiteral(" Basket"), 80);
    PicToolBarQueue = panel(PicQueue, "PicToolBarQueue", 80, 0, 489, 29);
    // The order is the button index that cmdBasket_Click receives. The loop below reads 13
    // entries, so a button added or removed must change this list, the loop bound and the size of
    // cmdBasket together.
    const char* const tips[] = {"Generate image documents in batch",
                                "Generate Animated GIF",
                                "Generate multipage document (TIFF, PDF)",
                                "Generate HTML Photo art files in batch",
                                "Generate greeting images in batch",
                                "Generate screensaver",
                                "Generate Slide show from the image basket",
                                "Generate AVI video from the image basket",
                                "Generate a web album out of the image basket",
                                "Generate thumbnail pages from the basket",
                                "Extract frames from video file",
                                "Convert RAW Photos to JPEGs/TIFFs",
                                "Print all images in the basket in batch mode."};
    // Buttons stand 37 pixels apart: the last, index 12, starts at 444 and ends at 481, inside the
    // toolbar's width of 489.
    for (int j = 0; j < 13; ++j)
        cmdBasket[std::size_t(j)] = button(PicToolBarQueue, indexed("cmdBasket", j), {},
                                           {j * 37, 0, 37, 29}, QString::fromLatin1(tips[j]));
    picLiveBar = panel(PicQueue, "picLiveBar", 0, 27, 28, 145);
    // The order is the index that cmdPages_Click hands on to subImageBasket, so entry 3 must stay
    // the removal that kRemoveSelected names.
    const char* const pageTips[] = {"Create a new image basket",
                                    "Open an existing image basket from file (.IBF)",
                                    "Save the current image basket to file (.IBF)",
                                    "Remove the selected file items from the image basket"};
    for (int i = 0; i < 4; ++i)
        cmdPages[std::size_t(i)] = button(picLiveBar, indexed("cmdPages", i), {},
                                          {0, i * 29, 28, 29}, QString::fromLatin1(pageTips[i]));
    // The four page buttons take 4 x 29 = 116 pixels, so this one starts at 116 and ends at 145,
    // the height of the bar.
    cmdAddToQueue =
        button(picLiveBar, QStringLiteral("cmdAddToQueue"), {}, {0, 116, 28, 29},
               QStringLiteral("Add the selected files from the folder view to the image basket."));
    // The add button drives pbAddToBasket, while a drop from the folder list is given pbQueue.
    // Both stay hidden until an add needs them.
    pbQueue = named<ui::ProgressBar>(PicQueue, "pbQueue");
    pbAddToBasket = named<ui::ProgressBar>(PicQueue, "pbAddToBasket");
    for (ui::ProgressBar* bar : {pbQueue, pbAddToBasket}) {
        bar->setGeometry(0, 0, 73, 22);
        bar->hide();
    }
    // The column order is a contract: the preview road reads the resolution from SubItems(1), and
    // a move inside the list passes the number of columns after the first. A new column has to
    // keep Resolution second.
    lvPages = formbuilder::reportList(
        PicQueue, "lvPages",
        {QStringLiteral("File Name"), QStringLiteral("Resolution"), QStringLiteral("Size"),
         QStringLiteral("Type"), QStringLiteral("Path"), QStringLiteral("Description")});
    lvPages->setMultiSelect(true);
    // Rows dragged inside the list move; rows of the folder list dropped on it are added.
    lvPages->setOLEDragMode(ui::ccOLEDragAutomatic);
    // With manual dropping the list moves nothing by itself; lvPages_OLEDragOver and
    // lvPages_OLEDragDrop do the work.
    lvPages->setOLEDropMode(ui::ccOLEDropManual);
    ilPages = new ui::ImageList(this);
    ilPages->setObjectName(QStringLiteral("ilPages"));
    lvPages->setSmallIcons(ilPages);
}

// The basket pane's events, once every control exists.
void frmMain::subConnectBasketPane() {
    connect(cmdAddToQueue, &QPushButton::clicked, this, [this] { cmdAddToQueue_Click(); });
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    for (std::int16_t i = 0; i < std::int16_t(cmdPages.size()); ++i)
        connect(cmdPages[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { cmdPages_Click(i); });
    connect(lvPages, &ui::ListView::ColumnClick, this,
            [this](const ui::ColumnHeaderPtr& column) { lvPages_ColumnClick(column); });
    connect(lvPages, &ui::ListView::DblClick, this, [this] { lvPages_DblClick(); });
    connect(lvPages, &ui::ListView::ItemClick, this, [this] { lvPages_ItemClick(); });
    connect(lvPages, &ui::ListView::OLEDragOver, this,
            [this](int x, int y, int state) { lvPages_OLEDragOver(x, y, state); });
    connect(lvPages, &ui::ListView::OLEDragDrop, this,
            [this](int x, int y) { lvPages_OLEDragDrop(x, y); });
    // Focus and key events belong to the inner item view, not to the ListView around it, so these
    // handlers attach there.
    QAbstractItemView* rows = lvPages->itemView();
    ui::onGotFocus(rows, [this] { lvPages_GotFocus(); });
    ui::onLostFocus(rows, [this] { lvPages_LostFocus(); });
    ui::onCharacterKey(rows, [this](std::int16_t keyAscii) { lvPages_KeyPress(keyAscii); });
    ui::onKeyUp(
        rows, [this](std::int16_t keyCode, std::int16_t shift) { lvPages_KeyUp(keyCode, shift); });
    // Attached to the viewport, so x and y count from the top left of the rows; lvPages_MouseUp
    // relies on this when it maps them to the screen for the popup.
    ui::onMouseUp(rows->viewport(), [this](std::int16_t button, std::int16_t shift, int x, int y) {
        lvPages_MouseUp(button, shift, x, y);
    });
}

// The procedures that adding reaches outside the core: the loading pipeline's, the image
// session's and a work box of its own.
void frmMain::subBindBasketAdding() {
    BasketAdding::Services& services = BasketAdding::services();
    // The entries are read from batchServices() at this moment, so those must be set before this
    // method runs.
    services.LoadPic = batchServices().LoadPic;
    services.ResizePicture = batchServices().ResizePicture;
    // Each call makes a new box owned by the caller, so nothing from one split carries over into
    // another.
    services.newPageWorkBox = [] { return std::make_unique<PageWorkBoxAdapter>(); };
    // A QPointer turns null when the window is destroyed. With a plain pointer, a question asked
    // after that would read freed memory; here a destroyed window counts as closed, just as one
    // that has ended.
    QPointer<frmMain> window(this);
    services.fncWindowClosed = [window] { return !window || window->ended_; };
}

// Adding with the add button --------------------------------------------------------------

void frmMain::cmdAddToQueue_Click() {
    // One add at a time: an add asked for while another waits in one of its yields is dropped.
    if (addRuns_)
        return;
    addRuns_ = true;
    // Set up only after the test above, so a dropped request cannot clear the flag of the add that
    // is running. From here each way out, also an early return or an error, ends the add.
    const auto endAdd = qScopeGuard([this] { subEndAdd(); });
    // Holds the step reached, 10 to 50, which the catch block reports as the place of the failure.
    // Keep it current when steps are added.
    std::int32_t line = 0;
    try {
        line = 10;
        eh::gstrTrappingString = QStringLiteral("Adding selected files to basket!");
        // Paints the button at once, since the work below holds up ordinary painting until the
        // first yield.
        cmdAddToQueue->repaint();
        // LTemp collects the files that could not be added. Emptying it first keeps files of an
        // earlier add out of the message at the end.
        LTemp->listItems().Clear();
        line = 20;
        const int count = lvFolder->listItems().Count();
        if (count > 0) {
            pbAddToBasket->setValue(0);
            pbAddToBasket->setMax(count);
            pbAddToBasket->show();
            // The selected rows, taken now with their index in the list.
            std::vector<std::pair<int, BasketAdding::FolderRow>> selected;
            // The selection is taken before the loop because its yields let the user select other
            // rows. Entries come in list order with rising indexes, which the single forward walk
            // with `next` depends on.
            for (const ui::ListItemPtr& row : lvFolder->listItems().items())
                if (row->Selected())
                    selected.emplace_back(row->Index(),
                                          BasketAdding::fncTakeFolderRow(row, *ilFolder));
            std::vector<BasketAdding::FolderRow> rows;
            for (const auto& entry : selected)
                rows.push_back(entry.second);
            // Declared after `rows`, so `rows` outlives it, and before `into`, which keeps a
            // pointer to it.
            BasketAdding::ThumbnailsAhead ahead(rows);
            BasketAdding::Target into{*lvPages,
                                      *ilPages,
                                      *LTemp,
                                      *pbAddToBasket,
                                      [this](const QString& text) {
                                          sbMain->Panels(QStringLiteral("folder")).setText(text);
                                      },
                                      nullptr,
                                      &ahead};
            auto next = selected.begin();
            line = 30;
            // The loop walks all folder rows, not just the selected ones, so the bar shows the
            // position in the list. With rows 2 and 5 of 6 selected, it makes six passes and adds
            // a file in passes 2 and 5.
            for (int i = 1; i <= count; ++i) {
                // Yields so that the window keeps painting and answering. The user may close it in
                // here, hence the test of ended_ before any control is touched again.
                vb::DoEvents();
                if (ended_)
                    return;
                // `next` moves on only when its index is reached, and it moves even if the file
                // turns out to be in the basket already; otherwise the later rows would never
                // match.
                if (next != selected.end() && next->first == i) {
                    const BasketAdding::FolderRow& row = (next++)->second;
                    // A file that is already in the basket is passed over without a message and is
                    // not noted in LTemp here.
                    if (!BasketAdding::fncInBasket(*lvPages, *row.row)) {
                        sbMain->Panels(QStringLiteral("folder"))
                            .setText(QStringLiteral("Adding file to basket - '") + row.row->Text() +
                                     QLatin1Char('\''));
                        ui::ListItemPtr added;
                        try {
                            // Stopped ends the whole add, not just this file, and leaves without
                            // touching the controls again.
                            if (BasketAdding::fncAddFolderRow(row, fncAddButtonStyle(), into,
                                                              added) ==
                                BasketAdding::Outcome::Stopped)
                                return;
                        } catch (const vb::Err& e) {
                            // The image box's failures and a missing index leave the file out.
                            if (e.number() != com::E_UNEXPECTED &&
                                e.number() != vb::vbErrIndexOutOfBounds)
                                throw;
                        }
                    }
                }
                // Range and position are both set again after each row, because the same bar was
                // handed to fncAddFolderRow through `into`.
                pbAddToBasket->setMax(count);
                pbAddToBasket->setValue(i);
            }
            line = 40;
            // Puts the folder's path back where the "Adding file" texts stood.
            sbMain->Panels(QStringLiteral("folder")).setText(fncFileMainPath());
            pbAddToBasket->hide();
            modSaveOpenImageList::subShowBasketCount();
        }
        line = 50;
        // Runs for an empty folder list too, so the basket ends up with no row selected either
        // way.
        for (const ui::ListItemPtr& row : lvPages->listItems().items())
            row->setSelected(false);
    } catch (...) {
        // The return skips the message about files not added; the user hears of the error alone.
        eh::subHandleCurrentException(line, QStringLiteral("FrmMain.cmdAddToQueue_Click"));
        return;
    }
    BasketAdding::subTellNotAdded(*LTemp);
}

// A listing asked for while the add ran starts now: the add read the folder rows meanwhile.
void frmMain::subEndAdd() {
    // Cleared first, so that the listing started below finds no add running.
    addRuns_ = false;
    // A running listing or a window that has ended leaves the waiting request untouched.
    if (!listingWaiting_ || listingRuns_ || ended_)
        return;
    // The path is copied out because reset destroys the stored one. The reset comes before the
    // call so that a folder change recorded while the new listing yields is not wiped out
    // afterwards.
    const QString path = *listingWaiting_;
    listingWaiting_.reset();
    subShowFilesInFolder(path);
}

// The basket toolbar and popup --------------------------------------------------------------

void frmMain::cmdPages_Click(std::int16_t index) {
    modSaveOpenImageList::subImageBasket(index);
}

void frmMain::subContextBasket(std::int16_t index) {
    switch (index) {
        case 0:
            subAlbumDescription();
            break;
        // The edited text becomes the row's name as it stands.
        case 1:
            lvPages->StartLabelEdit();
            break;
        case 2:
            // The popup numbers its entries differently from the toolbar: removal is 2 here but 3
            // for subImageBasket, so the index must not be passed through.
            modSaveOpenImageList::subImageBasket(kRemoveSelected);
            break;
        default:
            break;
    }
}

// The description dialog edits the focused row's Description; only a selected row has one to
// edit.
void frmMain::subAlbumDescription() {
    vb::ResumeNext([&] {
        const ui::ListItemPtr row = lvPages->SelectedItem();
        if (lvPages->listItems().Count() == 0 || !row || !row->Selected())
            return;
        frmAlbumDescription::subShowDescription(this);
    });
}

// The basket list's handlers ---------------------------------------------------------------

void frmMain::lvPages_ColumnClick(const ui::ColumnHeaderPtr& column) {
    modListViewDrapDrop::subSortColumn(lvPages, column);
}

void frmMain::lvPages_DblClick() {
    subAlbumDescription();
}

void frmMain::lvPages_GotFocus() {
    // The name stays when the focus leaves, as lvPages_LostFocus does not clear it. The drag
    // handlers compare it to tell a move inside the basket from an add.
    strActiveList = QStringLiteral("lvPages");
}

void frmMain::lvPages_LostFocus() {
    // Stops previews from arrow keys and clicks until lvPages_ItemClick sees fewer than two rows
    // selected.
    blnSuppressPreview = true;
}

void frmMain::lvPages_ItemClick() {
    vb::ResumeNext([&] {
        // Counted afresh each time, since one click can change many rows. lvPages_MouseUp reads
        // this figure to choose between one row and several.
        intSelectedCount = 0;
        for (const ui::ListItemPtr& row : lvPages->listItems().items())
            if (row->Selected())
                ++intSelectedCount;
        // With several rows selected the flag keeps its value, so a preview that was suppressed
        // stays so.
        if (intSelectedCount < 2)
            blnSuppressPreview = false;
    });
}

void frmMain::lvPages_KeyPress(std::int16_t keyAscii) {
    if (lvPages->listItems().Count() == 0)
        return;
    if (keyAscii == kCtrlA)
        vb::ResumeNext([&] { subSelectAllRows(lvPages); });
}

void frmMain::lvPages_KeyUp(std::int16_t keyCode, std::int16_t) {
    if (lvPages->listItems().Count() == 0)
        return;
    // Tested before blnSuppressPreview, so that Delete works while previews are held back.
    if (keyCode == kKeyDelete) {
        vb::ResumeNext([&] { modSaveOpenImageList::subImageBasket(kRemoveSelected); });
        return;
    }
    if (!fncIsArrowKey(keyCode) || blnSuppressPreview)
        return;
    // Preview and layout run in separate blocks, so the panes are laid out again even when the
    // preview fails.
    vb::ResumeNext([&] { subPreviewItem(lvPages->SelectedItem()); });
    vb::ResumeNext([&] { subResize(); });
}

void frmMain::lvPages_MouseUp(std::int16_t button, std::int16_t, int x, int y) {
    if (lvPages->listItems().Count() == 0)
        return;
    if (button == kRightButton) {
        // Also true when the count is 0.
        const bool one = intSelectedCount < 2;
        if (one)
            vb::ResumeNext([&] { fncIsJPEG(lvPages->SelectedItem()->Tag()); });
        vb::ResumeNext([&] {
            // Saving the preview, the description and renaming concern a single row, so they are
            // hidden or disabled for several. Removal takes any number and stays enabled.
            Dummy->mnuSavePreviewAsParent->menuAction()->setVisible(one);
            Dummy->item(QStringLiteral("mnuContextBasket"), 0)->setEnabled(one);
            Dummy->item(QStringLiteral("mnuContextBasket"), 1)->setEnabled(one);
            Dummy->item(QStringLiteral("mnuContextBasket"), 2)->setEnabled(true);
        });
        vb::ResumeNext([&] {
            Dummy->mnuContextBasketParent->popup(
                lvPages->itemView()->viewport()->mapToGlobal(QPoint(x, y)));
        });
        // A right click ends here, so it opens the popup without loading a preview.
        return;
    }
    if (!blnSuppressPreview) {
        // With several rows selected a click only selects.
        if (intSelectedCount > 1)
            return;
        vb::ResumeNext([&] { subPreviewItem(lvPages->SelectedItem()); });
        vb::ResumeNext([&] { subResize(); });
    }
    // Gives the focus back to the rows after the preview, so the arrow keys go on from there. It
    // also runs when the preview was suppressed, but not after a click with several rows selected.
    vb::ResumeNext([&] { lvPages->itemView()->setFocus(); });
}

void frmMain::lvPages_OLEDragOver(int x, int y, int state) {
    vb::ResumeNext([&] {
        // A drag that leaves the list takes its highlight with it.
        if (state == ui::vbLeave) {
            lvPages->setDropHighlight(nullptr);
            return;
        }
        if (ilPages->listImages().Count() == 0)
            return;
        // Only rows of the basket itself are dropped at a row.
        if (strActiveList != QLatin1String("lvPages"))
            return;
        // The event brings pixels while HitTest takes twips. At 96 dots per inch a pixel is 15
        // twips, so x = 10 becomes 150.
        lvPages->setDropHighlight(
            lvPages->HitTest(x * ui::twipsPerPixel(), y * ui::twipsPerPixel()));
    });
}

void frmMain::lvPages_OLEDragDrop(int x, int y) {
    // Keeps the mouse release that ends the drag from loading a preview; the next click on a
    // single row lifts it.
    blnSuppressPreview = true;
    // What was dragged is not read: the list that last had the focus is the source.
    if (strActiveList == QLatin1String("lvFolder")) {
        // Shares its flag with the add button, so a drop during an add is ignored and the two
        // never fill the basket and LTemp together.
        if (addRuns_)
            return;
        addRuns_ = true;
        const auto endAdd = qScopeGuard([this] { subEndAdd(); });
        vb::ResumeNext([&] {
            modListViewDrapDrop::subDragFilesToNewControl_OwnImageList(
                lvFolder, ilFolder, lvPages, ilPages, LTemp, pbQueue, sbMain);
        });
        // The window may have ended while the files were added; the steps below would then use its
        // controls after shut-down.
        if (ended_)
            return;
        vb::ResumeNext(
            [&] { sbMain->Panels(QStringLiteral("folder")).setText(fncFileMainPath()); });
        vb::ResumeNext([] { modSaveOpenImageList::subShowBasketCount(); });
        vb::ResumeNext([&] { BasketAdding::subTellNotAdded(*LTemp); });
    } else if (strActiveList == QLatin1String("lvPages")) {
        // A move inside the basket adds no files, so it needs neither the add flag nor the count.
        // The last argument is the number of columns after the first: six columns give 5.
        vb::ResumeNext([&] {
            modListViewDrapDrop::subDragItemsWithinControl(
                lvPages, float(x * ui::twipsPerPixel()), float(y * ui::twipsPerPixel()),
                std::int16_t(lvPages->columnHeaders().Count() - 1));
        });
    }
}

}  // namespace pixmoor
