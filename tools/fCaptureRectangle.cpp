/*
 * Runs a small state machine over a full-screen shot: armed, drawing, selected, then resizing or
 * moving and back to selected. ShowPicture() loads the shot and arms the editor; the box's mouse
 * events then change the corners x1, y1, x2, y2, and cmdBar_Click() accepts or cancels. Outline
 * and handles are toggled into the image, so the two shown flags must match what is drawn, and a
 * figure has to be erased with its old coordinates before these change. The hover test leaves its
 * result in intHit, which the next press and double click read.
 */
#include "tools/fCaptureRectangle.h"

#include "batch/baskets/MainWindowBaskets.h"
#include "core/helpers/SelectionFrame.h"
#include "core/helpers/modButtonPicture.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/shell/ShellWindows.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/DoEvents.h"
#include "tools/DefaultForm.h"
#include "tools/ToolImageBox.h"
#include "tools/frmCapture.h"
#include "tools/modCapture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <cstdlib>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// Over the window's top strip of this height the tool bar comes back.
constexpr int kToolbarReveal = 10;

// The pictures of the four tool bar buttons: new rectangle, accept, tool bar, cancel.
gdi::PicturePtr fncBarPicture(int index) {
    static const QStyle::StandardPixmap kPictures[] = {
        QStyle::SP_FileDialogNewFolder, QStyle::SP_DialogApplyButton,
        QStyle::SP_TitleBarShadeButton, QStyle::SP_DialogCancelButton};
    const QIcon icon = QApplication::style()->standardIcon(kPictures[index]);
    return gdi::Picture::fromImage(icon.pixmap(16, 16).toImage());
}

}  // namespace

fCaptureRectangle::fCaptureRectangle()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool) {
    // Closing the window does not delete it; its lifetime is left to DefaultForm, reached through
    // Unload().
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    buildForm();
}

fCaptureRectangle::~fCaptureRectangle() {
    // The buttons are child widgets, deleted only by the QWidget base after this body, so they are
    // still valid here.
    for (QPushButton* button : cmdBar)
        modButtonPicture::subRemoveButtonPicture(button);
}

fCaptureRectangle& fCaptureRectangle::Default() {
    return DefaultForm<fCaptureRectangle>::instance();
}

bool fCaptureRectangle::Loaded() {
    return DefaultForm<fCaptureRectangle>::loaded();
}

void fCaptureRectangle::Unload() {
    DefaultForm<fCaptureRectangle>::unload();
}

void fCaptureRectangle::buildForm() {
    ImageBox1 = std::make_unique<ToolImageBox>(this);
    ImageBox1->call(&ImageBox::Set_ShowScrollBars, false);
    ImageBox1->call(&ImageBox::Set_AutoZoom, false);
    ImageBox1->call(&ImageBox::Set_Zoom, 100.0);
    // Without tracking, Qt sends moves only while a button is held, and the hover test of the
    // selected state would not run.
    ImageBox1->widget()->setMouseTracking(true);
    ImageBox1->OnMouseDown = [this](std::int16_t, std::int16_t, std::int32_t x, std::int32_t y) {
        ImageBox1_OnMouseDown(x, y);
    };
    ImageBox1->OnMouseMove = [this](std::int16_t, std::int32_t x, std::int32_t y) {
        ImageBox1_OnMouseMove(x, y);
    };
    ImageBox1->OnMouseUp = [this](std::int16_t, std::int16_t, std::int32_t, std::int32_t) {
        ImageBox1_OnMouseUp();
    };
    ImageBox1->OnDblClick = [this] { ImageBox1_OnDblClick(); };

    pTemp = new ui::PictureBox(this);
    pTemp->setAutoSize(true);
    pTemp->hide();

    Toolbar1 = new QWidget(this);
    Toolbar1->setAutoFillBackground(true);
    picPosition = new QWidget(Toolbar1);
    auto* buttons = new QHBoxLayout(picPosition);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const auto at = std::size_t(i);
        picBar[at] = new ui::PictureBox(this);
        picBar[at]->setAutoSize(true);
        picBar[at]->setPicture(fncBarPicture(i));
        picBar[at]->hide();
        cmdBar[at] = new QPushButton(picPosition);
        cmdBar[at]->setFixedSize(28, 24);
        buttons->addWidget(cmdBar[at]);
        connect(cmdBar[at], &QPushButton::clicked, this, [this, i] { cmdBar_Click(i); });
    }
    picPosition->adjustSize();
}

