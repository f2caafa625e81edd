#pragma once

#include "core/settings/SettingsCatalogue.h"

#include <QString>

// The stored text of a settings member and back: Booleans "True"/"False", whole numbers in
// decimal (colours as signed decimals such as -2147483634), Float32 and Float64 with up to 7 and
// 15 significant digits and "." as decimal separator, texts as they are. Reading accepts what
// the runtime's conversions accept ("." or "," as decimal separator, blanks around numbers,
// Booleans as words in any letter case or as numbers).
namespace pixmoor::settings {

QString memberText(const MemberRef& member);

// Converts `text` to the member's type and stores it; throws vb::Err 13 (type mismatch) for a
// text that is no number or Boolean, vb::Err 6 (overflow) for a number outside the member's range,
// and leaves the member unchanged then.
void setMemberFromText(const MemberRef& member, const QString& text);

}  // namespace pixmoor::settings
