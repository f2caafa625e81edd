#pragma once

#include "batch/ImageBoxAdapter.h"
#include "batch/loading/cGDIP.h"
#include "core/helpers/modResize.h"
#include "platform/ui/ColumnHeader.h"
#include "platform/ui/ListItem.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QMenu;
class QScrollBar;
class QTabBar;
class QTimer;
class QTreeView;

namespace pixmoor {

class Splitter;
class TaskEditor;
class frmDummy;
class frmFrameDummy;
struct FolderThumbnail;
class zuZudozodiDid;

namespace ui {
class CommandButton;
class ImageList;
class ListView;
class PictureBox;
class ProgressBar;
class StatusBar;
}  // namespace ui

// The main window: its five panes, the shared controls of the program (the two baskets, the
// preview and the work images), start-up and shut-down. One class written in one file per
// concern: frmMain.cpp (start-up, shut-down, shared state and settings), frmMain_Layout.cpp
// (the layout pass), frmMain_Folder.cpp (browse and folder panes, the folder listing),
// frmMain_Preview.cpp (preview and metadata panes, the preview road), frmMain_View.cpp (the
// preview's view modes), frmMain_FileInfo.cpp (the file information list), frmMain_Basket.cpp,
// frmMain_Edit.cpp (task pane and task panels), frmMain_Menus.cpp (menu bar, the hidden menu
// forms' items, toolbar, task-pane and title dispatch, Help), frmMain_Output.cpp (the output
// and tool dispatchers, batch start, multi-page outputs, basket printing) and
// frmMain_Lossless.cpp (lossless JPEG transforms).
// Every control carries its name as its objectName.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The window with every control, as the platform creates a form before it loads
    // (Form_Initialize runs first).
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The window of the running program, or nullptr.
    static frmMain* instance();

    // Start-up and shut-down --------------------------------------------------------------
    void Form_Initialize();
    // The load. False when the program must end at once without showing the window (another
    // instance runs, or memory ran out); the caller then ends the program.
    bool Form_Load();
    // The window's unload: subEnd, the other forms, the page files of the program.
    void Form_Unload();
    // Shut-down: layout back into the settings, save, shared objects released; safe to run
    // more than once.
    void subEnd();
    // Called before each set-up step with its number (1 .. 17); a throw from it fails that
    // step as any error would. Empty in the program.
    std::function<void(int step)> setupStepHook;
    // The program's single-instance test: true when another copy holds the instance lock in
    // the per-user runtime folder. Otherwise this call takes the lock, held until the unload.
    static bool fncPrevInstance();

    // Settings of the window ---------------------------------------------------------------
    void subUpdateForm();
    // How many times the last start-up read the settings (2 after the one retry).
    int settingsPasses = 0;

    // Layout -------------------------------------------------------------------------------
    void subResize();
    void tbsBrowse_Click();
    // A splitter bar was dropped: the panes are laid out again.
    void splMain_SplitComplete();
    void splRight_SplitComplete();
    void splView_SplitComplete();
    void splLeft_SplitComplete();
    void vsbView_Change();
    void hsbView_Change();
    // The preview container's rectangle for one arrangement (0 edit, 1 without metadata, 2
    // browse), fit mode and JPEG toolbar, in the pixels of the preview pane of inner size
    // paneWidth x paneHeight.
    // E and I are the task pane's width and the information strip's height: their design
    // sizes, or larger where the texts need more (fncTaskPaneWidth, picInfo's height).
    static constexpr int kDesignTaskPaneWidth = 235;
    static constexpr int kDesignInfoHeight = 45;
    static QRect fncPreviewRect(int arrangement, bool fitMode, bool jpegToolbar, int paneWidth,
                                int paneHeight, int taskPaneWidth = kDesignTaskPaneWidth,
                                int infoHeight = kDesignInfoHeight);
    int fncTaskPaneWidth() const { return taskPaneWidth_; }
    // The arrangement the splitter wiring gives now: 0 edit, 1 without metadata, 2 browse.
    int fncArrangement() const;

    // The folder shown in the folder tree (empty when none) and its selection.
    QString fncBrowsePath() const;
    void subSetBrowsePath(const QString& path);

