#include "batch/output/modMultiPage.h"

#include "batch/BatchItem.h"
#include "batch/BatchServices.h"
#include "batch/WorkBoxRows.h"
#include "batch/modCommonPixmoor.h"
#include "batch/loading/modBitmapPro.h"
#include "batch/output/TiffPageTranscoder.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/errors/RunReport.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/JobInputGuard.h"
#include "platform/app/ReplaceFile.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <tiffio.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace pixmoor::modMultiPage {
namespace {

using modGlobalErrorHandling::gstrTrappingString;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kOwnSize = 0;
// The task executor's batch mode: every row of the task basket.
constexpr std::int16_t kAllTaskRows = -1;
constexpr std::uint8_t kBeginningOfFile = 0;
constexpr std::uint8_t kEndOfFile = 1;
constexpr std::uint8_t kNewFile = 1;
// The "Software" attribute of the TIFF pages the basket jobs insert.
const QString kMultiPageSoftware = QStringLiteral("Tarvik MultiPage");
// Random numbers drawn for the name of a copy before giving up.
constexpr int kCopyNameAttempts = 100;

const QString kSaveFailed = QStringLiteral(
    "Error while saving to the selected file format!\r\nEither the file structure/format is not "
    "supported, or some source file is corrupt.\r\nPlease try with another file");
const QString kAppendFailed = QStringLiteral(
    "Error while appending to the selected file!\r\nEither the file structure/format is not "
    "supported, or the file itself is corrupt.\r\nPlease try with another file");

// How a TIFF compression of the option panel is written: the box writes none, PackBits and
// Group 4 itself; the other compressions are applied to the pages it wrote (Group 3 from its
// black-and-white Group 4 pages, so both fax codings get the same pixels).
struct TiffCompression {
    std::int32_t box = 0;
    int recode = 0;  // libtiff COMPRESSION_ value; 0: the box's pages stay as written
};

TiffCompression fncTiffCompression(std::int16_t panelIndex) {
    switch (panelIndex) {
        case 3:
            return {2, COMPRESSION_CCITTFAX3};
        case 4:
            return {0, COMPRESSION_LZW};
        case 5:
            return {0, COMPRESSION_JPEG};
        case 6:
            return {0, COMPRESSION_ADOBE_DEFLATE};
        default:
            return {panelIndex, 0};
    }
}

// The name the box gives a document: the trimmed name, with ".tif" (or ".pdf") appended when
// its extension is another.
QString fncDocumentName(const QString& path, bool tiff) {
    const QString name = path.trimmed();
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (tiff)
        return suffix == QStringLiteral("tif") || suffix == QStringLiteral("tiff")
                   ? name
                   : name + QStringLiteral(".tif");
    return suffix == QStringLiteral("pdf") ? name : name + QStringLiteral(".pdf");
}

// Loads one basket row into the box: the box's own reader for its extensions (a file it
// refuses goes on through the loading pipeline), else the loading pipeline, whose picture goes
// into `picture` (on a worker, nullptr: the row holds it while the box takes it). False when
// no decoder read the file.
bool fncLoadRow(const QString& tag, BatchImageBox& box, ui::PictureBox* picture) {
    if (fncImageBoxReads(modFileSystem::fncGetExtension(tag).toLower())) {
        try {
            box.LoadFromFile(tag);
            return true;
        } catch (const vb::Err& e) {
            if (e.number() != kImageBoxFailure)
                throw;
        }
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    const gdi::PicturePtr loaded = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        tag, kOwnSize, -1, -1, kWhite, width, height);
    if (!loaded)
        return false;
    if (picture)
        picture->setPicture(loaded);
    box.setBMPHandle(loaded->handle());
    return true;
}

QString fncRowStep(const QString& tag) {
    return QStringLiteral("File - '%1'").arg(modFileSystem::fncGetFileName(tag));
}

// The rows of a job, loaded and put through the task basket side by side (each worker with a
// box of its own) and taken in basket order into the job's box, which then holds the row's
// image. The basket and the task basket are read when the job starts; while workers run, the
// user's input reaches only the status window.
class PageRows {
public:
    PageRows(ui::ListView& basket, ui::ListView& tasks, BatchImageBox& box,
             ui::ProgressBar& progress, ui::PictureBox& picture, std::uint8_t processTasks)
        : basket_(basket),
          workers_(modCommonPixmoor::fncBatchWorkers(basket.listItems().Count(), box)) {
        BatchItem::subCopyTaskList(tasks, tasks_);
        std::vector<RowSource> sources;
        for (const ui::ListItemPtr& row : basket.listItems().items())
            sources.push_back({row->Tag()});
        if (workers_ > 1)
            guard_.emplace(progress.window());
        WorkBoxRowsOptions intoBox;
        intoBox.intoBox = true;
        rows_.emplace(box, &picture, std::move(sources), workers_, intoBox,
                      [this, processTasks](const WorkBoxRow& at, const RowSource& row) {
                          return fncPrepare(at.box, at.picture, row.source, processTasks);
                      });
        rows_->setStopTest([] { return modMain::gblnStopProcess == -1; });
    }

