#include "tools/ToolImageBox.h"

#include "batch/BatchImageBox.h"
#include "imagebox/ZimbrelImpl1/IImageBox.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OlePicture.h"
#include "platform/com/Variant.h"
#include "platform/vb/Err.h"

#include <QWidget>

#include <stdexcept>

namespace pixmoor {
namespace {

using imagebox::ImageBox;

// The argument at 0-based call position `position` (the parameters arrive last first).
std::int32_t toolEventArgument(const com::DispParams& params, std::size_t position) {
    const std::size_t count = params.Args.size();
    if (position >= count)
        return 0;
    com::Variant value;
    if (com::VariantChangeType(value, params.Args[count - 1 - position], com::VT_I4) < 0)
        return 0;
    return *value.get<std::int32_t>();
}

}  // namespace

// The form's end of the box's event connection.
class ToolImageBox::Sink : public com::IDispatch {
public:
    explicit Sink(ToolImageBox& owner) : owner_(owner) {}
    HRESULT GetIDsOfNames(const QStringList&, std::vector<com::DispId>&) override {
        return com::DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(com::DispId id, std::uint16_t, com::DispParams& params, com::Variant*,
                   com::ExcepInfo*, std::uint32_t*) override {
        owner_.raise(id, params);
        return com::S_OK;
    }

private:
    ToolImageBox& owner_;
};

ToolImageBox::ToolImageBox(QWidget* parent) : box_(ImageBox::Create()) {
    if (!box_)
        throw std::runtime_error("The image box class is not registered");
    widget_ = box_->Widget(parent);
    check(box_->Advise(std::make_shared<Sink>(*this), cookie_));
}

ToolImageBox::~ToolImageBox() {
    box_->Unadvise(cookie_);
}

void ToolImageBox::check(HRESULT result) {
    if (result >= 0)
        return;
    const std::optional<com::ErrorInfo> info = com::GetErrorInfo();
    throw vb::Err(kImageBoxFailure,
                  info ? info->Description : QStringLiteral("Unexpected failure"),
                  QString::fromLatin1(imagebox::kImageBoxErrorSource));
}

gdi::PicturePtr ToolImageBox::Picture() {
    const auto picture = get<com::OlePicturePtr>(&ImageBox::Get_Picture);
    return picture ? picture->picture() : nullptr;
}

bool ToolImageBox::AutoZoom() const {
    bool value = false;
    box_->Get_AutoZoom(value);
    return value;
}

std::int32_t ToolImageBox::ZoomedWidth() const {
    std::int32_t value = 0;
    box_->Get_ZoomedWidth(value);
    return value;
}

std::int32_t ToolImageBox::ZoomedHeight() const {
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

void ToolImageBox::raise(com::DispId event, const com::DispParams& params) {
    const auto arg = [&](std::size_t position) { return toolEventArgument(params, position); };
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
