#pragma once

#include "platform/vb/Err.h"

#include <QFileDevice>
#include <QString>

namespace pixmoor::vb {

// The run-time error for a file that could not be opened or created at `path`: 52 for an
// empty name, 76 when its folder is missing, 53 when a file to read is missing, 70 when
// access is refused, 75 for a folder or any other refusal. The description names the path.
Err fileOpenError(const QString& path, bool forWriting);

// The run-time error for a failed read or write of an open file (61 when the disk is full,
// 57 otherwise).
Err fileIoError(const QFileDevice& file);

}  // namespace pixmoor::vb
