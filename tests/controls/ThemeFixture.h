#pragma once

#include "controls/theme/ThemeProvider.h"
#include "controls/theme/VisualStyle.h"

#include <memory>

namespace pixmoor::test {

// Installs a visual style for one test and restores the default after it.
struct ScopedTheme {
    explicit ScopedTheme(std::unique_ptr<ThemeProvider> p) {
        ThemeProvider::setCurrent(std::move(p));
    }
    ~ScopedTheme() { ThemeProvider::setCurrent(nullptr); }
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;
};

}  // namespace pixmoor::test
