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

// One row: load, tasks, name, write. A row no decoder reads gives no program; it goes into
// `report`, which the run shows once at its end.
void writeRow(const BatchKind& kind, const QString& templatePath, ui::ListView& pages,
              ui::ListView& tasks, BatchImageBox& box, std::int64_t position, RunReport& report) {
    const ui::ListItemPtr row = pages.listItems().Item(int(position));
    const QString source = row->Tag();
    const QString extension = QString::fromLatin1(kind.extension);
    box.Clear();
    if (!modScreensaver::fncLoadSourceOrPipeline(box, source)) {
        modBitmapPro::subReportNotLoaded(report, row->Text(), source);
        return;
    }
    if (kind.record.ProcessTaskBasket == 1)
        boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
            &pages, tasks, box, nullptr, kBatchMode);
    const modSaveBatch::NamingFields naming = modSaveBatch::fncNamingFields(kind.record);
    const QString target = modSaveBatch::fncOutputFolder(naming, source) +
                           modSaveBatch::fncOutputName(naming, box, source, row->Text(), extension, position);
    if (!modFileSystem::fncFileExists(target) || kind.record.Overwrite == 1)
        modScreensaver::subMakeSingleScreensaver(templatePath, target, source, kind.record.Quality,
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
        for (int i = 1; i <= rows && i <= pages.listItems().Count(); ++i) {
            line = 20;
            if (modMain::fncStopRequested())
                break;
            line = 30;
            writeRow(kind, templatePath, pages, tasks, box, i, report);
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
