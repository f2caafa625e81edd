/*
 * Takes the basket rows one by one and writes a program for each; both public functions are thin
 * calls into runBatch with their own settings record, extension and routine name. The rows' tags
 * and texts are copied first, then WorkBoxRows has nameRow load each row, run its tasks and build
 * the output path. In row order, writeRow takes that path and has modScreensaver convert the
 * source afresh, so the image nameRow processed serves the name alone. The stop flag
 * modMain::gblnStopProcess must be cleared before the row work is set up.
 */
#include "generators/modCommonGlowtide.h"

#include "batch/BatchServices.h"
#include "batch/WorkBoxRows.h"
#include "batch/modCommonPixmoor.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/output/modSaveBatch.h"
#include "core/errors/RunReport.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "generators/modScreensaver.h"

namespace pixmoor::modCommonGlowtide {
namespace {

// Goes into the last slot of the task call, where modScreensaver passes 0 for preview mode.
constexpr std::int32_t kBatchMode = -1;

// What sets the two batch writers apart.
struct BatchKind {
    // A reference, so Overwrite and Quality are read from the live settings at a row's turn, not
    // from a copy taken at the start.
    tGreeting& record;
    const char* extension;
    const char* routine;
};

// What a row's loading, tasks and naming give: its program's target, or that no decoder read
// its file.
struct NamedRow {
    bool notLoaded = false;
    QString target;
};

// What a row is named from.
struct RowInputs {
    QString source;
    QString text;
    // Counted from 1, like the items of the list.
    std::int64_t position = 0;
    friend bool operator==(const RowInputs&, const RowInputs&) = default;
};

// One row's steps on the box of `place`: load, tasks, name.
NamedRow nameRow(const BatchKind& kind, const RowInputs& inputs, const WorkBoxRow& place) {
    const QString& source = inputs.source;
    NamedRow row;
    place.box.Clear();
    if (!modScreensaver::fncLoadSourceOrPipeline(place.box, source, place.onWorker())) {
        row.notLoaded = true;
        return row;
    }
    // Has to come before fncOutputName, whose tokens read the processed image from the box.
    if (kind.record.ProcessTaskBasket == 1)
        place.subProcessTasks();
    const modSaveBatch::NamingFields naming = modSaveBatch::fncNamingFields(kind.record);
    const QString extension = QString::fromLatin1(kind.extension);
    row.target = modSaveBatch::fncOutputFolder(naming, source) +
                 modSaveBatch::fncOutputName(naming, place.box, source, inputs.text, extension,
                                             inputs.position);
    return row;
}

// One row: load, tasks and name (on the worker pool, ahead of the row's turn), then the program
// written. A row no decoder reads gives no program; it goes into `report`, which the run shows
// once at its end.
void writeRow(const BatchKind& kind, const QString& templatePath, const ui::ListItem& row,
              const NamedRow& named, RunReport& report) {
    const QString source = row.Tag();
    if (named.notLoaded) {
        modBitmapPro::subReportNotLoaded(report, row.Text(), source);
        return;
    }
    // Overwrite 0 writes new files and skips existing ones without a question. Overwrite 1 passes
    // ask -1, so an existing file brings up the question. Other values also skip existing files.
    if (!modFileSystem::fncFileExists(named.target) || kind.record.Overwrite == 1)
        modScreensaver::subMakeSingleScreensaver(templatePath, named.target, source, kind.record.Quality,
                                                 kind.record.ProcessTaskBasket,
                                                 kind.record.Overwrite != 0 ? -1 : 0);
}

// `line` records the step for the error report: 10 setup, 20 the stop check, 30 a row's work.
// Errors inside subMakeSingleScreensaver are caught there, so one bad picture does not end the
// loop.
bool runBatch(const BatchKind& kind, const QString& templatePath, ui::ListView& pages,
              ui::ListView& tasks, BatchImageBox& box) {
    std::int32_t line = 0;
    frmStatus& status = frmStatus::instance(pages.window());
    RunReport report;
    try {
        line = 10;
        status.show();
        const int rows = pages.listItems().Count();
        if (rows > 0) {
            status.pbQueue->setMax(rows);
            status.pbQueue->setValue(0);
            status.pbQueue->show();
        }
        // A -1 left by an earlier stopped run would make the stop test below true from the start.
        modMain::gblnStopProcess = 0;
        std::vector<RowInputs> inputs;
        for (int i = 1; i <= rows; ++i) {
            const ui::ListItemPtr row = pages.listItems().Item(i);
            inputs.push_back({row->Tag(), row->Text(), i});
        }
        const int workers = modCommonPixmoor::fncBatchWorkers(std::int64_t(rows) - 1, box);
        // Declared after `report`, so it is destroyed first and the pointer it was given stays
        // valid. The batch task list is passed just when nameRow will call subProcessTasks.
        WorkBoxRows<NamedRow, RowInputs> named(
            box, nullptr, std::move(inputs), workers,
            {.sharedBox = true,
             .quietRowsOnly = true,
             .tasks = {&pages, kind.record.ProcessTaskBasket == 1 ? &tasks : nullptr, nullptr, kBatchMode},
             .report = &report},
            [&kind](const WorkBoxRow& place, const RowInputs& row) { return nameRow(kind, row, place); });
        named.setStopTest([] { return modMain::gblnStopProcess == -1; });
        // The list is counted again each time, as it may shrink during the run: with 5 rows at the
        // start and 2 removed, the loop ends after row 3. Rows added later are not visited.
        for (int i = 1; i <= rows && i <= pages.listItems().Count(); ++i) {
            line = 20;
            if (modMain::fncStopRequested())
                break;
            line = 30;
            const ui::ListItemPtr row = pages.listItems().Item(i);
            writeRow(kind, templatePath, *row, named.fncTake({row->Tag(), row->Text(), i}), report);
            status.pbQueue->setValue(i);
        }
        status.pbQueue->hide();
        frmStatus::Unload();
        report.show();
        return true;
    } catch (...) {
        // report.show() can throw after the window was unloaded, and `status` must not be touched
        // then.
        if (frmStatus::isLoaded())
            status.pbQueue->hide();
        frmStatus::Unload();
        modGlobalErrorHandling::subHandleCurrentException(line, QString::fromLatin1(kind.routine));
        return false;
    }
}

}  // namespace

bool fncSaveGreetingBatch(const QString& templatePath, ui::ListView& pages, ui::ListView& tasks,
                          BatchImageBox& box, ui::PictureBox&) {
    return runBatch({gGreeting, "exe", "fncSaveGreetingBatch"}, templatePath, pages, tasks, box);
}

bool fncSaveScreensaverBatch(const QString& templatePath, ui::ListView& pages,
                             ui::ListView& tasks, BatchImageBox& box, ui::PictureBox&) {
    return runBatch({gScreenSaver, "scr", "fncSaveScreensaverBatch"}, templatePath, pages, tasks, box);
}

}  // namespace pixmoor::modCommonGlowtide
