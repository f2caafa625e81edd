#pragma once

#include "batch/tasks/TaskCatalogue.h"
#include "core/helpers/SelectionFrame.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListItem.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTextEdit;

namespace pixmoor {

namespace imagebox {
class ImageBox;
}
class Splitter;
class zuZudozodiDid;

namespace ui {
class PictureBox;
}

// Task editing in the main window: edit mode and the task pane's groups, the switch between
// task panels with their last-used values, and the controls of the seventeen option panels.
// The main window owns the panes; it binds what this part needs of them in `Window` at start-up
// and forwards its handlers here. The preview box, the task lists and the edit snapshots are
// those of frmMainBaskets().
//
// One class written in one file per concern: TaskEditor.cpp (edit mode, task rows, back to the
// original), TaskEditor_Panels.cpp (the panels' controls), TaskEditor_Load.cpp (the panel switch
// and loader), TaskEditor_Controls.cpp (the controls' handlers), TaskEditor_Preview.cpp (Preview
// and the parameters it writes), TaskEditor_Filter.cpp (the effect preview) and
// TaskEditor_Confirm.cpp (Confirm, the last-used values and Reset).
class TaskEditor : public QObject {
    Q_OBJECT
public:
    // What the editor reaches of the main window.
    struct Window {
        QWidget* owner = nullptr;  // dialogs are centred over it
        Splitter* splMain = nullptr;
        Splitter* splRight = nullptr;
        Splitter* splView = nullptr;
        QWidget* picView = nullptr;
        QWidget* picToolbarFilters = nullptr;
        ui::CommandButton* CmdPreviewEdit = nullptr;
        ui::CommandButton* cmdPreviewType = nullptr;
        zuZudozodiDid* eb = nullptr;
        bool* blnPanelFresh = nullptr;
        std::function<bool()> blnOptimizedView;
        std::function<void()> subResize;
        // The preview box's selection: cancelled whenever a panel loads.
        std::function<void()> CancelSelection;
        // Confirm and Reset of the task panel and the selection tools of the preview; bound by
        // the parts that build them. An unbound slot is skipped.
        std::function<void()> cmdOK_Click;
        std::function<void()> cmdReset_Click;
        std::function<void()> subClearSelection;
        // The state of the selection frame, kept by the main window (0 idle, 1 armed,
        // 2 drawing, 3 adjustable, 4 resizing, 5 moving); cleared after a crop.
        std::int16_t* intSelectionState = nullptr;
        // The size of the preview box's window on the form, in pixels.
        std::function<QSize()> fncPreviewControlSize;
        // The preview box itself, for the mouse tools: the frame on its overlay, its pixels,
        // zoom and mouse selections. Without it the tools stay idle.
        imagebox::ImageBox* ibMainBox = nullptr;
        // Prepares the JPEG items of the preview's "File" popup and opens it at the pointer.
        std::function<void()> subPopupFileMenu;
    };

    // The seventeen panels (children of picDialog, made by the main window) in which the
    // controls are built, and the button row with cmdReset and cmdOriginalImage.
    struct Panels {
        QWidget* picDialog = nullptr;
        QWidget* picEditPanel = nullptr;
        ui::CommandButton* cmdReset = nullptr;
        ui::CommandButton* cmdOriginalImage = nullptr;
        QWidget *picContrast = nullptr, *picBrightness = nullptr, *picSharpen = nullptr,
                *picBlur = nullptr, *picFlip = nullptr, *picResize = nullptr, *picRotate = nullptr,
                *picCrop = nullptr, *picWatermark = nullptr, *picText = nullptr,
                *picNothing = nullptr, *picCanvas = nullptr, *picFrame = nullptr,
                *picMask = nullptr, *picShadow = nullptr, *picFilters = nullptr,
                *picRedEye = nullptr;
        QComboBox *cboMergeStyle = nullptr, *ComboFilter = nullptr, *cboPosition = nullptr,
                  *comboFontSize = nullptr, *ComboFontFamily = nullptr;
    };

    TaskEditor(Window window, const Panels& panels, QObject* parent = nullptr);
    ~TaskEditor() override;

    Window& window() { return window_; }

