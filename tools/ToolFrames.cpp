/*
 * Turns image files into finished frame files by loading each into a work box, applying the task
 * basket, shaping it and saving it. FrameRun is the entry for a whole run: it spreads the rows
 * over workers when the tasks could be copied, and otherwise makes them in the main window's box.
 * Each frame is written to a unique temporary file held by a ScopedFrameFile, which deletes it
 * unless it is placed under a final name. Failures are reported where they happen, and the caller
 * sees them as an empty path.
 */
#include "tools/ToolFrames.h"

#include "batch/BatchImageBox.h"
#include "batch/BatchServices.h"
#include "batch/TaskBasketCall.h"
#include "batch/WorkBoxRows.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/modCommonPixmoor.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "platform/app/TempFolder.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Err.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <utility>

namespace pixmoor::ToolFrames {

namespace {

constexpr std::int16_t kPreviewMode = 0;
// Used with the copied task rows: the copy already holds just the rows to apply, so no selection
// in the main window is needed.
constexpr std::int16_t kAllRows = -1;

template <typename T>
T& bound(T* control, const char* name) {
    if (!control)
        throw vb::Err(
            vb::vbErrObjectNotSet,
            QStringLiteral("Object variable not set: frmMain.%1").arg(QLatin1String(name)));
    return *control;
}

// Puts the file into the work box; false when no loader gave a picture.
bool loadWorkImage(BatchImageBox& box, ui::PictureBox* picture, const QString& source,
                   bool viaLoader) {
    // The suffix is lowered first, so "A.JPG" and "a.jpg" take the same way.
    if (!viaLoader && fncImageBoxReads(QFileInfo(source).suffix().toLower())) {
        // Without this, an image left from the frame before could make ImageLoaded answer true for
        // a file that was not read.
        box.Clear();
        box.LoadFromFile(source);
        if (box.ImageLoaded())
            return true;
        // The box read nothing (a GIF while its LZW is off): the loading pipeline reads it.
    }
    std::int32_t width = 0, height = 0;
    const gdi::PicturePtr loaded = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        source, 0, -1, -1, 0xFFFFFF, width, height);
    if (!loaded)
        return false;
    if (picture)
        picture->setPicture(loaded);
    box.setBMPHandle(loaded->handle());
    return true;
}

QString makeOnce(BatchImageBox& box, ui::PictureBox* picture, const FrameInputs& inputs,
                 const QString& target, const FrameTasks& tasks, const FrameShaper& shape,
                 bool viaLoader, bool& notLoaded) {
    // Set only when loading returns. If it throws, the flag stays false, so an error is not taken
    // for a file no loader reads.
    notLoaded = !loadWorkImage(box, picture, inputs.source, viaLoader);
    if (notLoaded)
        return {};
    // The tasks come before `shape`, so the format and size that `shape` sets are what gets saved.
    tasks.subApply(box);
    if (shape)
        shape(box, inputs);
    // The tasks or `shape` may have left the box empty; then nothing is written, and notLoaded
    // stays false because the source itself was read.
    if (!box.ImageLoaded())
        return {};
    box.SaveToFile(target);
    return target;
}

}  // namespace

FrameTasks::FrameTasks(bool apply, bool forWorkers) : apply_(apply) {
    if (!apply_ || !forWorkers)
        return;
    MainWindowBaskets& w = frmMainBaskets();
    // Without lvEditBatch no copy is made and copied() is false; subApply then raises the error
    // for the missing list, frame by frame.
    if (w.lvEditBatch)
        copy_ = TaskBasketCall{w.lvEdit, w.lvEditBatch, w.lvEditPreview, kPreviewMode}.fncAppliedCopy();
}

FrameTasks::~FrameTasks() = default;

void FrameTasks::subApply(BatchImageBox& box) const {
    if (!apply_)
        return;
    if (copy_) {
        // Only the copy is passed and no main window list, which lets this branch run on a worker
        // thread.
        TaskBasketCall{nullptr, copy_.get(), nullptr, kAllRows}.subApply(box);
        return;
    }
    MainWindowBaskets& w = frmMainBaskets();
    TaskBasketCall{w.lvEdit, &bound(w.lvEditBatch, "lvEditBatch"), w.lvEditPreview, kPreviewMode}
        .subApply(box);
}

ScopedFrameFile::~ScopedFrameFile() {
    if (!path_.isEmpty())
        QFile::remove(path_);
}

