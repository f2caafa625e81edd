/*
 * Presents a picture through read-only dispatch properties. Invoke goes through a shared table to
 * the getters, which ask the held picture anew on each call. Without a picture the getters still
 * succeed, giving zeros and the type vbPicTypeNone, so a caller has to look at the values and not
 * at the result code.
 */
#include "platform/com/OlePicture.h"

namespace pixmoor::com {

namespace {

constexpr VtableSlot kPictureSlots[] = {
    {"Handle", akGet}, {"Type", akGet}, {"Width", akGet}, {"Height", akGet}};
// Handle has identifier 0, the value property, so coercing a picture object to a number reads its
// handle.
constexpr MemberDecl kPictureMembers[] = {
    {"Handle", 0, akGet, "", "I4"},
    {"Type", 3, akGet, "", "I2"},
    {"Width", 4, akGet, "", "I4"},
    {"Height", 5, akGet, "", "I4"},
};

const DispatchTable& pictureTable() {
    static const Binding bindings[] = {
        bind<&OlePicture::Get_Handle>("Handle", akGet),
        bind<&OlePicture::Get_Type>("Type", akGet),
        bind<&OlePicture::Get_Width>("Width", akGet),
        bind<&OlePicture::Get_Height>("Height", akGet),
    };
    static const DispatchTable table(readMemberList(kPictureMembers, kPictureSlots), bindings);
    return table;
}

}  // namespace

HRESULT OlePicture::GetIDsOfNames(const QStringList& names, std::vector<DispId>& ids) {
    return pictureTable().GetIDsOfNames(names, ids);
}

HRESULT OlePicture::Invoke(DispId id, std::uint16_t flags, DispParams& params, Variant* result,
                           ExcepInfo* excepInfo, std::uint32_t* argErr) {
    return pictureTable().Invoke(this, id, flags, params, result, excepInfo, argErr);
}

HRESULT OlePicture::Get_Handle(std::int32_t& value) {
    // The handle is cast to 32 bits because the property is declared as I4.
    value = picture_ ? std::int32_t(picture_->handle()) : 0;
    return S_OK;
}

HRESULT OlePicture::Get_Type(std::int16_t& value) {
    value = picture_ ? std::int16_t(picture_->type()) : std::int16_t(gdi::vbPicTypeNone);
    return S_OK;
}

HRESULT OlePicture::Get_Width(std::int32_t& value) {
    value = picture_ ? picture_->width() : 0;
    return S_OK;
}

HRESULT OlePicture::Get_Height(std::int32_t& value) {
    value = picture_ ? picture_->height() : 0;
    return S_OK;
}

}  // namespace pixmoor::com