    // Edit mode (TaskEditor.cpp) -----------------------------------------------------------
    // True while both splView's and splMain's first panes are empty.
    bool fncInEditMode() const;
    // Edit mode takes up the image just loaded into the preview (the next or previous photo):
    // its edit size, its confirmed image with the task basket applied, no pending preview.
    void subEditLoadedImage();
    void CmdPreviewEdit_Click();
    void cmdOriginalImage_Click();
    void lvEdit_ItemClick(const ui::ListItemPtr& item);
    void lvEditPreview_ItemClick(const ui::ListItemPtr& item);

    // Panel switch and loader (TaskEditor_Load.cpp) ----------------------------------------
    void subLoadFilters();
    void subLoadTaskPanel();
    void ChangeControls(std::int16_t Min, std::int16_t Max, std::int16_t Value,
                        std::int16_t iDFrame);
    // The panel shown for a task id (nullptr for an id without one) and its pane caption.
    QWidget* fncTaskPanel(std::int32_t id) const;
    static QString fncTaskCaption(std::int32_t id);
    // The message of the panel for no task and of the panels without options.
    static const QString kNoTaskText;
    static const QString kNoOptionsText;

    // A check box's value as stored and written in parameters (0 unchecked, 1 checked, 2 greyed),
    // and a stored value put into a check box (outside 0..2 clamped).
    static int fncCheckValue(const QCheckBox* box);
    static void subSetCheckValue(QCheckBox* box, int value);

    // The stored slider value of an effect task (and its colour, for the three effects with one);
    // nullptr for other ids.
    static std::int16_t* fncStoredFilterValue(std::int32_t id);
    static std::int32_t* fncStoredFilterColor(std::int32_t id);

    // Preview (TaskEditor_Preview.cpp, TaskEditor_Filter.cpp) -------------------------------
    // Applies the current task to the preview from the panel's controls and writes its
    // parameters. A failure is reported and the preview goes back to the confirmed image.
    void cmdApply_Click();
    // The effect preview: draws the current effect task from the slider and colour button.
    void subApplyFilter();

    // Confirm and Reset (TaskEditor_Confirm.cpp) --------------------------------------------
    void cmdOK_Click();
    void subStoreTaskSettings();
    void cmdReset_Click();
    // Undoes an unconfirmed preview; the panel is reloaded unless `keepPanel`.
    void fncResetPreview(bool keepPanel);

    // Handlers of the panel controls (TaskEditor_Controls.cpp) ----------------------------
    void subEnableTaskButtons(bool blnEnabled);
    // Marks the panel changed: blnSettingsChanged and Preview and Confirm enabled.
    void subMarkChanged();
    void subLoadWatermarkImage(const QString& path);
    void cmdSelectMerge_Click();
    void subPickColor(ui::CommandButton* button);
    void cmdAngle_Click(int index);
    void txtResizeWidth_Change();
    void txtResizeHeight_Change();
    void picWatermarkImage_MouseMove(double x, double y);
    void picWatermarkImage_MouseUp();

    // Mouse tools on the preview (TaskEditor_Mouse.cpp) ---------------------------------
    // Handlers of ibMain's mouse events: Button 1 left, 2 right, 4 middle; positions in
    // pixels of the picture as shown. Shift is not used.
    void ibMain_OnMouseDown(std::int16_t Button, std::int16_t Shift, std::int32_t X,
                            std::int32_t Y);
    void ibMain_OnMouseMove(std::int16_t Shift, std::int32_t X, std::int32_t Y);
    void ibMain_OnMouseUp(std::int16_t Button, std::int16_t Shift, std::int32_t X, std::int32_t Y);
    void subComputeSelectionHandles();
    // Draws the visible handles; called again, erases them.
    void subDrawSelectionHandles();
    // Erases the handles and the frame that are shown, and resets the frame tool.
    void subClearSelection();
    // The arming check boxes, run when their value changes (by the user or from code).
    void chkCropMouse_Click();
    void chkRedEye_Click();
    void chkSelectLocation_Click();
    void chkCropBackColor_Click();
    // The frame tool's state (intSelectionState of the main window).
    std::int16_t& fncSelectionState();

