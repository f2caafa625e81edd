#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchTable.h"
#include "platform/gdi/Picture.h"

#include <memory>

namespace pixmoor::com {

// The standard picture object (IPictureDisp) of a bitmap picture: Handle (the value
// property), Type, Width and Height in HiMetric units. It keeps its picture alive.
class OlePicture : public IDispatch {
public:
    static constexpr ParamType kParamType = ParamType::Picture;

    explicit OlePicture(gdi::PicturePtr picture) : picture_(std::move(picture)) {}
    const gdi::PicturePtr& picture() const { return picture_; }

    HRESULT GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) override;
    HRESULT Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo, std::uint32_t* argErr) override;

    HRESULT Get_Handle(std::int32_t& value);
    HRESULT Get_Type(std::int16_t& value);
    HRESULT Get_Width(std::int32_t& value);
    HRESULT Get_Height(std::int32_t& value);

private:
    gdi::PicturePtr picture_;
};

using OlePicturePtr = std::shared_ptr<OlePicture>;

}  // namespace pixmoor::com
