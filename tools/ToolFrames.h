#pragma once

#include "platform/ui/ListView.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pixmoor {
class BatchImageBox;
namespace ui {
class PictureBox;
}
}  // namespace pixmoor

// What the side tools that turn the image basket into one movie or animation share: the
// basket rows, and the making of one frame file in a work box.
namespace pixmoor::ToolFrames {

// The basket rows of the main window (none while no basket is bound), in basket order.
int fncBasketCount();
ui::ListItemPtr fncBasketRow(int position);  // 1-based

// What a frame is made of: the basket image `source`, and what else of the dialog the frame
// reads at its row's turn (the animated GIF's transparent colour and colour-depth index).
struct FrameInputs {
    QString source;
    std::int32_t colour = 0;
    std::int16_t depth = 0;
    friend bool operator==(const FrameInputs&, const FrameInputs&) = default;
};

// Finishes a frame in the work box before it is written (colour format, size, options).
using FrameShaper = std::function<void(BatchImageBox& box, const FrameInputs& inputs)>;

// The task basket as the frames of one run apply it (when `apply`): in preview mode, the rows
// up to the task selected in the main window's task list. Made on the user-interface thread;
// `forWorkers` takes a copy of the rows the frames apply, which they read on any thread.
class FrameTasks {
public:
    FrameTasks(bool apply, bool forWorkers);
    ~FrameTasks();
    // False when the frames must read the main window's lists themselves, on its thread (no
    // copy was asked for, or the lists the preview mode needs are missing and applying them
    // reports it).
    bool copied() const { return !apply_ || copy_ != nullptr; }
    void subApply(BatchImageBox& box) const;

private:
    bool apply_;
    std::unique_ptr<ui::ListView> copy_;
};

// Makes one frame file in `box`: `source` is loaded (the box reads its own extensions itself,
// every other file comes through LoadPic into `picture`, or is only held while it is handed
// over when `picture` is nullptr), the task basket is applied, `shape` finishes the image, and
// the image is written to `target` when the box holds one. Returns `target`, or "" when no
// frame was made (a file no loader reads gives no frame and no message). A file the box reads
// as nothing goes through LoadPic; when the box fails (E_UNEXPECTED) the frame is made once
// more through LoadPic; any other failure is reported under `routine`, `target` is deleted
// and "" returned. `notLoaded`, when given, tells whether "" came from a file no loader reads.
QString fncMakeFrame(BatchImageBox& box, ui::PictureBox* picture, const FrameInputs& inputs,
                     const QString& target, const FrameTasks& tasks, const FrameShaper& shape,
                     const QString& routine, bool* notLoaded = nullptr);

// fncMakeFrame in the main window's work box ibTemp with pTemp, reading its task lists.
QString fncMakeWorkFrame(const FrameInputs& inputs, const QString& target, bool applyTasks,
                         const FrameShaper& shape, const QString& routine,
                         bool* notLoaded = nullptr);

// Deletes a temporary frame file when it goes out of scope (nothing for an empty path), unless
// it was put in place under the name of its row first.
class ScopedFrameFile {
public:
    explicit ScopedFrameFile(QString path = {}) : path_(std::move(path)) {}
    ~ScopedFrameFile();
    ScopedFrameFile(ScopedFrameFile&& other) noexcept;
    ScopedFrameFile& operator=(ScopedFrameFile&& other) noexcept;
    ScopedFrameFile(const ScopedFrameFile&) = delete;
    ScopedFrameFile& operator=(const ScopedFrameFile&) = delete;

    const QString& path() const { return path_; }
    // Renames the file to `name` (replacing a file of that name) and gives up deleting it:
    // `name`, or "" when there was no file or it could not be renamed (it is deleted then).
    QString fncPlaceAs(const QString& name);

private:
    QString path_;
};

// One frame of a run: its file, made under a name of its own, until it is placed.
struct Frame {
    ScopedFrameFile file;
    bool notLoaded = false;
};

// The frames of the basket rows of one run, made side by side on the worker pool (each in a
// unique file of the private temporary folder, with `suffix` as its extension) and taken in
// basket order on the user-interface thread; with one worker, one after the other in the main
// window's work box, as a plain loop. The work box is left as the frames one after the other
// leave it.
class FrameRun {
public:
    // `step` gives the step text (gstrTrappingString) of each frame from its file; `routine`
    // names the frames' failures.
    FrameRun(std::vector<FrameInputs> rows, bool applyTasks, FrameShaper shape,
             std::function<QString(const QString& source)> step, QString routine, QString suffix);
    ~FrameRun();
    FrameRun(const FrameRun&) = delete;
    FrameRun& operator=(const FrameRun&) = delete;

    // No frame starts on a worker once `test` gives true.
    void setStopTest(std::function<bool()> test);
    // The next row's frame, made with `current`, the row's inputs as they are now; nothing
    // after the last row. Every row asked for is made, also when the stop test holds the
    // workers back.
    std::optional<Frame> next(const FrameInputs& current);

private:
    struct Rows;
    std::unique_ptr<Rows> rows_;
};

}  // namespace pixmoor::ToolFrames