void fCaptureRectangle::Form_Load() {
    const int width = modCapture::fncScreenWidth();
    const int height = modCapture::fncScreenHeight();
    setGeometry(0, 0, width, height);
    for (std::size_t i = 0; i < cmdBar.size(); ++i)
        modButtonPicture::subSetButtonPicture(cmdBar[i], picBar[i]);
    intState = stIdle;
    ImageBox1->call(&ImageBox::Set_PenMode, imagebox::pmNotXor);
    ImageBox1->call(&ImageBox::Set_PenStyle, imagebox::psDash);
    ImageBox1->widget()->setGeometry(0, 0, width, height);
    picPosition->move(5, 5);
    // The 10 is the 5 pixel margin above the buttons and the same below: 24 pixel buttons give a
    // bar 34 high.
    Toolbar1->setGeometry(0, 0, width, picPosition->height() + 10);
    cmdBar_Click(0);
    Toolbar1->raise();
    Toolbar1->show();
}

void fCaptureRectangle::ShowPicture(const gdi::PicturePtr& picture) {
    fCaptureRectangle& form = Default();
    vb::DoEvents();
    // A new shot carries no outline.
    form.intState = stIdle;
    // The two flags are cleared without toggling anything: a figure still recorded as shown would
    // be drawn into the new shot by the next erase. With the state already idle, cmdBar_Click(0)
    // below skips subClearSelection() and only arms the editor.
    form.intHit = 0;
    form.blnRectangleShown_ = false;
    form.blnHandlesShown_ = false;
    form.pTemp->setPicture(picture);
    if (const gdi::PicturePtr& held = form.pTemp->Picture())
        form.ImageBox1->call(&ImageBox::Set_BMPHandle, std::int32_t(held->handle()));
    // pTemp is emptied only after the box has been given the handle, as it holds the picture the
    // handle belongs to.
    form.pTemp->setPicture(nullptr);
    form.show();
    form.cmdBar_Click(0);
}

void fCaptureRectangle::cmdBar_Click(int index) {
    QWidget* mainWindow = frmMainBaskets().frmMain;
    switch (index) {
        case 0:
            if (intState == stSelected)
                subClearSelection();
            intState = stArmed;
            break;
        case 1:
            // Nothing to crop to until a rectangle is there.
            if (intState != stSelected || !fncHasRectangle())
                return;
            subSetPointer(Qt::ArrowCursor);
            subCropToSelection();
            hide();
            frmCapture::capturePicture(2);
            shell::subShowWindow(mainWindow);
            break;
        case 2:
            Toolbar1->setVisible(!Toolbar1->isVisible());
            break;
        case 3:
            hide();
            subSetPointer(Qt::ArrowCursor);
            shell::subSetWindowState(mainWindow, shell::vbMaximized);
            shell::subShowWindow(mainWindow);
            Unload();
            break;
        default:
            break;
    }
}

bool fCaptureRectangle::fncHasRectangle() const {
    // A rectangle without width or height does not count: a press at (40, 40) released at (90, 40)
    // has y1 equal to y2 and cannot be accepted.
    return x1 != x2 && y1 != y2;
}

void fCaptureRectangle::subSetPointer(Qt::CursorShape shape) {
    MousePointer = shape;
    ImageBox1->widget()->setCursor(shape);
}

void fCaptureRectangle::subToggleRectangle() {
    // The + 1 makes the outline run through x2, y2 itself. A press at (5, 5) without a move is
    // drawn as 5, 5, 6, 6.
    ImageBox1->call(&ImageBox::Rectangle, x1, y1, x2 + 1, y2 + 1);
    blnRectangleShown_ = !blnRectangleShown_;
}

void fCaptureRectangle::subDrawRectangle() {
    if (!blnRectangleShown_)
        subToggleRectangle();
}

void fCaptureRectangle::subEraseRectangle() {
    if (blnRectangleShown_)
        subToggleRectangle();
}

void fCaptureRectangle::subDrawHandles() {
    // Handles are drawn solid. The pen style in use is read first and put back, because the
    // outline must be erased with the same dashes it was drawn with.
    const auto style = ImageBox1->get<imagebox::TxPenStyle>(&ImageBox::Get_PenStyle);
    ImageBox1->call(&ImageBox::Set_PenStyle, imagebox::psSolid);
    for (std::size_t i = 1; i <= 8; ++i) {
        const Handle& h = handles[i];
        if (!h.visible)
            continue;
        // Two nested squares of 3 and 5 pixels around the handle's centre: at x 50 they span 49 to
        // 51 and 48 to 52.
        ImageBox1->call(&ImageBox::Rectangle, h.x - 1, h.y - 1, h.x + 2, h.y + 2);
        ImageBox1->call(&ImageBox::Rectangle, h.x - 2, h.y - 2, h.x + 3, h.y + 3);
    }
    ImageBox1->call(&ImageBox::Set_PenStyle, style);
    blnHandlesShown_ = !blnHandlesShown_;
}

void fCaptureRectangle::subEraseHandles() {
    if (blnHandlesShown_)
        subDrawHandles();
}