    // Row `row` in the box. Returns false when the row gives no page (a row no decoder reads
    // goes into `report`); sets `stopped` when the user asked the job to stop.
    bool fncNext(int row, bool& stopped, RunReport& report) {
        const ui::ListItemPtr item = basket_.listItems().Item(row);
        const QString tag = item->Tag();
        gstrTrappingString = fncRowStep(tag);
        if (modMain::fncStopRequested()) {
            stopped = true;
            return false;
        }
        const std::optional<bool> loaded = rows_->next({tag});
        if (!loaded)
            return false;
        if (!*loaded)
            modBitmapPro::subReportNotLoaded(report, item->Text(), tag);
        return *loaded;
    }

private:
    // On any thread: the row's file in `box`, through the task basket when asked.
    bool fncPrepare(BatchImageBox& box, ui::PictureBox* picture, const QString& tag,
                    std::uint8_t processTasks) {
        gstrTrappingString = fncRowStep(tag);
        if (!fncLoadRow(tag, box, picture))
            return false;
        if (processTasks == 1)
            boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
                nullptr, tasks_, box, nullptr, kAllTaskRows);
        return true;
    }

    ui::ListView& basket_;
    ui::ListView tasks_;
    const int workers_;
    std::optional<JobInputGuard> guard_;
    std::optional<WorkBoxRows<bool, RowSource>> rows_;
};

void showProgress(ui::ProgressBar& progress, int rows) {
    progress.setMax(rows);
    progress.setValue(0);
    progress.show();
    modMain::gblnStopProcess = 0;
}

// Removes a scratch file when it goes out of scope.
class ScratchFile {
public:
    explicit ScratchFile(QString path) : path_(std::move(path)) {}
    ~ScratchFile() { QFile::remove(path_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// A new, empty name in the private temporary folder for a document the box writes.
QString fncScratchName() {
    const QString name = app::TempFolder::createUniqueFile(QStringLiteral(".tif"));
    QFile::remove(name);
    return name;
}

void fncMoveOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("Cannot write %1").arg(to));
}

// Writes the box's page list as the document `target`, which takes the place of an existing
// file only once it is complete.
void fncWriteDocument(BatchImageBox& box, const QString& target, bool tiff, int recode) {
    const bool written = app::replaceFile(target, [&](const QString& temp) {
        // The box names its documents by their extension: it writes beside the temporary
        // file, which then takes the result.
        const ScratchFile document(
            recode ? fncScratchName()
                   : temp + (tiff ? QStringLiteral(".tif") : QStringLiteral(".pdf")));
        if (tiff)
            box.WriteTIF(document.path());
        else
            box.WritePDF(document.path());
        if (recode)
            TiffPageTranscoder::transcodeDocument(document.path(), temp, recode);
        else
            fncMoveOver(document.path(), temp);
        return true;
    });
    if (!written)
        throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("Cannot write %1").arg(target));
}