    // Menus and dispatch (frmMain_Menus.cpp) -----------------------------------------------
    // The basket toolbar, the task pane's items, the pane titles 27 to 29 and the menu bar.
    void cmdBasket_Click(std::int16_t index);
    void eb_ItemClick(const QString& group, const QString& itemKey);
    void lbl_Click(std::int16_t index);
    void mnuMetadata_Click();
    void mnuAdjustment_Click();
    void mnuFilters_Click();
    void mnuEnhancement_Click();
    void mnuImageBasket_Click();
    void mnuTaskBasket_Click();
    void mnTools_Click();
    void mnuAbout_Click(std::int16_t index);
    void subShowPreferences();
    void subShowHelpMenu();
    // The addresses the Help menu opens: the tutorials page and the home page; both empty when
    // the build names no web site (the two items are then hidden).
    static QString fncTutorialsPage();
    static QString fncHomePage();
    // Opens the Help manual's first page in the user's browser, or tells the user where it
    // was looked for when it is missing.
    void subOpenHelpManual();

    // Output and tool dispatch (frmMain_Output.cpp) -----------------------------------------
    // Kinds are the indexes of frmDummy's mnuSaveAs, mnuSavePreviewAs and mnuTools; styles 0
    // tile, 1 centre, 2 stretch.
    void subSaveDocumentsBatch(std::int16_t kind);
    void subSaveSingleDocument(std::int16_t kind);
    void subTools(std::int16_t kind);
    void subSetWallapaper(std::int16_t style);
    // Batch start and multi-page outputs. Filter: 0 TIFF, 1 PDF, 2 both.
    void subSaveAsSinglePage();
    void subSaveAsMultiPage();
    void cmdsaveAppend_Click();
    bool fncSaveToFileDialog(std::int32_t& Filter);
    bool fncAppendToFileDialog(std::int32_t& Filter);
    QString fncSaveMultiPageFile_Dialog(bool blnAppendMode, const QString& strTitle);
    void fncAppendPreviewToExistingfile();
    // The batch driver that Save of the batch output runs with the window's lists and boxes
    // (modCommonPixmoor::fncSaveSinglePage; tests put a recorder in its place).
    std::function<bool(ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                       ui::ProgressBar& progress, ui::PictureBox& picture)>
        fncBatchDriver;
    // Basket printing and the work image.
    void subPrintBasket();
    bool fncGeneric_LoadFiles(const QString& sourceFileName, std::uint8_t& bProcessTask);

    // Lossless JPEG transforms (frmMain_Lossless.cpp) ---------------------------------------
    void cmdJPEGTransform_Click(std::int16_t index);
    void subJPEGTransformation(const QString& strJPEGFile, std::int32_t TranformIndex);
    void fncUpdateFileThumbnail(const QString& strFilePath, ui::ListView* lv, ui::ImageList* IL);
    // Asks what to do with a partial edge that a lossless transform cannot move: true with
    // `trim` set when the transform goes ahead, false when the user cancelled.
    static bool fncAskPartialEdge(const QString& strJPEGFile, int columns, int rows, bool& trim);
    // Folder listing (frmMain_Folder.cpp) --------------------------------------------------
    // The tree's folder change: an empty path (a node that is no folder) changes nothing;
    // otherwise a running listing is asked to stop and the folder is listed 200 ms later.
    void ftvBrowse_FolderChange(const QString& folderPath);
    void timerShowFiles_Timer();
    void pbQueue_Click();
    // 0 detail view, 1 thumbnail view.
    void cmdFolderView_Click(std::int16_t index);
    // The folder list's mouse and focus events that lead to the preview.
    void lvFolder_GotFocus();
    void lvFolder_ItemClick();
    void lvFolder_MouseUp(std::int16_t button, std::int16_t shift, int x, int y);
    // True while a listing runs, also while it waits in one of its yields.
    bool fncListingRuns() const { return listingRuns_; }
    // The folder the last folder change recorded.
    QString strPendingFolder;