// The source's path is emptied, so just one of the two objects deletes the file.
ScopedFrameFile::ScopedFrameFile(ScopedFrameFile&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

ScopedFrameFile& ScopedFrameFile::operator=(ScopedFrameFile&& other) noexcept {
    // Without this test a self-move would delete the object's own file.
    if (this != &other) {
        if (!path_.isEmpty())
            QFile::remove(path_);
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

QString ScopedFrameFile::fncPlaceAs(const QString& name) {
    if (path_.isEmpty())
        return {};
    // QFile::rename would refuse a name that already exists.
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(name).constData()) != 0)
        return {};
    // Cleared only after the rename succeeded; until then the destructor still deletes the
    // temporary file.
    path_.clear();
    return name;
}

int fncBasketCount() {
    const ui::ListView* pages = frmMainBaskets().lvPages;
    // A missing list counts as empty here, whereas fncBasketRow throws for it, so ask for the
    // count first.
    return pages ? pages->listItems().Count() : 0;
}

ui::ListItemPtr fncBasketRow(int position) {
    return bound(frmMainBaskets().lvPages, "lvPages").listItems().Item(position);
}

QString fncMakeFrame(BatchImageBox& box, ui::PictureBox* picture, const FrameInputs& inputs,
                     const QString& target, const FrameTasks& tasks, const FrameShaper& shape,
                     const QString& routine, bool* notLoaded) {
    bool viaLoader = false;
    bool unread = false;
    if (!notLoaded)
        notLoaded = &unread;
    *notLoaded = false;
    // Runs at most twice. The first image box failure sets viaLoader and goes round again; a
    // second one finds it set and is reported. This also holds for a file that already came
    // through LoadPic because of its extension.
    for (;;) {
        try {
            return makeOnce(box, picture, inputs, target, tasks, shape, viaLoader, *notLoaded);
        } catch (const vb::Err& e) {
            // The box could not read or write the file: once more through the general loader.
            if (e.number() == kImageBoxFailure && !viaLoader) {
                viaLoader = true;
                continue;
            }
            modGlobalErrorHandling::subGlobalErrorHandler(e.description(), e.number(), 20,
                                                          routine);
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(20, routine);
        }
        // Reached only after a reported failure: a partly written target must not be taken for a
        // frame.
        QFile::remove(target);
        return {};
    }
}

QString fncMakeWorkFrame(const FrameInputs& inputs, const QString& target, bool applyTasks,
                         const FrameShaper& shape, const QString& routine, bool* notLoaded) {
    // Set before the boxes are looked up, so the caller's flag is defined even when one is
    // missing.
    if (notLoaded)
        *notLoaded = false;
    try {
        MainWindowBaskets& w = frmMainBaskets();
        BatchImageBox& box = bound(w.ibTemp, "ibTemp");
        // fncMakeFrame reports its own failures, so the catch below is for the lookup and setup
        // here. The tasks are read live from the lists, without a copy.
        return fncMakeFrame(box, &bound(w.pTemp, "pTemp"), inputs, target,
                            FrameTasks(applyTasks, false), shape, routine, notLoaded);
    } catch (...) {
        modGlobalErrorHandling::subHandleCurrentException(10, routine);
    }
    QFile::remove(target);
    return {};
}

struct FrameRun::Rows {
    Rows(std::vector<FrameInputs> inputs, bool applyTasks, FrameShaper frameShape,
         std::function<QString(const QString&)> frameStep, QString frameRoutine,
         QString frameSuffix)
        : tasks(applyTasks, true),
          apply(applyTasks),
          shape(std::move(frameShape)),
          step(std::move(frameStep)),
          routine(std::move(frameRoutine)),
          suffix(std::move(frameSuffix)),
          rows(int(inputs.size())) {
        MainWindowBaskets& w = frmMainBaskets();
        if (!w.ibTemp || !w.pTemp)
            return;
        // Frames that must read the main window's lists are made on its thread.
        const int workers =
            tasks.copied() ? modCommonPixmoor::fncBatchWorkers(rows, *w.ibTemp) : 1;
        // The callback captures `this`, so a Rows must stay at its address; FrameRun holds it by
        // unique_ptr and cannot be copied.
        job.emplace(*w.ibTemp, w.pTemp, std::move(inputs), workers, WorkBoxRowsOptions{},
                    [this](const WorkBoxRow& at, const FrameInputs& row) {
                        modGlobalErrorHandling::gstrTrappingString = step(row.source);
                        return framed([&](const QString& target, bool* notLoaded) {
                            return fncMakeFrame(at.box, at.picture, row, target, tasks, shape,
                                                routine, notLoaded);
                        });
                    });
    }

    // The frame `make` writes into a new file of its own (on any thread).
    Frame framed(const std::function<QString(const QString& target, bool* notLoaded)>& make) const {
        Frame frame;
        try {
            frame.file = ScopedFrameFile(app::TempFolder::createUniqueFile(suffix));
        } catch (...) {
            modGlobalErrorHandling::subHandleCurrentException(10, routine);
            // The path is empty and notLoaded false, which the caller reads as a failed frame.
            return frame;
        }
        if (make(frame.file.path(), &frame.notLoaded).isEmpty())
            frame.file = ScopedFrameFile();
        return frame;
    }

    const FrameTasks tasks;
    const bool apply;
    const FrameShaper shape;
    const std::function<QString(const QString&)> step;
    const QString routine;
    const QString suffix;
    const int rows;
    // Without the main window's work box and pTemp: the frames one after the other, each
    // reporting what is missing.
    int taken = 0;
    // Declared last and so destroyed first, while the tasks, shape and step that its callback uses
    // still exist.
    std::optional<WorkBoxRows<Frame, FrameInputs>> job;
};

FrameRun::FrameRun(std::vector<FrameInputs> rows, bool applyTasks, FrameShaper shape,
                   std::function<QString(const QString& source)> step, QString routine,
                   QString suffix)
    : rows_(std::make_unique<Rows>(std::move(rows), applyTasks, std::move(shape), std::move(step),
                                   std::move(routine), std::move(suffix))) {}

// Defined here because unique_ptr needs the complete Rows to delete it.
FrameRun::~FrameRun() = default;

void FrameRun::setStopTest(std::function<bool()> test) {
    // Without a job there are no workers to hold back, and the test is dropped.
    if (rows_->job)
        rows_->job->setStopTest(std::move(test));
}

// Call once per row in basket order. Without a job the frame is made from `current` alone and only
// the number of calls is checked: with 3 rows the fourth call returns nullopt.
std::optional<Frame> FrameRun::next(const FrameInputs& current) {
    if (rows_->job)
        return rows_->job->next(current);
    if (rows_->taken >= rows_->rows)
        return std::nullopt;
    ++rows_->taken;
    modGlobalErrorHandling::gstrTrappingString = rows_->step(current.source);
    return rows_->framed([&](const QString& target, bool* notLoaded) {
        return fncMakeWorkFrame(current, target, rows_->apply, rows_->shape, rows_->routine,
                                notLoaded);
    });
}

}  // namespace pixmoor::ToolFrames
