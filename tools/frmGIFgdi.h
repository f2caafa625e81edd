#pragma once

#include "platform/gdi/Picture.h"
#include "platform/ui/ListItem.h"
#include "tools/ToolFrames.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace pixmoor {

class ImageBoxAdapter;
namespace com {
class EventSink;
}
namespace imagebox {
class ImageBox;
}
namespace modResize {
class FitImageBox;
}
namespace ui {
class CommandButton;
class ListView;
class ProgressBar;
}  // namespace ui
class NumberField;

// "Create GIF Animation": turns the image basket into one animated GIF. Every basket image
// becomes a frame, in basket order: it is prepared in the main window's work box (task
// basket, colour depth, transparent colour) and written as a temporary GIF, then the
// temporary GIFs are joined with one delay per frame and a loop count. The frame list shows
// each frame's delay and transparent colour; a preview shows the selected frame, zoomed to
// fit or at 100 %, and the transparent colour can be picked from it. Settings: gAnimatedGIF,
// read when the dialog opens and written when Generate runs.
class frmGIFgdi : public QDialog {
    Q_OBJECT
public:
    explicit frmGIFgdi(QWidget* owner = nullptr);
    ~frmGIFgdi() override;

    // Opens the dialog modally over `owner`, as the main window's batch output does.
    static void Show(QWidget* owner);

    // Fills the controls from gAnimatedGIF and the frame list from the image basket, and
    // shows the first image (run when made).
    void Form_Load();

    void cboColorDepth_Click();
    void chkAllowTransparency_Click();
    void optDelayTechnique_Click(int index);
    void optTransparency_Click(int index);
    void optZoom_Click(int index);
    void txtDelayD_Change();
    void cmdTransparentColor_Click();
    void lv_ItemClick(const ui::ListItemPtr& item);
    // Mouse events of the preview, in pixels of the shown image.
    void ibOriginal_OnMouseDown(std::int16_t button, std::int16_t shift, std::int32_t x,
                                std::int32_t y);
    void ibOriginal_OnMouseMove(std::int16_t shift, std::int32_t x, std::int32_t y);
    void ibOriginal_OnMouseUp(std::int16_t button, std::int16_t shift, std::int32_t x,
                              std::int32_t y);
    void vsOriginal_Change();
    void hsOriginal_Change();
    void cmdGenerate_Click();
    void cmdCancel_Click();
    void cmdExit_Click();

    // The temporary GIF of one frame (the work box loads `source`, applies the task basket
    // when asked, takes colour format depth + 1, the transparent colour and the LZW choice),
    // or "" when no frame could be made (`notLoaded`, when given: because no loader read it).
    QString fncGetTempGIFPath(const QString& source, int rowIndex, std::int16_t colorDepth,
                              bool allowTransparency, std::int32_t transparentColor, bool useLZW,
                              bool processTaskBasket, bool* notLoaded = nullptr);
    // The temporary frame file of the 0-based row `rowIndex`.
    static QString fncTempFramePath(int rowIndex);
    // Prepares every frame and joins them into `target`.
    void subGenerateGIF(const QString& target);

    // The six entries of the colour-depth list; entry i is the work box's colour format i + 1.
    static const std::array<const char*, 6> kColorDepths;

    // Controls, named as the form names them.
    QLabel* lblTitle = nullptr;
    QLabel* lblCaption = nullptr;
    QComboBox* cboColorDepth = nullptr;
    QCheckBox* chkProcessTaskBasket = nullptr;
    QCheckBox* chkLZW = nullptr;
    std::array<QRadioButton*, 2> optDelayTechnique{};
    QLineEdit* txtDelay = nullptr;
    QScrollBar* txtDelayD = nullptr;
    QLineEdit* txtLoopCount = nullptr;
    QScrollBar* txtLoopCountD = nullptr;
    QCheckBox* chkAllowTransparency = nullptr;
    QWidget* picTransparent = nullptr;
    std::array<QRadioButton*, 2> optTransparency{};
    QPushButton* chkSelectColor = nullptr;
    ui::CommandButton* cmdTransparentColor = nullptr;
    QLineEdit* txtTransparentColor = nullptr;
    ui::ListView* lv = nullptr;
    QLabel* lblFramesCount = nullptr;
    QWidget* picContainerOriginal = nullptr;
    std::shared_ptr<imagebox::ImageBox> ibOriginal;
    QScrollBar* vsOriginal = nullptr;
    QScrollBar* hsOriginal = nullptr;
    std::array<QPushButton*, 2> optZoom{};
    QLabel* lblZoom = nullptr;
    ui::ProgressBar* pb = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QPushButton* cmdExit = nullptr;
    // The mouse pointers of colour picking and of panning.
    gdi::PicturePtr cPicker;
    gdi::PicturePtr cRelease;

    // The temporary frame files this dialog has written (deleted when it closes).
    const QStringList& TempFrames() const { return tempFrames_; }

public slots:
    // Closing while frames are being prepared stops the run first.
    void done(int result) override;

private:
    void buildControls();
    QWidget* buildOptions();
    QWidget* buildFrames();
    void wireEvents();
    void subShowFrame(const QString& path);
    void subRefreshPreview();
    void subWriteDelay(const QString& delay);
    void subWriteColor(std::int32_t colour);
    void subShowColor(std::int32_t colour);
    void subPickColor(std::int32_t x, std::int32_t y);
    void subStoreSettings();
    void subDeleteTempFrames();
    std::int16_t fncColorDepthIndex() const;
    // What the frame of the 1-based row `position` is made of: its file, its colour and the
    // colour depth, as they are now.
    ToolFrames::FrameInputs fncFrameInputs(int position) const;
    // The colour format of the frame's depth, the transparency and the LZW choice.
    static ToolFrames::FrameShaper fncFrameShaper(bool allowTransparency, bool useLZW);

    NumberField* delayField_ = nullptr;
    NumberField* loopField_ = nullptr;
    std::shared_ptr<com::EventSink> events_;
    std::unique_ptr<modResize::FitImageBox> fit_;
    // The preview as the loading pipeline sees it.
    std::unique_ptr<ImageBoxAdapter> ibOriginalBox_;
    std::uint32_t eventsCookie_ = 0;
    QStringList tempFrames_;
    bool generating_ = false;
    bool closeAfterRun_ = false;
    bool picking_ = false;
};

}  // namespace pixmoor