    // Preview (frmMain_Preview.cpp) ------------------------------------------------------
    // Loads a file into the preview (the box is ibMain) and fits it; see the preview road.
    void fncReadFile(const QString& path, ImageBoxAdapter& box);
    // The preview road of a folder or basket row (Tag = path, SubItems(1) = resolution).
    void subPreviewItem(const ui::ListItemPtr& item);
    // The preview's image as it is now becomes the image as loaded (gvarOriginalImage, encoded
    // when first read).
    void subKeepImageAsLoaded();
    void subShowMetadataPane(bool blnExif, bool blnIptc);
    void subPreviewNextItem(ui::ListView* list);
    void subPreviewPreviousItem(ui::ListView* list);
    void cmdPreviewNext_Click();
    void cmdPreviewPrevious_Click();
    // Shows the JPEG-only entries of the popups for a JPEG path and makes it the file they act
    // on (strSelectedFileName); hides them otherwise.
    void fncIsJPEG(const QString& strPath);

    // View modes (frmMain_View.cpp) --------------------------------------------------------
    void mnuPreviewFit_Click(std::int16_t index);
    void subZoom(std::int16_t mode);
    void mnuPreviewType_Click(std::int16_t index);
    void cmdPreviewView_Click();
    void cmdPreviewType_Click();
    void cmdPreviewSave_Click();
    void cmdPreviewPrint_Click();
    void mnuPreview_Click();
    void sbMain_PanelClick(const QString& key);
    void subOptimizePreview(std::int16_t index);
    void fncNewFileSize(std::int16_t iBitmapType);
    // The stored print settings into an image box's print members and back (the preview and
    // the basket print with them).
    static void subPrintSettingsToBox(imagebox::ImageBox& box);
    static void subPrintSettingsFromBox(imagebox::ImageBox& box);

    // File information (frmMain_FileInfo.cpp) ---------------------------------------------
    void subFillFileInfo();
    QString fncMetadataNote(const QString& extension) const;
    static QString fncColorFormatName(std::int32_t format);
    // The camera RAW type name of an extension; empty for an extension that is no camera RAW.
    static QString fncRawTypeName(const QString& extension);

    // Folder list keys, sorting and drops (frmMain_Folder.cpp) ------------------------------
    void lvFolder_ColumnClick(const ui::ColumnHeaderPtr& column);
    void lvFolder_DblClick();
    void lvFolder_KeyPress(std::int16_t keyAscii);
    void lvFolder_KeyUp(std::int16_t keyCode, std::int16_t shift);
    void lvFolder_OLEDragDrop(int x, int y);

    // Image basket (frmMain_Basket.cpp) ----------------------------------------------------
    // Adds the selected files of the folder list to the basket.
    void cmdAddToQueue_Click();
    // True while files are added to the basket, also while the add waits in one of its yields.
    bool fncAddRuns() const { return addRuns_; }
    void cmdPages_Click(std::int16_t index);
    // The basket popup's entries: 0 album description, 1 rename, 2 remove.
    void subContextBasket(std::int16_t index);
    void subAlbumDescription();
    void lvPages_ColumnClick(const ui::ColumnHeaderPtr& column);
    void lvPages_DblClick();
    void lvPages_GotFocus();
    void lvPages_LostFocus();
    void lvPages_ItemClick();
    void lvPages_KeyPress(std::int16_t keyAscii);
    void lvPages_KeyUp(std::int16_t keyCode, std::int16_t shift);
    void lvPages_MouseUp(std::int16_t button, std::int16_t shift, int x, int y);
    // x and y in pixels from the top left of the rows; `state` a ui::DragOverConstants.
    void lvPages_OLEDragOver(int x, int y, int state);
    void lvPages_OLEDragDrop(int x, int y);

    // Public variables -------------------------------------------------------------------
    std::unique_ptr<cGDIP> gdip;
    QString strSelectedFileName;

    // Controls ---------------------------------------------------------------------------
    // Panes and splitters.
    Splitter* splMain = nullptr;
    Splitter* splRight = nullptr;
    Splitter* splView = nullptr;
    Splitter* splLeft = nullptr;
    QWidget* picBrowse = nullptr;
    QWidget* picView = nullptr;
    QWidget* PicMetadata = nullptr;
    QWidget* picFolder = nullptr;
    QWidget* PicQueue = nullptr;
    // Pane titles: 25 preview, 26 folder, 27 browse, 28 basket, 29 metadata.
    std::map<int, QLabel*> lbl;
    ui::StatusBar* sbMain = nullptr;