    // Edit state ---------------------------------------------------------------------------
    bool blnSettingsChanged = false;
    std::int32_t lngEditWidth = 0;
    std::int32_t lngEditHeight = 0;
    bool blnHeightFromWidth = false;
    bool blnWidthFromHeight = false;
    bool blnPickTransparentColor = false;
    QString strWatermarkFile;
    std::int16_t intFrameStyle = 0;
    bool blnSelectLocation = false;
    bool blnCropMouse = false;
    std::int32_t lngSelectionType = 0;
    // Positions picked with the mouse on the preview, in preview pixels of the picture as shown
    // (zoomed or not): the selection frame's corners, the crop drag's start and end, the text
    // position and the merged picture's top left.
    std::int32_t intSelX1 = 0, intSelY1 = 0, intSelX2 = 0, intSelY2 = 0;
    std::int32_t lngCropX1 = 0, lngCropY1 = 0, lngCropX2 = 0, lngCropY2 = 0;
    std::int32_t lngTextX = 0, lngTextY = 0;
    std::int32_t lngMergeLeft = 0, lngMergeTop = 0;
    // The frame's handles (entry i - 1 is handle i), the last hover result (0 nothing, 1..8
    // a handle, 9 inside), the pointer's offset from (X1, Y1) while the frame moves, and the
    // picture pixel of the last back-colour sample.
    std::array<tSelectionHandle, 8> atHandles{};
    std::int16_t intHandleHit = 0;
    std::int32_t intDragOffsetX = 0, intDragOffsetY = 0;
    std::int32_t lngPickX = 0, lngPickY = 0;

    // Controls -----------------------------------------------------------------------------
    Panels p;
    ui::CommandButton* cmdOK = nullptr;
    ui::CommandButton* cmdApply = nullptr;
    QWidget* picLocation = nullptr;
    QCheckBox* chkSelectLocation = nullptr;
    QWidget* FrameBackColor = nullptr;
    ui::CommandButton* picCropBackColor = nullptr;
    QCheckBox* chkCropBackColor = nullptr;

    QLabel* lblNothing = nullptr;
    QSlider* sldFilters = nullptr;
    QLabel* lblFilters = nullptr;

    std::array<QRadioButton*, 2> optCropSelect{};
    QWidget* frameCropFixed = nullptr;
    QWidget* frameCropMouse = nullptr;
    QCheckBox* chkCropMouse = nullptr;
    QLabel *lblSelectRegionStart = nullptr, *lblSelectRegionEnd = nullptr;
    QCheckBox* chkRedEye = nullptr;
    QLabel* lblSelectLocation = nullptr;
    QLineEdit *txtCropTop = nullptr, *txtCropLeft = nullptr, *txtCropRight = nullptr,
              *txtCropBot = nullptr;
    QComboBox* cmbCrop = nullptr;

    std::array<QRadioButton*, 2> optResize{};
    QWidget* frameResize = nullptr;
    QWidget* FrameScale = nullptr;
    QLineEdit *txtResizeWidth = nullptr, *txtResizeHeight = nullptr, *txtScale = nullptr;
    QCheckBox *chkResizeRatio = nullptr, *chkResizeResample = nullptr;

    std::array<QLineEdit*, 4> txtCanvasCustom{};
    std::array<QRadioButton*, 2> optFlip{};

    QLineEdit* txtDegrees = nullptr;
    QScrollBar* sbDegrees = nullptr;
    QCheckBox* chkRotateResample = nullptr;
    std::array<ui::CommandButton*, 4> cmdAngle{};

    QSlider *sldBrightness = nullptr, *sldContrast = nullptr, *sldBlur = nullptr,
            *sldSharpen = nullptr, *sldMask = nullptr, *sldWatermarkTransparency = nullptr;
    QLabel *lblBrightessValue = nullptr, *lblContrastValue = nullptr, *lblBlur = nullptr,
           *lblSharpen = nullptr, *lblMask = nullptr, *lblWatermarkTransparency = nullptr;
    QCheckBox *chkBrRed = nullptr, *chkBrGreen = nullptr, *chkBrBlue = nullptr;
    QCheckBox *chkConRed = nullptr, *chkConGreen = nullptr, *chkConBlue = nullptr;

    std::array<QRadioButton*, 2> OptFrameStyle{};
    QWidget* picFrameImage = nullptr;
    QWidget* picFrameColor = nullptr;
    std::array<QRadioButton*, 8> OptFrameImage{};
    QLineEdit* txtFrameSize = nullptr;
    QScrollBar* vsFrameSize = nullptr;
    QCheckBox* chkFrameImageResizeCanvas = nullptr;

