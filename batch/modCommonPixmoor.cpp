#include "batch/modCommonPixmoor.h"

#include "batch/BatchServices.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/output/modSaveBatch.h"
#include "batch/output/modSaveToAllFormat.h"
#include "batch/tasks/FirstRowFit.h"
#include "core/errors/RunReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

namespace pixmoor::modCommonPixmoor {
namespace {

using modGlobalErrorHandling::gstrTrappingString;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kOwnSize = 0;
constexpr std::int32_t kBatchMode = -1;

// Camera RAW extensions whose EXIF is copied into JPEG and TIFF output.
bool isRawExtension(const QString& extension) {
    static const QStringList kRaw{"raf", "crw", "cr2", "mrw", "nef", "orf", "dng", "pef",
                                  "ptx", "raw", "sr2", "x3f", "dcr", "kdc", "dc2", "k25",
                                  "mdc", "bay", "erf", "fff", "mos", "pxn", "rdc"};
    return kRaw.contains(extension);
}

bool isOneOf(const QString& extension, std::initializer_list<const char*> list) {
    for (const char* item : list)
        if (extension == QLatin1String(item))
            return true;
    return false;
}

// What became of one basket row.
enum class Outcome { Written, Skipped, WriteFailed, FailureLimit };

// One run of the batch.
struct Run {
    ui::ListView& pages;
    ui::ListView& tasks;
    BatchImageBox& box;
    ui::PictureBox& picture;
    QString extension;
    std::int64_t failures = 0;
    std::int64_t written = 0;
    // Why the image box refused a write: told once, in the run's closing message.
    QString refusal;
    // Rows not loaded, damaged or written without some metadata: told at the end of the run.
    RunReport report;
};

// Loads the row's file into the box and keeps its size in the box's Tag; false when no decoder
// read it. When the first task row only fits the image into a box, the box may decode a JPEG
// reduced: the Tag still holds the size of the image in the file.
bool loadItem(Run& run, const QString& path, const QString& sourceExtension, bool throughPipeline) {
    if (!throughPipeline) {
        const QSize fit = gSaveSingle.ProcessEditingList == 1
                              ? FirstRowFit::fncFitBox(run.tasks)
                              : QSize();
        QSize size;
        if (fit.isEmpty()) {
            run.box.LoadFromFile(path);
            size = QSize(run.box.ImageWidth(), run.box.ImageHeight());
        } else {
            size = run.box.LoadFromFileForFit(path, fit.width(), fit.height());
        }
        run.box.setTag(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        return true;
    }
    std::int32_t width = -1;
    std::int32_t height = -1;
    const gdi::PicturePtr loaded = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        path, kOwnSize, -1, -1, kWhite, width, height);
    if (!loaded)
        return false;
    run.picture.setPicture(loaded);
    run.box.setBMPHandle(loaded->handle());
    run.box.setTag(QStringLiteral("%1x%2").arg(run.box.ImageWidth()).arg(run.box.ImageHeight()));
    if (isOneOf(run.extension, {"jpg", "tif", "tiff"}) && isRawExtension(sourceExtension)) {
        graphicengine::GraphicEngine& engine =
            boundService(batchServices().gGraphicEngine, "modGraphicEngine.gGraphicEngine")();
        boundService(batchServices().subCopyRawExifToImageBox, "modCImageX.subCopyRawExifToImageBox")(
            engine, run.box, path);
    }
    return true;
}

// The side files of the settings imported into the box before it is written.
void importSideFiles(Run& run) {
    const QString iptc = gSaveSingle.IPTCFile.trimmed();
    if (gSaveSingle.ImportIPTC == 1 && isOneOf(run.extension, {"jpg", "tif", "tiff", "psd"}) &&
        !iptc.isEmpty() && modFileSystem::fncFileExists(gSaveSingle.IPTCFile))
        run.box.FFO_Load(gSaveSingle.IPTCFile);
    const QString exif = gSaveSingle.EXIFFile.trimmed();
    if (gSaveSingle.ImportEXIF == 1 && isOneOf(run.extension, {"jpg", "tif", "tiff"}) &&
        !exif.isEmpty() && modFileSystem::fncFileExists(gSaveSingle.EXIFFile))
        modMetadata::subLoadEXIFFile(gSaveSingle.EXIFFile, run.box);
}

// Steps 5 to 13 of one row: load, tasks, name, import, write.
Outcome processItem(Run& run, const ui::ListItem& row, std::int64_t position, bool throughPipeline) {
    const QString path = row.Tag();
    const QString sourceExtension = modFileSystem::fncGetExtension(path).toLower();
    if (!loadItem(run, path, sourceExtension, throughPipeline)) {
        modBitmapPro::subReportNotLoaded(run.report, row.Text(), path);
        return Outcome::Skipped;
    }
    const QString damage = run.box.JPEGDamage();
    if (gSaveSingle.ProcessEditingList == 1)
        boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
            &run.pages, run.tasks, run.box, nullptr, kBatchMode);
    const QString target = fncOutputFolder(path) +
                           fncOutputName(run.box, path, row.Text(), run.extension, position);
    if (modFileSystem::fncFileExists(target) && gSaveSingle.Overwrite != 1)
        return Outcome::Skipped;
    importSideFiles(run);
    if (run.failures >= kFailureLimit)
        return Outcome::FailureLimit;
    QString lost;
    if (!modSaveToAllFormat::fncSaveToManyFormats(run.box, target, &run.refusal, &lost)) {
        ++run.failures;
        return Outcome::WriteFailed;
    }
    ++run.written;
    if (!damage.isEmpty())
        run.report.add(RunReport::Kind::Damaged, row.Text(), damage);
    if (!lost.isEmpty())
        run.report.add(RunReport::Kind::LostMetadata, row.Text(), lost);
    return Outcome::Written;
}

// A row, retried once through the loading pipeline when the box fails on it. A second box
// failure on the same row counts as a failed item. Box failures once the failure limit is
// reached end the run: the exception reaches the caller.
Outcome processRow(Run& run, const ui::ListItem& row, std::int64_t position) {
    bool throughPipeline = !fncImageBoxReads(modFileSystem::fncGetExtension(row.Tag()).toLower());
    for (;;) {
        try {
            return processItem(run, row, position, throughPipeline);
        } catch (const vb::Err& e) {
            if (e.number() != kImageBoxFailure || run.failures >= kFailureLimit)
                throw;
            if (throughPipeline) {
                ++run.failures;
                return Outcome::WriteFailed;
            }
            throughPipeline = true;
        }
    }
}

// The image box's refusal to write, when there was one, before `text`.
QString fncWithRefusal(const Run& run, const QString& text) {
    return run.refusal.isEmpty() ? text : run.refusal + QStringLiteral("\r\n\r\n") + text;
}

// Tells the user that the run ended before its end, how many images were written and why, and
// what the report holds until then.
void reportEarlyEnd(const Run& run, std::int64_t items, const QString& reason) {
    vb::MsgBox(run.report.withText(
                   QStringLiteral("%1\r\n\r\n%2 of %3 image(s) were saved before the batch stopped.")
                       .arg(reason)
                       .arg(run.written)
                       .arg(items)),
               vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
}

void endOfRun(std::int64_t items, ui::ProgressBar& progress, ui::PictureBox& picture,
              BatchImageBox& box) {
    if (items > 0)
        progress.hide();
    picture.Cls();
    picture.setPicture(nullptr);
    box.Clear();
}

}  // namespace

QString fncOutputFolder(const QString& sourcePath) {
    return modSaveBatch::fncOutputFolder(modSaveBatch::fncNamingFields(gSaveSingle), sourcePath);
}

QString fncOutputName(BatchImageBox& box, const QString& sourcePath, const QString& displayName,
                      const QString& extension, std::int64_t position) {
    return modSaveBatch::fncOutputName(modSaveBatch::fncNamingFields(gSaveSingle), box, sourcePath,
                                       displayName, extension, position);
}

bool fncSaveSinglePage(ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                       ui::ProgressBar& progress, ui::PictureBox& picture) {
    const QString extension = modSaveToAllFormat::fncFormatExtension(gSaveSingle.iFileFormat);
    Run run{pages, tasks, box, picture, extension, 0, 0, {}, {}};
    const std::int64_t items = pages.listItems().Count();
    std::int32_t line = 0;
    try {
        if (items > 0) {
            progress.setMax(int(items));
            progress.setValue(0);
            progress.show();
        }
        modMain::gblnStopProcess = 0;
        for (std::int64_t i = 1; i <= items; ++i) {
            line = 10;
            if (modMain::fncStopRequested())
                break;
            box.Clear();
            const ui::ListItemPtr row = pages.listItems().Item(int(i));
            gstrTrappingString = QStringLiteral("File - '%1'").arg(modFileSystem::fncGetFileName(row->Tag()));
            line = 20;
            Outcome outcome;
            try {
                outcome = processRow(run, *row, i);
            } catch (const vb::Err& e) {
                if (e.number() == vb::vbErrDiskFull) {
                    progress.hide();
                    reportEarlyEnd(run, items, e.description());
                    return false;
                }
                if (e.number() != kImageBoxFailure)
                    throw;
                reportEarlyEnd(run, items, modSaveToAllFormat::kPermissionMessage);
                return false;
            }
            if (outcome == Outcome::FailureLimit) {
                reportEarlyEnd(run, items,
                               fncWithRefusal(run, QStringLiteral("The batch was stopped because %1 images could not be saved.")
                                                       .arg(run.failures)));
                return false;
            }
            progress.setValue(int(i));
        }
        line = 30;
        endOfRun(items, progress, picture, box);
        if (!run.refusal.isEmpty())
            vb::MsgBox(run.report.withText(fncWithRefusal(
                           run, QStringLiteral("%1 of %2 image(s) were saved.").arg(run.written).arg(items))),
                       vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
        else
            run.report.show();
        return true;
    } catch (...) {
        progress.hide();
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncSaveSinglePage"));
        reportEarlyEnd(run, items, QStringLiteral("The batch was stopped by an error."));
        return false;
    }
}

}  // namespace pixmoor::modCommonPixmoor
