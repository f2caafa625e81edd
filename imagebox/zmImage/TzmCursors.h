#pragma once

#include <QCursor>
#include <QString>

#include <cstdint>
#include <optional>

namespace pixmoor::imagebox {

// The application's table of numbered cursors that image controls can show: cursor files
// (.cur, or any image the platform reads) loaded by AddCursor under a number of the host's
// choice.
class TzmCursors {
public:
    // Loads the file at its default size and registers it under `index` (replacing an
    // earlier one). False, and nothing registered, when the file does not load.
    static bool Load(std::int16_t index, const QString& fileName);
    // The cursor registered under `index`.
    static std::optional<QCursor> Find(std::int16_t index);
};

}  // namespace pixmoor::imagebox
