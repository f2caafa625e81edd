/*
 * Creates an image box, puts its window on a parent widget and passes its events on as typed
 * callbacks. Events arrive at a sink whose lambda calls raise(), which picks the handler by
 * dispatch id; calls go the other way, straight to box_. The zoomed size getters first give the
 * control the size of its window. The constructor and destructor bracket the event connection,
 * which cookie_ identifies.
 */
#include "tools/ToolImageBox.h"

#include "batch/ImageBoxAdapter.h"
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "platform/com/EventSink.h"
#include "platform/com/OlePicture.h"

#include <QWidget>

#include <stdexcept>

namespace pixmoor {
using imagebox::ImageBox;

// The order matters: the window comes from the box, and the sink captures this, so events may
// reach raise() once Advise has run.
ToolImageBox::ToolImageBox(QWidget* parent) : box_(ImageBox::Create()) {
    if (!box_)
        throw std::runtime_error("The image box class is not registered");
    widget_ = box_->Widget(parent);
    check(box_->Advise(
        std::make_shared<com::EventSink>(
            [this](com::DispId id, const std::vector<com::Variant>& args) { raise(id, args); }),
        cookie_));
}

ToolImageBox::~ToolImageBox() {
    // The sink's lambda holds a bare this, so it is disconnected while the object still exists.
    box_->Unadvise(cookie_);
}

void ToolImageBox::check(HRESULT result) {
    ImageBoxAdapter::check(result);
}

gdi::PicturePtr ToolImageBox::Picture() {
    const auto picture = get<com::OlePicturePtr>(&ImageBox::Get_Picture);
    return picture ? picture->picture() : nullptr;
}

// The result code is dropped here and in the size getters: when a getter fails without writing,
// the caller reads the preset false or 0.
bool ToolImageBox::AutoZoom() const {
    bool value = false;
    box_->Get_AutoZoom(value);
    return value;
}

// The zoom that fits follows the control's size; a hidden control gets its resize event only
// when shown again, so the box takes the size its window has been given first. Read before,
// the fit would size the window after a zoom made for its old (tiny) size.
void ToolImageBox::syncClientSize() const {
    if (widget_)
        box_->Control().SetClientSize(widget_->width(), widget_->height());
}

std::int32_t ToolImageBox::ZoomedWidth() const {
    syncClientSize();
    std::int32_t value = 0;
    box_->Get_ZoomedWidth(value);
    return value;
}

std::int32_t ToolImageBox::ZoomedHeight() const {
    syncClientSize();
    std::int32_t value = 0;
    box_->Get_ZoomedHeight(value);
    return value;
}

std::int32_t ToolImageBox::ImageWidth() const {
    std::int32_t value = 0;
    box_->Get_ImageWidth(value);
    return value;
}

std::int32_t ToolImageBox::ImageHeight() const {
    std::int32_t value = 0;
    box_->Get_ImageHeight(value);
    return value;
}

void ToolImageBox::raise(com::DispId event, const std::vector<com::Variant>& args) {
    // Arguments are read by position: button, shift, x, y for a press or release, but shift, x, y
    // for a move, which has no button.
    const auto arg = [&](std::size_t i) { return com::EventSink::argument(args, i); };
    switch (event) {
        case imagebox::evOnMouseDown:
            if (OnMouseDown)
                OnMouseDown(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
            break;
        case imagebox::evOnMouseUp:
            if (OnMouseUp)
                OnMouseUp(std::int16_t(arg(0)), std::int16_t(arg(1)), arg(2), arg(3));
            break;
        case imagebox::evOnMouseMove:
            if (OnMouseMove)
                OnMouseMove(std::int16_t(arg(0)), arg(1), arg(2));
            break;
        case imagebox::evOnDblClick:
            if (OnDblClick)
                OnDblClick();
            break;
        case imagebox::evOnAcquire:
            if (OnAcquire)
                OnAcquire();
            break;
        default:
            break;
    }
}

}  // namespace pixmoor