    std::array<QRadioButton*, 8> OptMask{};
    QCheckBox* chkMaskTransparent = nullptr;
    std::array<QRadioButton*, 8> OptShadow{};

    QCheckBox* chkWatermarkTransparent = nullptr;
    QWidget* picTransparentOptions = nullptr;
    ui::CommandButton* picWatermarkTransparentColor = nullptr;
    QCheckBox* chkWatermarkTransparentColor = nullptr;
    ui::CommandButton* cmdSelectMerge = nullptr;
    QWidget* picWatermarkImageContainer = nullptr;
    ui::PictureBox* picWatermarkImage = nullptr;
    QLabel* lblWatermarkResolution = nullptr;

    QTextEdit* txtDraw = nullptr;
    QCheckBox *chkTextBold = nullptr, *chkTextItalic = nullptr, *chkTextUnderline = nullptr;
    QCheckBox* chkTransparent = nullptr;
    QCheckBox* chkAntiAlias = nullptr;
    ui::CommandButton* cmdTextBackground = nullptr;
    ui::CommandButton* cmdTextColor = nullptr;
    QWidget* picTextOrientation = nullptr;
    QWidget* picTextAlignment = nullptr;
    QWidget* picTextOrientationCustom = nullptr;
    std::array<QRadioButton*, 2> OptTextOrientation{};
    std::array<QRadioButton*, 3> OptTextAlignment{};
    QLineEdit* txtTextAngle = nullptr;
    QScrollBar* vsbTextAngle = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Preview: the steps that may fail, which the callers trap, and the parameters per task.
    void subPreview();
    void subPreviewTask(std::int32_t id, std::array<QString, kTaskParameterCount>& par);
    void subPreviewCrop(std::array<QString, kTaskParameterCount>& par);
    void subPreviewResize(std::array<QString, kTaskParameterCount>& par);
    void subPreviewWatermark(std::array<QString, kTaskParameterCount>& par);
    void subPreviewText(std::array<QString, kTaskParameterCount>& par);
    void subPreviewRedEye();
    // Puts the confirmed image back after a failed preview.
    void subRestoreConfirmed();
    // The writes of the current task's last-used values, each value converted already.
    std::vector<std::function<void()>> fncTaskSettingWrites() const;

    // Edit mode.
    void subEnterEditMode();
    // The preview's size as the edit size, in the resize fields too.
    void subTakeEditSize();
    // No pending preview; the preview, with the task basket applied in the Original view, as
    // the confirmed image.
    void subConfirmLoadedImage();
    void subLeaveEditMode();
    void subTaskRowClick(bool fromPreviewList);

    // Building the panels (TaskEditor_Panels.cpp).
    void subCreateButtonRow();
    void subCreateCropPanel();
    void subCreateResizePanel();
    void subCreateSimplePanels();
    void subCreateSliderPanels();
    void subCreateFramePanels();
    void subCreateWatermarkPanel();
    void subCreateTextPanel();
    void subSizePanels();

    // Wiring the handlers (TaskEditor_Controls.cpp).
    void subConnectControls();
    void subConnectNumberFields();
    void subConnectChoices();
    void subConnectSliders();
    void subConnectButtons();

    // The loader's parts (TaskEditor_Load.cpp).
    void subLoadPanelFor(std::int32_t id);
    void subLoadCrop();
    void subLoadResize();
    void subLoadFrame();
    void subLoadWatermark();
    void subLoadText();
    void subShowNoOptions();

    // Mouse tools (TaskEditor_Mouse.cpp).
    void subConnectMouseTools();
    SelectionFrame fncSelectionFrame() const;
    void subSetFrame(const SelectionFrame& frame);
    // Draws the frame; called again, erases it.
    void subDrawFrame();
    void subEraseFrame();
    void subEraseHandles();
    void subSampleBackColor(std::int32_t x, std::int32_t y);
    void subShowPickedLocation(std::int32_t x, std::int32_t y);

    Window window_;
    // Whether the frame and the handles are on the preview's overlay now: a figure is drawn a
    // second time (erased) only while it is shown.
    bool blnFrameShown_ = false;
    bool blnHandlesShown_ = false;
    std::int16_t intSelectionStateOwn_ = 0;
    // The task whose panel is loaded: the task a pending preview belongs to.
    std::int32_t lngPanelTask_ = 0;
};

}  // namespace pixmoor
