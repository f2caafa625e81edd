#pragma once

#include "platform/com/HResult.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pixmoor::com {

// The accessor functions a member has. A property's get, put and put-by-reference share its
// dispatch identifier.
enum AccessorKind : std::uint8_t { akMethod = 1, akGet = 2, akPut = 4, akPutRef = 8 };

// Parameter and result types as a member list writes them: I2, I4, R4, R8, BSTR, BOOL, DATE,
// VARIANT, OLE_COLOR, IFontDisp, IPictureDisp; any other name is an enumeration (passed as a
// 32-bit integer).
enum class ParamType : std::uint8_t {
    I2,
    I4,
    R4,
    R8,
    Bstr,
    Bool,
    Date,
    Variant,
    OleColor,
    Font,
    Picture,
    Enum
};

// One entry of a declarative member list.
//   Params: the arguments of a method, or the index of an indexed property, as
//           "Name TYPE, Name TYPE"; a parameter may be followed by "(ANSI)" (its text passes
//           through the ANSI code page) or "out" (a by-reference out-parameter).
//   Type:   the type of a property, or the result of a method ("" for none); may carry "(ANSI)".
struct MemberDecl {
    const char* Name;
    DispId Id;
    std::uint8_t Accessors;
    const char* Params;
    const char* Type;
};

// A slot of an interface's function table: a member and the accessors it has there, which
// stand together in the order get, put, put by reference.
struct VtableSlot {
    const char* Name;
    std::uint8_t Accessors;
};

struct ParamInfo {
    QString Name;
    ParamType Type = ParamType::I4;
    QString TypeName;
    bool Ansi = false;
    bool Out = false;
};

// One accessor function: its parameters in call order (index arguments, then the value of a
// put; out-parameters included) and its result (the retval of a get or a method).
struct AccessorInfo {
    AccessorKind Kind = akMethod;
    std::vector<ParamInfo> Params;
    std::optional<ParamInfo> Result;
};

struct MemberInfo {
    QString Name;
    DispId Id = 0;
    // Position of the member in its interface's function table.
    int Slot = 0;
    std::vector<AccessorInfo> Accessors;
    // Some text of the member passes through the ANSI code page.
    bool Ansi = false;

    const AccessorInfo* accessor(AccessorKind kind) const;
};

// Reads the declarations of a member list and puts them in the order of `vtable`. Throws
// std::invalid_argument for a malformed type text, a member missing from `vtable` or declared
// with other accessors than its slot, and for a name or dispatch identifier used twice.
std::vector<MemberInfo> readMemberList(std::span<const MemberDecl> members,
                                       std::span<const VtableSlot> vtable);

// Number of accessor functions of a function table.
int accessorCount(std::span<const VtableSlot> vtable);

}  // namespace pixmoor::com