    // Browse pane.
    QTabBar* tbsBrowse = nullptr;
    QWidget* picFileSystem = nullptr;
    QTreeView* ftvBrowse = nullptr;
    QFileSystemModel* ftvBrowseModel = nullptr;
    ui::ListView* lvEdit = nullptr;
    QWidget* picEditBar = nullptr;
    std::array<ui::CommandButton*, 4> cmdEditBar{};

    // Preview pane.
    QWidget* picToolbarPreview = nullptr;
    ui::CommandButton* cmdPreviewPrevious = nullptr;
    ui::CommandButton* cmdPreviewNext = nullptr;
    ui::CommandButton* cmdPreviewSave = nullptr;
    ui::CommandButton* cmdPreviewPrint = nullptr;
    ui::CommandButton* cmdPreviewView = nullptr;
    ui::CommandButton* cmdPreviewType = nullptr;
    ui::CommandButton* CmdPreviewEdit = nullptr;
    ui::PictureBox* PicViewImage = nullptr;
    std::unique_ptr<ImageBoxAdapter> ibMain;
    QWidget* ibMainWidget = nullptr;
    QScrollBar* hsbView = nullptr;
    QScrollBar* vsbView = nullptr;
    QWidget* picJPEGTransformParent = nullptr;
    std::array<ui::CommandButton*, 7> cmdJPEGTransform{};
    QWidget* picInfo = nullptr;
    ui::ListView* lvInfo = nullptr;
    // Small icon 1: the mark of editable rows of the metadata lists and of the comment row.
    ui::ImageList* ilMetadata = nullptr;
    QWidget* picToolbarFilters = nullptr;
    ui::CommandButton* cmdAdjust = nullptr;
    ui::CommandButton* cmdFilters = nullptr;
    ui::CommandButton* cmdTools = nullptr;

    // Task pane and the task panels inside it.
    zuZudozodiDid* eb = nullptr;
    QWidget* picDialog = nullptr;
    QWidget* picEditPanel = nullptr;
    ui::CommandButton* cmdReset = nullptr;
    ui::CommandButton* cmdOriginalImage = nullptr;
    QWidget* picEditPreview = nullptr;
    std::array<ui::CommandButton*, 4> cmdEditPreview{};
    ui::ListView* lvEditPreview = nullptr;
    QWidget* picContrast = nullptr;
    QWidget* picBrightness = nullptr;
    QWidget* picSharpen = nullptr;
    QWidget* picBlur = nullptr;
    QWidget* picFlip = nullptr;
    QWidget* picResize = nullptr;
    QWidget* picRotate = nullptr;
    QWidget* picCrop = nullptr;
    QWidget* picWatermark = nullptr;
    QWidget* picText = nullptr;
    QWidget* picNothing = nullptr;
    QWidget* picCanvas = nullptr;
    QWidget* picFrame = nullptr;
    QWidget* picMask = nullptr;
    QWidget* picShadow = nullptr;
    QWidget* picFilters = nullptr;
    QWidget* picRedEye = nullptr;
    QComboBox* cboMergeStyle = nullptr;
    QComboBox* ComboFilter = nullptr;
    QComboBox* cboPosition = nullptr;
    QComboBox* comboFontSize = nullptr;
    QComboBox* ComboFontFamily = nullptr;

    // Metadata pane.
    QTabBar* tbsMetadata = nullptr;
    ui::ListView* lvExif = nullptr;
    ui::ListView* lvIPTC = nullptr;
    QWidget* picEXIFBar = nullptr;
    QWidget* picIPTCBar = nullptr;
    std::array<ui::CommandButton*, 6> cmdEXIFBar{};
    std::array<ui::CommandButton*, 5> cmdIPTCBar{};

    // Folder pane.
    QWidget* PicToolbarFolder = nullptr;
    std::array<ui::CommandButton*, 4> cmdFolderView{};
    ui::ListView* lvFolder = nullptr;
    ui::ImageList* ilFolder = nullptr;
    ui::ImageList* illvFolder = nullptr;
    QListWidget* fileMain = nullptr;
    QTimer* timerShowFiles = nullptr;

