#pragma once

#include <QString>

namespace pixmoor::vb {

// The runtime's Trim: the text without the spaces before and after it (other white space stays).
QString Trim(const QString& text);

}  // namespace pixmoor::vb
