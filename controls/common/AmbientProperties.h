#pragma once

#include <QFont>

namespace pixmoor {

// What a host window tells the controls it contains when they read their saved properties.
struct AmbientProperties {
    // False while the host is being designed rather than run.
    bool UserMode = true;
    // The host's font, taken by controls whose own font is not stored.
    QFont Font;
};

}  // namespace pixmoor