    // Basket pane.
    QWidget* PicToolBarQueue = nullptr;
    std::array<ui::CommandButton*, 13> cmdBasket{};
    QWidget* picLiveBar = nullptr;
    std::array<ui::CommandButton*, 4> cmdPages{};
    ui::CommandButton* cmdAddToQueue = nullptr;
    ui::ProgressBar* pbQueue = nullptr;
    ui::ProgressBar* pbAddToBasket = nullptr;
    ui::ListView* lvPages = nullptr;
    ui::ImageList* ilPages = nullptr;

    // Hidden work controls.
    std::unique_ptr<ImageBoxAdapter> ibTemp;
    ui::PictureBox* PicTiff = nullptr;
    ui::PictureBox* pTemp = nullptr;
    ui::PictureBox* pDest = nullptr;
    ui::ListView* LTemp = nullptr;
    QListWidget* lstUniqueFiles = nullptr;
    ui::ListView* lvEditBatch = nullptr;
    ui::ImageList* ilEdit = nullptr;

    // Hidden pictures of the buttons, the status bar and the task pane, by name.
    std::map<QString, ui::PictureBox*> pictures;
    ui::PictureBox* picture(const QString& name) const;

    // Menu bar.
    QAction* mnuPreview = nullptr;
    QMenu* mnuViewParent = nullptr;
    std::array<QAction*, 2> mnuPreviewFit{};
    std::array<QAction*, 2> mnuPreviewType{};
    QAction* mnuMetadata = nullptr;
    QAction* mnuAdjustment = nullptr;
    QAction* mnuFilters = nullptr;
    QAction* mnuEnhancement = nullptr;
    QAction* mnuImageBasket = nullptr;
    QAction* mnuTaskBasket = nullptr;
    QAction* mnTools = nullptr;
    QMenu* mnuAboutParent = nullptr;
    std::map<int, QAction*> mnuAbout;

    // The hidden menu forms, loaded by Form_Load.
    std::unique_ptr<frmFrameDummy> FrameDummy;
    std::unique_ptr<frmDummy> Dummy;

    // Task editing (frmMain_Edit.cpp): the handlers forward to the task editor --------------
    void CmdPreviewEdit_Click();
    void cmdOriginalImage_Click();
    void cmdEditBar_Click(std::int16_t Index);
    void cmdEditPreview_Click(std::int16_t Index);
    void lvEdit_ItemClick(const ui::ListItemPtr& item);
    void lvEditPreview_ItemClick(const ui::ListItemPtr& item);
    void subLoadFilters();
    void subLoadTaskPanel();
    // The preview toolbar's buttons that pop up the task menus.
    void cmdAdjust_Click();
    void cmdFilters_Click();
    void cmdTools_Click();
    // The task panels, their controls and the edit state.
    std::unique_ptr<TaskEditor> taskEditor;
    // The preview's mouse events: the mouse tools of the task panels and the "File" popup.
    void ibMain_OnMouseDown(std::int16_t Button, std::int16_t Shift, std::int32_t X,
                            std::int32_t Y);
    void ibMain_OnMouseMove(std::int16_t Shift, std::int32_t X, std::int32_t Y);
    void ibMain_OnMouseUp(std::int16_t Button, std::int16_t Shift, std::int32_t X, std::int32_t Y);

    // Private state shared by several parts of the window (public for the forms and tests).
    bool blnSuppressPreview = false;
    bool blnOptimizedView = false;
    bool blnPanelFresh = false;
    std::int16_t intSelectionState = 0;
    // The connection that brings ibMain's events to the window.
    std::uint32_t ibMainEventsCookie = 0;
    QString strActiveList;
    std::int32_t intSelectedCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Building the controls, one pane per concern.
    void subCreatePictures();
    void subCreatePanes();
    void subCreateBrowsePane();
    void subCreatePreviewPane();
    void subCreateTaskPane();
    void subCreateTaskPanels();
    void subConnectTaskEditing();
    void subFitTaskPaneToPanels();
    void subConnectPreviewMouse();
    void subBindTaskMenus();
    void subPopupTaskMenu(QMenu* menu, QWidget* button);
    void subCreateMetadataPane();
    void subCreateFolderPane();
    void subCreateBasketPane();
    void subCreateHiddenControls();
    void subCreateStatusBar();
    void subCreateMenuBar();