void fCaptureRectangle::subComputeHandles() {
    const auto computed = SelectionFrame{x1, y1, x2, y2}.fncHandles();
    for (std::size_t i = 0; i < computed.size(); ++i)
        handles[i + 1] = {computed[i].intX, computed[i].intY, computed[i].blnVisible};
}

void fCaptureRectangle::subClearSelection() {
    // Erasing needs the old corners and handle positions, so both calls come before the reset.
    subEraseHandles();
    subEraseRectangle();
    intState = stIdle;
    x1 = y1 = x2 = y2 = 0;
    for (Handle& h : handles)
        h.visible = false;
}

void fCaptureRectangle::subCropToSelection() {
    // Dragging from the lower right to the upper left leaves x1 greater than x2, so the corners
    // are sorted: 300 and 100 become left 100, right 300.
    const std::int32_t left = std::min(x1, x2);
    const std::int32_t right = std::max(x1, x2);
    const std::int32_t top = std::min(y1, y2);
    const std::int32_t bottom = std::max(y1, y2);
    ImageBox1->call(&ImageBox::SelectRectangle, left, top, right, bottom);
    // The selection is set before this call zeroes the corners, and the outline is erased before
    // the crop, which would otherwise keep it in the result.
    subClearSelection();
    ImageBox1->call(&ImageBox::CropToSelection);
}

void fCaptureRectangle::ImageBox1_OnMouseDown(std::int32_t x, std::int32_t y) {
    if (intState == stArmed) {
        x1 = x2 = x;
        y1 = y2 = y;
        intState = stDrawing;
    } else if (intState == stSelected) {
        // The handles vanish for the drag and come back at their new places in
        // ImageBox1_OnMouseUp().
        subEraseHandles();
        if (intHit == kHitInside) {
            intState = stMoving;
            // Records where the rectangle was grabbed: with x1 at 100, a press at 130 gives dx 30,
            // which subMove() receives with each move.
            dx = x - x1;
            dy = y - y1;
            subSetPointer(Qt::SizeAllCursor);
        } else {
            intState = stResizing;
        }
    }
}

void fCaptureRectangle::subHitTest(std::int32_t x, std::int32_t y) {
    // handles counts from 1 while fncHitTest() takes eight entries from 0, so entry 1 goes to
    // index 0.
    std::array<tSelectionHandle, 8> shown{};
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i] = {handles[i + 1].x, handles[i + 1].y, handles[i + 1].visible};
    const SelectionFrame frame{x1, y1, x2, y2};
    intHit = frame.fncHitTest(shown, x, y);
    subSetPointer(frame.fncPointer(intHit));
}

void fCaptureRectangle::ImageBox1_OnMouseMove(std::int32_t x, std::int32_t y) {
    switch (intState) {
        case stArmed:
            subSetPointer(Qt::CrossCursor);
            break;
        case stDrawing:
            subSetPointer(Qt::CrossCursor);
            subEraseRectangle();
            x2 = x;
            y2 = y;
            subDrawRectangle();
            break;
        case stSelected:
            subHitTest(x, y);
            break;
        case stResizing:
        case stMoving: {
            subEraseRectangle();
            SelectionFrame frame{x1, y1, x2, y2};
            if (intState == stResizing)
                frame.subResize(intHit, x, y);
            else
                frame.subMove(x, y, dx, dy);
            // The frame works on copies of the corners, so they are written back before the
            // redraw.
            x1 = frame.X1;
            y1 = frame.Y1;
            x2 = frame.X2;
            y2 = frame.Y2;
            subDrawRectangle();
            break;
        }
        default:
            break;
    }
}

void fCaptureRectangle::ImageBox1_OnMouseUp() {
    if (intState != stDrawing && intState != stResizing && intState != stMoving)
        return;
    intState = stSelected;
    // A press without a move leaves a one-pixel rectangle that was never drawn.
    subDrawRectangle();
    // Erase, compute, draw, in this order: toggling at new positions would leave the old handles
    // in the image.
    subEraseHandles();
    subComputeHandles();
    subDrawHandles();
}

void fCaptureRectangle::ImageBox1_OnDblClick() {
    // intHit is the last hover result; inside the rectangle a double click accepts, elsewhere it
    // switches the tool bar.
    if (intHit == kHitInside) {
        cmdBar_Click(1);
        return;
    }
    Toolbar1->setVisible(!Toolbar1->isVisible());
    subSetPointer(Qt::ArrowCursor);
}

void fCaptureRectangle::Form_DblClick() {
    cmdBar_Click(3);
}

void fCaptureRectangle::Form_MouseMove(std::int32_t, std::int32_t y) {
    if (y < kToolbarReveal)
        Toolbar1->show();
}

void fCaptureRectangle::mouseDoubleClickEvent(QMouseEvent*) {
    Form_DblClick();
}

void fCaptureRectangle::mouseMoveEvent(QMouseEvent* event) {
    Form_MouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

}  // namespace pixmoor