// Inserts the box's image into the document `work` as page `position` (0: after the last); a
// TIFF page carries `software` as its "Software" attribute.
void fncInsertPage(BatchImageBox& box, const QString& work, bool tiff, std::int32_t position,
                   int recode, const QString& software) {
    if (!tiff) {
        box.InsertPDF(work, work, position);
        return;
    }
    box.ExifSetAttribute(QStringLiteral("Software"), software);
    if (!recode) {
        box.InsertTIF(work, work, position);
        return;
    }
    const ScratchFile page(fncScratchName());
    box.InsertTIF(page.path(), page.path(), 0);
    TiffPageTranscoder::appendPage(page.path(), work, recode, position);
}

}  // namespace

QString fncCopyName(const QString& path, const QString& extension) {
    const QString stem = modFileSystem::fncRemoveExtension(path);
    QString name = stem + QStringLiteral("_new.") + extension;
    for (int attempt = 0; QFileInfo::exists(name); ++attempt) {
        if (attempt == kCopyNameAttempts)
            throw vb::Err(vb::vbErrPathFileAccess,
                          QStringLiteral("No free name for a copy of %1").arg(path));
        name = QStringLiteral("%1_%2.%3")
                   .arg(stem)
                   .arg(QRandomGenerator::global()->bounded(9999))
                   .arg(extension);
    }
    return name;
}

void fncInsertImage(BatchImageBox& box, const QString& source, const QString& document,
                    std::uint8_t appendMode, std::int16_t compression, const QString& software) {
    const QString extension = modFileSystem::fncGetExtension(document).toLower();
    const bool tiff = extension == QStringLiteral("tif") || extension == QStringLiteral("tiff");
    const TiffCompression plan = tiff ? fncTiffCompression(compression) : TiffCompression{compression, 0};
    const bool written = app::replaceFile(document, [&](const QString& temp) {
        const ScratchFile work(temp + QStringLiteral(".") + extension);
        if (QFileInfo(source).isFile())
            modFileSystem::subCopyFile(source, work.path());
        box.setCompression(plan.box);
        fncInsertPage(box, work.path(), tiff, appendMode == kBeginningOfFile ? 1 : 0, plan.recode,
                      software);
        if (!QFileInfo(work.path()).isFile())
            return false;
        fncMoveOver(work.path(), temp);
        return true;
    });
    if (!written)
        throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("Cannot write %1").arg(document));
}

bool fncSaveToMultiPage(std::uint8_t kind, ui::ListView& basket, ui::ListView& tasks,
                        BatchImageBox& box, QString& filePath, ui::ProgressBar& progress,
                        ui::PictureBox& picture, std::int16_t compression, std::int16_t colorDepth,
                        std::uint8_t processTasks) {
    gstrTrappingString = QStringLiteral("Saving to multipage file '%1'").arg(filePath);
    const int rows = basket.listItems().Count();
    if (rows == 0)
        return true;
    const bool tiff = kind == 0;
    const TiffCompression plan =
        tiff ? fncTiffCompression(compression) : TiffCompression{compression, 0};
    RunReport report;
    try {
        if (tiff)
            box.ClearTIF();
        else
            box.ClearPDF();
        box.setColorFormat(colorDepth);
        box.setCompression(plan.box);
        box.setReadImageNumber(1);
        showProgress(progress, rows);
        // Pages are numbered by the pages stored, so a skipped row leaves no gap.
        std::int32_t pages = 0;
        bool stopped = false;
        std::optional<PageRows> pageRows(std::in_place, basket, tasks, box, progress, picture,
                                         processTasks);
        for (int i = 1; i <= rows && !stopped; ++i) {
            if (pageRows->fncNext(i, stopped, report)) {
                box.setColorFormat(colorDepth);
                box.setCompression(plan.box);
                if (tiff)
                    box.AddToTIF(++pages);
                else
                    box.AddToPDF(++pages);
            }
            if (!stopped)
                progress.setValue(i);
        }
        pageRows.reset();
        if (pages > 0) {
            const QString target = fncDocumentName(filePath, tiff);
            fncWriteDocument(box, target, tiff, plan.recode);
            filePath = target;
        }
        progress.hide();
        if (pages == 0 && !stopped)
            vb::MsgBox(report.withText(QStringLiteral("No image of the basket could be loaded: no document was written.")),
                       vb::vbExclamation + vb::vbOKOnly);
        else
            report.show();
        return pages > 0 || stopped;
    } catch (...) {
        progress.hide();
        vb::MsgBox(report.withText(kSaveFailed), vb::vbCritical + vb::vbOKOnly);
        return false;
    }
}

