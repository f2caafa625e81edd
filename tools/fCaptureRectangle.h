#pragma once

#include "platform/gdi/Picture.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QPushButton;

namespace pixmoor {

template <class Form>
class DefaultForm;

namespace ui {
class PictureBox;
}
class ToolImageBox;

// The capture rectangle editor: a borderless window over the whole screen showing a screen
// shot at its real size, on which the user draws a rectangle, adjusts it with eight handles or
// moves it, and accepts it to crop the shot (handed on through frmCapture.capturePicture(2)).
// The outline and the handles are drawn into the shot itself with the NotXor pen, so drawing
// a figure a second time erases it exactly; none of it is left when the shot is cropped.
//
// One instance, loaded on first use; accepting hides it, cancelling unloads it.
class fCaptureRectangle : public QWidget {
    Q_OBJECT
public:
    // Editing states.
    enum State : std::int16_t {
        stIdle = 0,
        stArmed = 1,  // the next press starts a rectangle
        stDrawing = 2,
        stSelected = 3,  // a rectangle and its handles are shown
        stResizing = 4,
        stMoving = 5,
    };
    // What lies under the pointer: 0 nothing, 1..8 a handle, 9 the inside of the rectangle.
    static constexpr std::int16_t kHitInside = 9;

    struct Handle {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool visible = false;
    };

    static fCaptureRectangle& Default();
    static bool Loaded();
    static void Unload();
    // Shows `picture` at its real size over the whole screen and arms a new rectangle.
    static void ShowPicture(const gdi::PicturePtr& picture);

    void Form_Load();
    // 0 new rectangle, 1 accept (crop), 2 hide or show the tool bar, 3 cancel.
    void cmdBar_Click(int index);
    void ImageBox1_OnMouseDown(std::int32_t x, std::int32_t y);
    void ImageBox1_OnMouseMove(std::int32_t x, std::int32_t y);
    void ImageBox1_OnMouseUp();
    void ImageBox1_OnDblClick();
    void Form_DblClick();
    void Form_MouseMove(std::int32_t x, std::int32_t y);

    void subClearSelection();
    void subComputeHandles();
    // Draws the visible handles, or erases them when they are drawn.
    void subDrawHandles();
    void subCropToSelection();

    std::int16_t intState = stIdle;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::array<Handle, 9> handles{};  // 1..8; entry 0 unused
    std::int16_t intHit = 0;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    // The mouse pointer over the shot.
    Qt::CursorShape MousePointer = Qt::ArrowCursor;

    QWidget* Toolbar1 = nullptr;
    QWidget* picPosition = nullptr;
    std::array<QPushButton*, 4> cmdBar{};
    std::array<ui::PictureBox*, 4> picBar{};
    std::unique_ptr<ToolImageBox> ImageBox1;
    ui::PictureBox* pTemp = nullptr;

    ~fCaptureRectangle() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class DefaultForm<fCaptureRectangle>;
    fCaptureRectangle();
    void buildForm();
    // The outline through both corners: drawn when it is not shown, erased when it is.
    void subToggleRectangle();
    void subDrawRectangle();
    void subEraseRectangle();
    void subEraseHandles();
    void subSetPointer(Qt::CursorShape shape);
    // The hover test of the selected state: the handle or the inside under the pointer.
    void subHitTest(std::int32_t x, std::int32_t y);
    // True when the rectangle covers 1 x 1 pixel steps or more on both axes.
    bool fncHasRectangle() const;

    bool blnRectangleShown_ = false;
    bool blnHandlesShown_ = false;
};

}  // namespace pixmoor
