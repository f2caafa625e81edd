#pragma once

#include <QString>

#include <cstdint>

// Saving through the DevIL library.
namespace pixmoor::modSaveBitmap {

// DevIL's image type of SGI files (IL_SGI).
inline constexpr std::uint32_t kILSgi = 0x042C;

// Loads `source` with DevIL and writes it as `target` in the DevIL image type `type`; the
// source is deleted afterwards whatever happened. An existing target is replaced only by a
// complete new file. True when the target was written; False when DevIL could not read the
// source or write the target.
bool fncReencodeWithDevIL(const QString& source, const QString& target, std::uint32_t type);

}  // namespace pixmoor::modSaveBitmap
