#pragma once

#include "platform/ui/ListView.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace pixmoor {
class BatchImageBox;
}

// What the side tools that turn the image basket into one movie or animation share: the
// basket rows, and the making of one frame file in the main window's work box.
namespace pixmoor::ToolFrames {

// The basket rows of the main window (none while no basket is bound), in basket order.
int fncBasketCount();
ui::ListItemPtr fncBasketRow(int position);  // 1-based

// Finishes a frame in the work box before it is written (colour format, size, options).
using FrameShaper = std::function<void(BatchImageBox& box)>;

// Makes one frame file in the work box ibTemp: `source` is loaded (the box reads its own
// extensions itself, every other file comes through LoadPic and pTemp), the task basket is
// applied in preview mode when `applyTasks`, `shape` finishes the image, and the image is
// written to `target` when the box holds one. Returns `target`, or "" when no frame was made
// (a file no loader reads gives no frame and no message). A file the box reads as nothing
// goes through LoadPic; when the box fails (E_UNEXPECTED) the frame is made once more through
// LoadPic; any other failure is reported under `routine`, `target` is deleted and "" returned.
// `notLoaded`, when given, tells whether "" came from a file no loader reads.
QString fncMakeWorkFrame(const QString& source, const QString& target, bool applyTasks,
                         const FrameShaper& shape, const QString& routine, bool* notLoaded = nullptr);

// Deletes a temporary frame file when it goes out of scope (nothing for an empty path).
class ScopedFrameFile {
public:
    explicit ScopedFrameFile(QString path) : path_(std::move(path)) {}
    ~ScopedFrameFile();
    ScopedFrameFile(const ScopedFrameFile&) = delete;
    ScopedFrameFile& operator=(const ScopedFrameFile&) = delete;

private:
    QString path_;
};

}  // namespace pixmoor::ToolFrames
