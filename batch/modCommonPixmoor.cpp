/*
 * Runs a batch over the listed images and tells the user how it ended. fncSaveSinglePage copies
 * rows and tasks into a Run, then the rows are taken in turn by BatchItem::fncRunRows or handed to
 * BatchInParallel::fncRunRows when there are several workers. In turn, each row passes through
 * fncProcessRow, which loads, edits, names and writes one image in a shared box; its gates decide
 * on skipping, writing and going on, and LiveGates keeps the counts in the Run. Settings are read
 * from the global gSaveSingle, and exceptions end in fncEndAtError.
 */
#include "batch/modCommonPixmoor.h"

#include "batch/BatchInParallel.h"
#include "batch/BatchItem.h"
#include "batch/BatchServices.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/output/modSaveBatch.h"
#include "batch/output/modSaveToAllFormat.h"
#include "batch/tasks/FirstRowFit.h"
#include "core/errors/RunReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/JobWorkers.h"
#include "core/settings/SettingsRecords.h"
#include "metadata/modMetadata.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

namespace pixmoor {

namespace BatchItem {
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

// Loads the row's file into the box and keeps its size in the box's Tag; false when no decoder
// read it. When the first task row only fits the image into a box, the box may decode a JPEG
// reduced: the Tag still holds the size of the image in the file.
bool loadItem(Context& item, const QString& path, const QString& sourceExtension,
              bool throughPipeline) {
    BatchImageBox& box = item.box;
    // This way has no false result: a box that cannot read the file raises kImageBoxFailure, and
    // fncProcessRow then tries the pipeline.
    if (!throughPipeline) {
        // An empty fit means a full load; the reduced load is considered when the task list is
        // going to run at all.
        const QSize fit = gSaveSingle.ProcessEditingList == 1 ? FirstRowFit::fncFitBox(item.tasks)
                                                              : QSize();
        QSize size;
        if (fit.isEmpty()) {
            box.LoadFromFile(path);
            size = QSize(box.ImageWidth(), box.ImageHeight());
        } else {
            size = box.LoadFromFileForFit(path, fit.width(), fit.height());
        }
        box.setTag(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        return true;
    }
    std::int32_t width = -1;
    std::int32_t height = -1;
    const gdi::PicturePtr loaded = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        path, kOwnSize, -1, -1, kWhite, width, height);
    if (!loaded)
        return false;
    if (item.picture)
        item.picture->setPicture(loaded);
    box.setBMPHandle(loaded->handle());
    box.setTag(QStringLiteral("%1x%2").arg(box.ImageWidth()).arg(box.ImageHeight()));
    // The box gets its pixels by bitmap handle, which carries no metadata, so the EXIF of a RAW
    // source is copied from the file itself.
    if (isOneOf(item.extension, {"jpg", "tif", "tiff"}) && isRawExtension(sourceExtension)) {
        graphicengine::GraphicEngine& engine =
            boundService(batchServices().gGraphicEngine, "modGraphicEngine.gGraphicEngine")();
        boundService(batchServices().subCopyRawExifToImageBox, "modCImageX.subCopyRawExifToImageBox")(
            engine, box, path);
    }
    return true;
}

// The side files of the settings imported into the box before it is written.
void importSideFiles(Context& item) {
    const QString iptc = gSaveSingle.IPTCFile.trimmed();
    if (gSaveSingle.ImportIPTC == 1 && isOneOf(item.extension, {"jpg", "tif", "tiff", "psd"}) &&
        !iptc.isEmpty() && modFileSystem::fncFileExists(gSaveSingle.IPTCFile))
        item.box.FFO_Load(gSaveSingle.IPTCFile);
    const QString exif = gSaveSingle.EXIFFile.trimmed();
    if (gSaveSingle.ImportEXIF == 1 && isOneOf(item.extension, {"jpg", "tif", "tiff"}) &&
        !exif.isEmpty() && modFileSystem::fncFileExists(gSaveSingle.EXIFFile))
        modMetadata::subLoadEXIFFile(gSaveSingle.EXIFFile, item.box);
}

// Steps 5 to 13 of one row: load, tasks, name, import, write.
Outcome processItem(Context& item, const Row& row, bool throughPipeline) {
    const QString path = row.tag;
    const QString sourceExtension = modFileSystem::fncGetExtension(path).toLower();
    if (!loadItem(item, path, sourceExtension, throughPipeline)) {
        modBitmapPro::subReportNotLoaded(item.report, row.text, path);
        return Outcome::Skipped;
    }
    // Asked before the tasks change the box, and reported further down once the image is written.
    const QString damage = item.box.JPEGDamage();
    if (gSaveSingle.ProcessEditingList == 1)
        boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
            nullptr, item.tasks, item.box, nullptr, kBatchMode);
    const QString target = modCommonPixmoor::fncOutputFolder(path) +
                           modCommonPixmoor::fncOutputName(item.box, path, row.text,
                                                           item.extension, row.position);
    // Tested before the side files are imported, so an existing target costs no further work and
    // does not count as a failure.
    if (item.gates.fncSkipExisting(target))
        return Outcome::Skipped;
    importSideFiles(item);
    // Asked right before the write: once the limit is reached, no further file is tried and the
    // outcome ends the run.
    if (!item.gates.fncMayWrite())
        return Outcome::FailureLimit;
    QString lost;
    if (!item.gates.fncWrite(item.box, target, lost))
        return Outcome::WriteFailed;
    if (!damage.isEmpty())
        item.report.add(RunReport::Kind::Damaged, row.text, damage);
    if (!lost.isEmpty())
        item.report.add(RunReport::Kind::LostMetadata, row.text, lost);
    return Outcome::Written;
}

// Tells the user that the run ended before its end, how many images were written and why, and
// what the report holds until then.
bool tellEarlyEnd(const Run& run, const QString& reason) {
    // The result is false in all cases, so that the ending functions can return it as the result
    // of the run. With 12 of 40 rows written, the text says "12 of 40 image(s) were saved".
    vb::MsgBox(run.report.withText(
                   QStringLiteral("%1\r\n\r\n%2 of %3 image(s) were saved before the batch stopped.")
                       .arg(reason)
                       .arg(run.written)
                       .arg(run.rows.size())),
               vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
    return false;
}

}  // namespace

Outcome fncProcessRow(Context& item, const Row& row) {
    item.box.Clear();
    gstrTrappingString = QStringLiteral("File - '%1'").arg(modFileSystem::fncGetFileName(row.tag));
    // A row the box fails on is loaded again through the loading pipeline; a second box failure
    // on the same row counts as a failed item. Box failures once the failure limit is reached
    // end the run: the exception reaches the caller.
    bool throughPipeline = !fncImageBoxReads(modFileSystem::fncGetExtension(row.tag).toLower());
    // Two passes at most. A direct load that fails switches throughPipeline on without counting; a
    // failure with it on counts and gives WriteFailed. Other errors, and box failures at the
    // limit, leave through throw.
    for (;;) {
        try {
            return processItem(item, row, throughPipeline);
        } catch (const vb::Err& e) {
            if (e.number() != kImageBoxFailure || !item.gates.fncGoOnAfterBoxFailure(throughPipeline))
                throw;
            if (throughPipeline)
                return Outcome::WriteFailed;
            throughPipeline = true;
        }
    }
}

// The limit is tested before counting, so the failure that reaches the limit is still counted here
// and the next one ends the run.
bool LiveGates::fncGoOnAfterBoxFailure(bool counts) {
    if (run_.failures >= modCommonPixmoor::kFailureLimit)
        return false;
    if (counts)
        ++run_.failures;
    return true;
}

bool LiveGates::fncSkipExisting(const QString& target) {
    return modFileSystem::fncFileExists(target) && gSaveSingle.Overwrite != 1;
}

bool LiveGates::fncMayWrite() {
    return run_.failures < modCommonPixmoor::kFailureLimit;
}

// Keeps the counts that the end messages use. The refusal text stays in the run, while lost
// belongs to this row and goes into the report in processItem.
bool LiveGates::fncWrite(BatchImageBox& box, const QString& target, QString& lost) {
    if (!modSaveToAllFormat::fncSaveToManyFormats(box, target, &run_.refusal, &lost)) {
        ++run_.failures;
        return false;
    }
    ++run_.written;
    return true;
}

// An empty result means that the rows ran out or a stop was requested, and the caller finishes the
// run; a value means that the user has been told of an early end.
std::optional<bool> fncRunRows(Run& run, std::size_t first) {
    LiveGates gates(run);
    Context item{run.tasks, run.box, &run.picture, run.extension, gates, run.report};
    for (std::size_t i = first; i < run.rows.size(); ++i) {
        if (modMain::fncStopRequested())
            break;
        const Row& row = run.rows[i];
        Outcome outcome;
        // An exception ends the whole run, not just the row; 20 is the step number that
        // fncSaveSinglePage also uses for processing.
        try {
            outcome = fncProcessRow(item, row);
        } catch (...) {
            return fncEndAtError(run, std::current_exception(), 20);
        }
        if (outcome == Outcome::FailureLimit)
            return fncEndAtFailureLimit(run);
        run.progress.setValue(int(row.position));
    }
    return std::nullopt;
}

QString fncWithRefusal(const Run& run, const QString& text) {
    return run.refusal.isEmpty() ? text : run.refusal + QStringLiteral("\r\n\r\n") + text;
}

bool fncEndAtFailureLimit(Run& run) {
    return tellEarlyEnd(run, fncWithRefusal(run, QStringLiteral("The batch was stopped because %1 images could not be saved.")
                                                     .arg(run.failures)));
}

bool fncEndAtBoxFailure(Run& run) {
    return tellEarlyEnd(run, modSaveToAllFormat::kPermissionMessage);
}

// Rethrowing is how a stored exception is sorted by type, so error must not be null.
// subHandleCurrentException is called inside the catch blocks, while the exception is still the
// current one.
bool fncEndAtError(Run& run, std::exception_ptr error, std::int32_t line) {
    try {
        std::rethrow_exception(error);
    } catch (const vb::Err& e) {
        if (e.number() == vb::vbErrDiskFull) {
            run.progress.hide();
            return tellEarlyEnd(run, e.description());
        }
        if (e.number() == kImageBoxFailure)
            return fncEndAtBoxFailure(run);
        run.progress.hide();
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncSaveSinglePage"));
    } catch (...) {
        run.progress.hide();
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("fncSaveSinglePage"));
    }
    return tellEarlyEnd(run, QStringLiteral("The batch was stopped by an error."));
}

