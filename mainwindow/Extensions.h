#pragma once

#include <QLatin1String>
#include <QString>

#include <algorithm>
#include <initializer_list>

namespace pixmoor::mainwindow {

// True when the (lower-case) extension is one of the list's.
inline bool fncExtensionIn(const QString& extension, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* listed) { return extension == QLatin1String(listed); });
}

}  // namespace pixmoor::mainwindow
