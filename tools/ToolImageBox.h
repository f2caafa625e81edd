#pragma once

#include "core/helpers/modResize.h"
#include "imagebox/ZimbrelImpl1/ImageBox.h"
#include "platform/com/HResult.h"
#include "platform/gdi/Picture.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace pixmoor {

// An image box placed on a side tool's form: the box (made through the class factory by its
// ProgID), its window inside the form, and its events handed to the form's handlers. The form
// calls the box's members through call() and get(), which turn a failed member into vb::Err
// with kImageBoxFailure and the box's message, as every image box reports its failures.
class ToolImageBox : public modResize::FitImageBox {
public:
    using HRESULT = com::HRESULT;

    explicit ToolImageBox(QWidget* parent);
    ~ToolImageBox() override;
    ToolImageBox(const ToolImageBox&) = delete;
    ToolImageBox& operator=(const ToolImageBox&) = delete;

    imagebox::ImageBox& box() { return *box_; }

    // Calls a member of the box with its arguments.
    template <typename... Params, typename... Args>
    void call(HRESULT (imagebox::ImageBox::*member)(Params...), Args&&... args) {
        check((box_.get()->*member)(std::forward<Args>(args)...));
    }
    // Reads a property through its getter; index arguments come first.
    template <typename T, typename... Params, typename... Args>
    T get(HRESULT (imagebox::ImageBox::*getter)(Params...), Args&&... args) {
        T value{};
        check((box_.get()->*getter)(std::forward<Args>(args)..., value));
        return value;
    }
    // Throws vb::Err kImageBoxFailure with the failed member's message.
    static void check(HRESULT result);

    // The image as a picture (nullptr without one).
    gdi::PicturePtr Picture();

    // What fitting the box into its container reads.
    QWidget* widget() override { return widget_; }
    bool AutoZoom() const override;
    std::int32_t ZoomedWidth() const override;
    std::int32_t ZoomedHeight() const override;
    std::int32_t ImageWidth() const override;
    std::int32_t ImageHeight() const override;

    // The events of the box (buttons 1 left, 2 right, 4 middle; coordinates in pixels of the
    // displayed image surface). Empty handlers ignore their event.
    std::function<void(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)>
        OnMouseDown;
    std::function<void(std::int16_t shift, std::int32_t x, std::int32_t y)> OnMouseMove;
    std::function<void(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y)>
        OnMouseUp;
    std::function<void()> OnDblClick;
    std::function<void()> OnAcquire;

private:
    void raise(com::DispId event, const std::vector<com::Variant>& args);
    void syncClientSize() const;

    std::shared_ptr<imagebox::ImageBox> box_;
    QPointer<QWidget> widget_;
    std::uint32_t cookie_ = 0;
};

}  // namespace pixmoor
