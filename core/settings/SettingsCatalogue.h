#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

// The one table of every stored setting: its section and key, the record member it fills, its
// place in the save order, its first-run value, its load default and the folder rule. Load, save
// and first run (modINI) all walk this table.
namespace pixmoor::settings {

enum class MemberType : std::uint8_t { Boolean, UInt8, Int16, Int32, Float32, Float64, Text };

// The record member a key is stored from; the alternative gives the member's type, in the order
// of MemberType.
using MemberRef =
    std::variant<bool*, std::uint8_t*, std::int16_t*, std::int32_t*, float*, double*, QString*>;

// Where a member's first-run value comes from.
enum class FirstRun : std::uint8_t {
    Literal,           // the text `firstRunText`, converted like a stored value
    Keep,              // none: the member keeps what the load gave it (section Print)
    MyPictures,        // the My Pictures folder without its trailing separator
    Captured,          // that folder + "/Captured", created when missing
    Acquired,          // that folder + "/Acquired", created when missing
    MyDocuments,       // the user's documents folder, without a trailing separator
    ApplicationTitle,  // the application title
    WindowWidth,       // 640 pixels in twips
    WindowHeight,      // 480 pixels in twips
};

// What the load makes of a stored text "app.path" (any letter case).
enum class FolderRule : std::uint8_t {
    None,
    MyPictures,  // the My Pictures folder without its trailing separator
    Captured,    // the My Pictures folder + separator + "Captured"
    Acquired,    // the My Pictures folder + separator + "Acquired"
};

struct SettingDescriptor {
    const char* section;
    const char* key;
    MemberRef member;
    std::uint8_t order;  // position in the section's save order (and load order, but see loadOrder)
    FirstRun firstRun = FirstRun::Literal;
    const char* firstRunText = nullptr;
    const char* loadDefault = nullptr;  // a fixed load default; nullptr: the member's own value
    std::uint8_t loadOrder = 0;         // position in the load order where it differs, else 0
    FolderRule folderRule = FolderRule::None;
    bool firstRunMarker = false;  // the key whose absence makes a start a first run

    constexpr SettingDescriptor loads(const char* text) const {
        SettingDescriptor d = *this;
        d.loadDefault = text;
        return d;
    }
    constexpr SettingDescriptor loadsAt(int position, const char* text) const {
        SettingDescriptor d = loads(text);
        d.loadOrder = static_cast<std::uint8_t>(position);
        return d;
    }
    constexpr SettingDescriptor rule(FolderRule r) const {
        SettingDescriptor d = *this;
        d.folderRule = r;
        return d;
    }
    constexpr SettingDescriptor marksFirstRun() const {
        SettingDescriptor d = *this;
        d.firstRunMarker = true;
        return d;
    }

    MemberType type() const { return static_cast<MemberType>(member.index()); }
};

// Every setting, section by section in the save order, each section's keys in the declaration
// order of its record.
std::span<const SettingDescriptor> settingsCatalogue();

// One section's rows in the order the save writes them (by `order`) and in the order the load
// reads them (by `loadOrder` where given, else by `order`).
struct SettingsSection {
    const char* name;
    std::vector<const SettingDescriptor*> saveOrder;
    std::vector<const SettingDescriptor*> loadOrder;
};

// The 32 sections in the save order.
const std::vector<SettingsSection>& settingsSections();

// Every row in the save order: the sections in order, each section's rows by `order`.
const std::vector<const SettingDescriptor*>& settingsInSaveOrder();

}  // namespace pixmoor::settings