    // The load's steps and the set-up.
    void subSetup();
    void subSetupStep(int step);
    void subSetupSelectionPen();
    void subSetHelpFile();
    void subSetStatusPictures();
    void subJoinSplitters();
    void subSetButtonPictures();
    void subRemoveButtonPictures();
    void subFillFixedLists();
    void subSetupTaskPane();
    void subLoadMenuForms();
    void subBindSharedControls();
    // The click handlers of the hidden menu forms' items and of the window's own dispatch
    // controls (menu bar, basket and JPEG toolbars, task pane, pane titles).
    void subBindMenuForms();
    void subConnectDispatch();

    // Dispatch pieces.
    void subPopupMenu(QMenu* menu, const QPoint& globalPos);
    QPoint fncUnderMenuBar() const;
    QString fncChooseFile(const QString& title, const QString& filter);
    void subCopyMetadataTo(bool exif);
    void subImportMetadata();
    void subJPEGComment();
    bool fncConfirmReplacingSources();
    void subPrintRow(int row, bool workBox);

    // Settings.
    // The column widths the settings keep: the list and its column, the member of the settings
    // record, its first-run value and the widest the column grows to fit its contents.
    struct StoredColumnWidth {
        ui::ListView* list;
        int column;
        std::int16_t* width;
        std::int16_t firstRun;
        int limit;
    };
    std::vector<StoredColumnWidth> fncStoredColumnWidths() const;
    void subLoadSettings();
    void subApplyStoredLayout(bool retryDamaged);
    void subReadBackLayout();
    void subDeleteProgramPages();

    // The pairs of picture buttons and their pictures (set-up step 15), in that order.
    std::vector<std::pair<ui::CommandButton*, ui::PictureBox*>> fncPictureButtons() const;
    // The order in which shut-down restores them (shut-down step 8).
    std::vector<ui::CommandButton*> fncButtonsToRestore() const;

    // Folder listing and preview pieces.
    void subConnectFolderPane();
    void subConnectPreviewPane();
    void subConnectBasketPane();
    void subBindBasketAdding();
    void subEndAdd();
    void subConnectFolderList();
    void subShowFilesInFolder(QString path);
    void subListFolder(const QString& path);
    // One name of the listed folder; `thumbnail` is the file's thumbnail made on a worker (the
    // thumbnail view) or nullptr (the detail view).
    bool fncListFile(const QString& folder, const QString& name, FolderThumbnail* thumbnail);
    // The detail view's Resolution text of a file: width X height X bits per pixel from its
    // header; empty for an extension whose header is not read.
    static QString fncDetailResolution(const QString& fullPath, const QString& extension);
    void subSetDetailView();
    void subSetThumbnailView();
    void subShowFolderView();
    void subFillFileMain(const QString& path);
    QString fncFileMainPath() const;
    bool fncLoadThroughPipeline(const QString& path);
    void subFinishReadFile(const QString& path, std::int32_t& line);
    void subPopupBelow(QMenu* menu, QWidget* button);
    QMenu* fncMenuBarMenu(const char* name) const;

    // Layout pieces.
    void subLayoutBrowsePane();
    void subLayoutMetadataPane();
    void subLayoutFolderPane();
    void subLayoutBasketPane();
    void subLayoutPreviewPane();
    void subLayoutImageState();
    void subStackOptionPanels();
    bool fncEnforceMinimumSize();

    // The preview's image box and its window as the fit routine sees them.
    class PreviewFit : public modResize::FitImageBox {
    public:
        explicit PreviewFit(frmMain& window) : window_(window) {}
        QWidget* widget() override;
        bool AutoZoom() const override;
        std::int32_t ZoomedWidth() const override;
        std::int32_t ZoomedHeight() const override;
        std::int32_t ImageWidth() const override;
        std::int32_t ImageHeight() const override;

    private:
        void syncClientSize() const;
        frmMain& window_;
    };
    std::unique_ptr<PreviewFit> previewFit_;
    int taskPaneWidth_ = kDesignTaskPaneWidth;
    // The folder the program selected in the tree, until it has been scrolled into view.
    QString strTreeScrollPending_;
    bool listingRuns_ = false;
    bool addRuns_ = false;
    std::optional<QString> listingWaiting_;
    QString helpFile_;  // the Help manual's first page
    bool loaded_ = false;
    bool ended_ = false;
    int resizeDepth_ = 0;
};

}  // namespace pixmoor
