#include "generators/modCommonGlowtide.h"

#include "batch/BatchServices.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/output/modSaveBatch.h"
#include "core/errors/RunReport.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "generators/ShapedRows.h"
#include "generators/modScreensaver.h"

namespace pixmoor::modCommonGlowtide {
namespace {

constexpr std::int32_t kBatchMode = -1;

// What sets the two batch writers apart.
struct BatchKind {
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

// One row's steps on the box of `place`: load, tasks, name.
NamedRow nameRow(const BatchKind& kind, const QString& source, const QString& text,
                 std::int64_t position, const ShapingPlace& place) {
    NamedRow row;
    place.box.Clear();
    if (!modScreensaver::fncLoadSourceOrPipeline(place.box, source, place.onWorker)) {
        row.notLoaded = true;
        return row;
    }
    if (kind.record.ProcessTaskBasket == 1)
        place.subProcessTasks();
    const modSaveBatch::NamingFields naming = modSaveBatch::fncNamingFields(kind.record);
    const QString extension = QString::fromLatin1(kind.extension);
    row.target = modSaveBatch::fncOutputFolder(naming, source) +
                 modSaveBatch::fncOutputName(naming, place.box, source, text, extension, position);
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
    if (!modFileSystem::fncFileExists(named.target) || kind.record.Overwrite == 1)
        modScreensaver::subMakeSingleScreensaver(templatePath, named.target, source, kind.record.Quality,
                                                 kind.record.ProcessTaskBasket,
                                                 kind.record.Overwrite != 0 ? -1 : 0);
}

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
        modMain::gblnStopProcess = 0;
        QStringList sources;
        QStringList texts;
        QStringList keys;
        for (int i = 1; i <= rows; ++i) {
            const ui::ListItemPtr row = pages.listItems().Item(i);
            sources << row->Tag();
            texts << row->Text();
            keys << row->Tag() + QChar(0) + row->Text();
        }
        const TaskBasketCall taskCall{&pages, kind.record.ProcessTaskBasket == 1 ? &tasks : nullptr,
                                      nullptr, kBatchMode};
        ShapedRows<NamedRow> named(keys, box, taskCall, report, [&](int i, const ShapingPlace& place) {
            if (place.onWorker)
                return nameRow(kind, sources.at(i - 1), texts.at(i - 1), i, place);
            const ui::ListItemPtr row = pages.listItems().Item(i);
            return nameRow(kind, row->Tag(), row->Text(), i, place);
        });
        for (int i = 1; i <= rows && i <= pages.listItems().Count(); ++i) {
            line = 20;
            if (modMain::fncStopRequested())
                break;
            line = 30;
            const ui::ListItemPtr row = pages.listItems().Item(i);
            writeRow(kind, templatePath, *row, named.fncTake(i, row->Tag() + QChar(0) + row->Text()),
                     report);
            status.pbQueue->setValue(i);
        }
        status.pbQueue->hide();
        frmStatus::Unload();
        report.show();
        return true;
    } catch (...) {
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