bool fncAppendToMultiPage(ui::ListView& basket, ui::ListView& tasks, BatchImageBox& box,
                          ui::ProgressBar& progress, const QString& filePath,
                          ui::PictureBox& picture, std::uint8_t outputMode, std::uint8_t appendMode,
                          std::int16_t compression, std::int16_t colorDepth,
                          std::uint8_t processTasks) {
    gstrTrappingString = QStringLiteral("Saving to multipage file '%1'").arg(filePath);
    const QString extension = modFileSystem::fncGetExtension(filePath).toLower();
    const bool tiff = extension == QStringLiteral("tif") || extension == QStringLiteral("tiff");
    RunReport report;
    try {
        if (!tiff && extension != QStringLiteral("pdf"))
            throw vb::Err(vb::vbErrInvalidProcedureCall,
                          QStringLiteral("Only TIFF and PDF documents take pages"));
        const int rows = basket.listItems().Count();
        const bool newFile = outputMode == kNewFile;
        if (rows == 0 && !newFile)
            return true;
        const QString document = newFile ? fncCopyName(filePath, extension) : filePath;
        const TiffCompression plan =
            tiff ? fncTiffCompression(compression) : TiffCompression{compression, 0};
        bool stopped = false;
        // The pages go into a copy beside the document, which takes the document's place
        // when the job ends: an error leaves the document as it was.
        const bool written = app::replaceFile(document, [&](const QString& temp) {
            const ScratchFile work(temp + QStringLiteral(".") + extension);
            if (newFile || QFileInfo(filePath).isFile())
                modFileSystem::subCopyFile(filePath, work.path());
            if (rows > 0) {
                box.Clear();
                box.setCompression(plan.box);
                box.setColorFormat(colorDepth);
                showProgress(progress, rows);
                std::int32_t inserted = 0;
                PageRows pageRows(basket, tasks, box, progress, picture, processTasks);
                for (int i = 1; i <= rows && !stopped; ++i) {
                    if (pageRows.fncNext(i, stopped, report)) {
                        box.setCompression(plan.box);
                        box.setColorFormat(colorDepth);
                        if (appendMode == kBeginningOfFile)
                            fncInsertPage(box, work.path(), tiff, ++inserted, plan.recode,
                                          kMultiPageSoftware);
                        else if (appendMode == kEndOfFile)
                            fncInsertPage(box, work.path(), tiff, 0, plan.recode,
                                          kMultiPageSoftware);
                    }
                    if (!stopped)
                        progress.setValue(i);
                }
                progress.hide();
            }
            if (!QFileInfo(work.path()).isFile())
                return false;
            fncMoveOver(work.path(), temp);
            return true;
        });
        if (!written && (newFile || QFileInfo(filePath).isFile()))
            throw vb::Err(vb::vbErrPathFileAccess, QStringLiteral("Cannot write %1").arg(document));
        box.ClearPDF();
        report.show();
        return true;
    } catch (...) {
        progress.hide();
        vb::MsgBox(report.withText(kAppendFailed), vb::vbCritical + vb::vbOKOnly);
        return false;
    }
}

}  // namespace pixmoor::modMultiPage
