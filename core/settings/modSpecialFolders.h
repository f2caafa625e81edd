#pragma once

#include <QString>

#include <cstdint>

namespace pixmoor::modSpecialFolders {

// Folder ids the program asks for (the shell's CSIDL numbers).
inline constexpr std::int32_t CSIDL_PERSONAL = 5;     // My Documents
inline constexpr std::int32_t CSIDL_MYPICTURES = 39;  // My Pictures

// The path of a user folder, ending with "/": My Pictures and My Documents are the XDG user
// folders for pictures and documents. "" for any other id or when there is no such folder.
QString fncGetSpecialFolder(std::int32_t csidl);

}  // namespace pixmoor::modSpecialFolders
