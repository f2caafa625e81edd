#pragma once

#include "batch/BatchImageBox.h"
#include "core/errors/RunReport.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/ProgressBar.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

// The items of the batch output of image documents (modCommonPixmoor.fncSaveSinglePage): the
// steps from loading a basket row to writing its file, and the run's handling of their ends.
// The same steps serve the run on one thread and the items worked on side by side
// (BatchInParallel); the two differ only in how the decisions that depend on the whole run are
// taken (Gates).
namespace pixmoor::BatchItem {

// A basket row as the run reads it, taken on the user-interface thread when the run starts.
struct Row {
    QString tag;                // the file to load
    QString text;               // the display name
    std::int64_t position = 0;  // 1-based basket position
};

// What became of a row.
enum class Outcome { Written, Skipped, WriteFailed, FailureLimit };

// The decisions of an item that depend on the run as a whole: its failure count, and the files
// that earlier items wrote. The run on one thread takes them at once; a worker records them, to
// be taken in basket order on the user-interface thread.
class Gates {
public:
    virtual ~Gates() = default;
    // The image box failed on the item: true when the run goes on (its failures are below the
    // limit), with the item counted as failed when `counts`, else loaded again through the
    // loading pipeline. False ends the run (the failure reaches the caller).
    virtual bool fncGoOnAfterBoxFailure(bool counts) = 0;
    // True when the item is skipped because its output exists and is not to be overwritten.
    virtual bool fncSkipExisting(const QString& target) = 0;
    // True when the item may be written (the run's failures are below the limit).
    virtual bool fncMayWrite() = 0;
    // Writes the box's image for `target`; the writer's result (a failed write counts). `lost`
    // names the metadata blocks the written file could not carry.
    virtual bool fncWrite(BatchImageBox& box, const QString& target, QString& lost) = 0;
};

// What one item works with.
struct Context {
    // The run's copy of the task basket (read only, shared by the items of the run).
    ui::ListView& tasks;
    BatchImageBox& box;
    // The hidden picture that receives the loading pipeline's pictures; nullptr away from the
    // user-interface thread, where the item holds the picture itself.
    ui::PictureBox* picture;
    // The output extension of the run.
    QString extension;
    Gates& gates;
    // Where the item reports what it could not do fully (merged in basket order).
    RunReport& report;
};

// Steps 3 to 13 of one row: clear the box, load (again through the loading pipeline when the
// box fails), tasks, name, existing file, side-file imports, write. A failure that ends the run
// (the box failing once the failures reached the limit, a full disk, any other error) reaches
// the caller as an exception.
Outcome fncProcessRow(Context& context, const Row& row);

// One run: its rows, the arguments of the driver, and what its items share.
struct Run {
    std::vector<Row> rows;
    // A copy of the task basket made when the run started.
    ui::ListView& tasks;
    BatchImageBox& box;
    ui::ProgressBar& progress;
    ui::PictureBox& picture;
    QString extension;
    std::int64_t failures = 0;
    std::int64_t written = 0;
    // Why the image box refused a write: told once, in the run's closing message.
    QString refusal;
    // Rows not loaded, damaged or written without some metadata: told at the end of the run.
    RunReport report;
};

// The decisions taken at once, by a run whose items go one after the other on its own thread.
class LiveGates : public Gates {
public:
    explicit LiveGates(Run& run) : run_(run) {}
    bool fncGoOnAfterBoxFailure(bool counts) override;
    bool fncSkipExisting(const QString& target) override;
    bool fncMayWrite() override;
    bool fncWrite(BatchImageBox& box, const QString& target, QString& lost) override;

private:
    Run& run_;
};

// Rows `first` .. the last, one after the other on the calling thread with the run's own box,
// as the driver's loop does: a stop request ends the loop before the next row. Nothing when the
// loop ran to its end or was stopped; false when failures or an error ended the run (the user
// has been told).
std::optional<bool> fncRunRows(Run& run, std::size_t first);

// The image box's refusal to write, when there was one, before `text`.
QString fncWithRefusal(const Run& run, const QString& text);

// The ends of a run that stops early. Each tells the user how many images were written and why
// with what the report holds until then, and gives the driver's result (false).
bool fncEndAtFailureLimit(Run& run);
// The box failed once the failures had reached the limit: the writer's permission message.
bool fncEndAtBoxFailure(Run& run);
// `error`, raised by an item: a full disk ends with its own message, an image-box failure as
// fncEndAtBoxFailure, anything else is reported as an error of the driver.
bool fncEndAtError(Run& run, std::exception_ptr error, std::int32_t line);

// Copies the rows and columns of a task list: a run must not see later changes to the task
// basket, and its items read the copy from several threads.
void subCopyTaskList(const ui::ListView& from, ui::ListView& into);

}  // namespace pixmoor::BatchItem
