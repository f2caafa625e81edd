#pragma once

// The automation face of the image box: identity of its class, its dispatch interface
// IImageBox (function table and member list) and its event interface IImageBoxEvents.

#include "platform/com/MemberList.h"

#include <QString>

#include <span>
#include <vector>

namespace pixmoor::imagebox {

inline constexpr const char* kImageBoxProgId = "Zimbrel.ImageBox";
inline constexpr const char* kImageBoxClassId = "{62E57FC5-1CCD-11D7-8344-00C1261173F0}";
inline constexpr const char* kIImageBoxId = "{62E57FC1-1CCD-11D7-8344-00C1261173F0}";
inline constexpr const char* kIImageBoxEventsId = "{62E57FC3-1CCD-11D7-8344-00C1261173F0}";
inline constexpr const char* kZimbrelTypeLibId = "{62E57FC0-1CCD-11D7-8344-00C1261173F0}";
// The error source of every failed member.
inline constexpr const char* kImageBoxErrorSource = "Zimbrel.ImageBox";

// The functions of IImageBox in the order of its function table (after those of IDispatch):
// 349 members with 523 accessor functions. Early-bound clients depend on this order.
std::span<const com::VtableSlot> IImageBoxVtable();

// The declarations of the IImageBox members, one list gathered from the member families
// (IImageBox*Members.inc).
std::span<const com::MemberDecl> IImageBoxMemberDecls();

// The member list read once and put in function-table order.
const std::vector<com::MemberInfo>& IImageBoxMembers();

// The events of IImageBoxEvents by dispatch identifier.
enum IImageBoxEvent : com::DispId {
    evOnMouseMove = 1,
    evOnMouseUp = 2,
    evOnMouseDown = 3,
    evOnClick = 4,
    evOnDblClick = 5,
    evOnScroll = 6,
    evOnAcquire = 7,
    evOnAcquireCancel = 8,
    evOnAcquireFinish = 9,
};

// Mouse buttons of the events: left 1, right 2, middle 4, any other 0.
enum IImageBoxButton : std::int16_t { ibbOther = 0, ibbLeft = 1, ibbRight = 2, ibbMiddle = 4 };
// Shift states of the events, summed: buttons held 1/2/4, Shift 8, Ctrl 16, Alt 32.
enum IImageBoxShift : std::int16_t {
    ibsLeft = 1,
    ibsRight = 2,
    ibsMiddle = 4,
    ibsShift = 8,
    ibsCtrl = 16,
    ibsAlt = 32
};

}  // namespace pixmoor::imagebox