// The column count of the source sets how many sub-items are copied: with 3 columns, the row text
// and sub-items 1 and 2. Headers of the target are cleared first, but rows are added to those it
// already has.
void subCopyTaskList(const ui::ListView& from, ui::ListView& into) {
    into.columnHeaders().Clear();
    for (const ui::ColumnHeaderPtr& column : from.columnHeaders().items())
        into.columnHeaders().Add(0, {}, column->Text());
    for (const ui::ListItemPtr& row : from.listItems().items()) {
        const ui::ListItemPtr copy = into.listItems().Add(0, {}, row->Text());
        for (int k = 1; k < from.columnHeaders().Count(); ++k)
            copy->setSubItems(k, row->SubItems(k));
    }
}

}  // namespace BatchItem

namespace modCommonPixmoor {
namespace {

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

int fncBatchWorkers(std::int64_t items, const BatchImageBox& box) {
    const int workers = fncJobWorkers(items);
    // The work box made here just tests whether the box can supply one; without it the rows run in
    // turn.
    return workers > 1 && box.NewWorkBox() ? workers : 1;
}

bool fncSaveSinglePage(ui::ListView& pages, ui::ListView& tasks, BatchImageBox& box,
                       ui::ProgressBar& progress, ui::PictureBox& picture) {
    const std::int64_t items = pages.listItems().Count();
    // Declared before run, which refers to it. The tasks are read from this copy, so edits of the
    // list passed in do not reach a run under way.
    ui::ListView taskCopy;
    BatchItem::Run run{{}, taskCopy, box, progress, picture,
                       modSaveToAllFormat::fncFormatExtension(gSaveSingle.iFileFormat), 0, 0, {}, {}};
    // Step number for the error handling: 10 prepares, 20 processes the rows, 30 finishes.
    std::int32_t line = 0;
    try {
        line = 10;
        BatchItem::subCopyTaskList(tasks, taskCopy);
        // List items count from 1, and position keeps that number for the output name and the
        // progress bar.
        for (std::int64_t i = 1; i <= items; ++i) {
            const ui::ListItemPtr row = pages.listItems().Item(int(i));
            run.rows.push_back({row->Tag(), row->Text(), i});
        }
        if (items > 0) {
            progress.setMax(int(items));
            progress.setValue(0);
            progress.show();
        }
        // Cleared before the first row, or a stop left over from an earlier run would end this one
        // at once.
        modMain::gblnStopProcess = 0;
        line = 20;
        const int workers = fncBatchWorkers(items, box);
        const std::optional<bool> ended = workers > 1 ? BatchInParallel::fncRunRows(run, workers)
                                                      : BatchItem::fncRunRows(run, 0);
        // The ending function has shown its message already, so a second one must not follow.
        if (ended)
            return *ended;
        line = 30;
        endOfRun(items, progress, picture, box);
        // Refusals below the failure limit do not end the run, so their text is told here, in one
        // message with the report.
        if (!run.refusal.isEmpty())
            vb::MsgBox(run.report.withText(BatchItem::fncWithRefusal(
                           run, QStringLiteral("%1 of %2 image(s) were saved.").arg(run.written).arg(items))),
                       vb::vbInformation | vb::vbOKOnly, QString::fromUtf8(app::kTitle));
        else
            run.report.show();
        return true;
    } catch (...) {
        return BatchItem::fncEndAtError(run, std::current_exception(), line);
    }
}

}  // namespace modCommonPixmoor

}  // namespace pixmoor
