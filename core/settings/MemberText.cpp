/*
 * Converts settings members to and from text by visiting the MemberRef variant, whose alternatives
 * are pointers, and choosing the conversion from the pointed-to type while compiling.
 */
#include "core/settings/MemberText.h"

#include "platform/vb/Conversions.h"

namespace pixmoor::settings {

QString memberText(const MemberRef& member) {
    return std::visit(
        [](auto* value) -> QString {
            using T = std::remove_pointer_t<decltype(value)>;
            // The integer types share the last branch, widened to std::int32_t, so a std::uint8_t
            // of 65 reaches CStr as a number and not as a character type.
            if constexpr (std::is_same_v<T, QString>)
                return *value;
            else if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>)
                return vb::CStr(*value);
            else
                return vb::CStr(static_cast<std::int32_t>(*value));
        },
        member);
}

void setMemberFromText(const MemberRef& member, const QString& text) {
    std::visit(
        [&text](auto* value) {
            using T = std::remove_pointer_t<decltype(value)>;
            // Each conversion finishes before the assignment, so one that throws leaves *value as
            // it was. The last branch serves Float64.
            if constexpr (std::is_same_v<T, QString>)
                *value = text;
            else if constexpr (std::is_same_v<T, bool>)
                *value = vb::CBool(text);
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                *value = vb::CByte(text);
            else if constexpr (std::is_same_v<T, std::int16_t>)
                *value = vb::CInt(text);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                *value = vb::CLng(text);
            else if constexpr (std::is_same_v<T, float>)
                *value = vb::CSng(text);
            else
                *value = vb::CDbl(text);
        },
        member);
}

}  // namespace pixmoor::settings
