#pragma once

#include <cstdint>
#include <span>

namespace pixmoor::imagebox {

// The IImageBox members that read and write the metadata travelling with the image: the File
// Info fields and lists, the Exif attributes and their conversions, the ICC profile and the
// two file members. Each row is what the dispatch table needs to bind one member: its name,
// its dispatch identifier, the accessors that exist, the parameters, the result type and,
// for the File Info members, the field of the record they reach.

// Automation types of parameters and results.
enum class TMemberType : std::uint8_t { None, Bool, I4, R8, Date, BStr };

// Which accessors a member has.
enum TMemberKind : std::uint8_t { mkGet = 0x01, mkPut = 0x02, mkMethod = 0x04 };

struct TMemberParam {
    const char* Name = nullptr;
    TMemberType Type = TMemberType::None;
    bool Ansi = false;  // text passed through the system ANSI code page
};

struct TMemberEntry {
    const char* Name;
    std::int32_t DispId;
    std::uint8_t Kind;  // TMemberKind flags
    // Value type of a property, or result type of a method (None: no result).
    TMemberType Type;
    bool AnsiResult;
    TMemberParam Params[2];
    // The File Info field a FFO_ member reaches: a TFileInfo::TextField for texts, a DateField
    // for dates, a ListField for the keyword and category members; -1 for the others.
    int Field;
    int ParamCount() const { return Params[0].Name ? (Params[1].Name ? 2 : 1) : 0; }
};

// Every metadata member, in the order of the interface within each family.
std::span<const TMemberEntry> MetaDataMembers();

}  // namespace pixmoor::imagebox
