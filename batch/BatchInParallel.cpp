#include "batch/BatchInParallel.h"

#include "batch/BatchServices.h"
#include "batch/WorkBoxRows.h"
#include "batch/modCommonPixmoor.h"
#include "batch/output/modSaveToAllFormat.h"
#include "batch/tasks/TaskCatalogue.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/jobs/DeferredMessages.h"
#include "core/jobs/JobInputGuard.h"
#include "core/jobs/MemoryBudget.h"
#include "core/jobs/OrderedJob.h"
#include "core/jobs/WrittenBeside.h"
#include "core/settings/SettingsRecords.h"
#include "platform/app/ReplaceFile.h"
#include "platform/app/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <memory>

namespace pixmoor::BatchInParallel {
namespace {

using BatchItem::Outcome;

// The memory one row may need, per byte of its image at four bytes a pixel: the decoded image,
// the copies the tasks and the writer make, the encoded file.
constexpr std::int64_t kWorkingCopies = 3;
// A file whose size cannot be read from its header: its decoded image, per byte of the file.
constexpr std::int64_t kBytesPerFileByte = 8;

// A decision a worker took as it stands when the run's failures are below the limit and no
// row before wrote the output, to be taken again in basket order.
struct Gate {
    enum Kind { BoxFailure, BoxFailureCounted, OutputExists, Write };
    Kind kind;
    std::size_t messages;       // messages raised before it
    std::size_t reportEntries;  // report entries made before it
    QByteArray settings;        // the box's settings at it
    QString target;             // OutputExists: the output file
};

// What a worker did with one row.
struct ItemLog {
    QByteArray startSettings;
    QByteArray endSettings;
    DeferredMessages messages;
    RunReport report;
    std::vector<Gate> gates;
    Outcome outcome = Outcome::Skipped;
    std::exception_ptr error;
    // The write failed on the worker (the disk may be full, the folder closed).
    bool writeFailed = false;
    // Messages raised and report entries made before the writer ran.
    std::size_t messagesBeforeWrite = 0;
    std::size_t reportBeforeWrite = 0;
    QString target;
    WrittenBeside written;
};

// The decisions of a worker's row, recorded with the box's settings at each.
class RecordingGates : public BatchItem::Gates {
public:
    RecordingGates(ItemLog& log, BatchImageBox& box) : log_(log), box_(box) {}

    bool fncGoOnAfterBoxFailure(bool counts) override {
        mark(counts ? Gate::BoxFailureCounted : Gate::BoxFailure, {});
        return true;
    }
    bool fncSkipExisting(const QString& target) override {
        if (gSaveSingle.Overwrite == 1)
            return false;
        // The batch removes no file: an output that exists now exists at the row's turn.
        if (modFileSystem::fncFileExists(target))
            return true;
        mark(Gate::OutputExists, target);
        return false;
    }
    bool fncMayWrite() override {
        mark(Gate::Write, {});
        return true;
    }
    bool fncWrite(BatchImageBox& box, const QString& target, QString& lost) override {
        log_.messagesBeforeWrite = log_.messages.size();
        log_.reportBeforeWrite = log_.report.entries().size();
        const QString beside = WrittenBeside::fncNameBeside(target);
        bool ok = false;
        try {
            // A refusal is told by the row done again on the run's own box.
            QString refusal;
            ok = modSaveToAllFormat::fncSaveToManyFormats(box, beside, &refusal, &lost);
        } catch (...) {
            ok = false;
        }
        WrittenBeside written(beside);
        if (!ok) {
            log_.writeFailed = true;
            return false;
        }
        log_.target = target;
        log_.written = std::move(written);
        return true;
    }

private:
    void mark(Gate::Kind kind, const QString& target) {
        log_.gates.push_back(
            {kind, log_.messages.size(), log_.report.entries().size(), box_.Settings(), target});
    }
    ItemLog& log_;
    BatchImageBox& box_;
};

// The memory a row may need, from its image's size in the file header.
std::int64_t fncBytesNeeded(const QString& path) {
    const QSize size = QImageReader(path).size();
    if (size.isValid())
        return std::int64_t(size.width()) * size.height() * 4 * kWorkingCopies;
    return QFileInfo(path).size() * kBytesPerFileByte * kWorkingCopies;
}

QString fncCanonical(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Files every row reads whose content a row's output could replace: the side files imported and
// the watermark pictures of the task basket.
QSet<QString> fncFilesAllRowsRead(const ui::ListView& tasks) {
    QSet<QString> files;
    if (gSaveSingle.ImportIPTC == 1 && !gSaveSingle.IPTCFile.trimmed().isEmpty())
        files.insert(fncCanonical(gSaveSingle.IPTCFile));
    if (gSaveSingle.ImportEXIF == 1 && !gSaveSingle.EXIFFile.trimmed().isEmpty())
        files.insert(fncCanonical(gSaveSingle.EXIFFile));
    if (gSaveSingle.ProcessEditingList == 1)
        for (const ui::ListItemPtr& row : tasks.listItems().items())
            if (row->Text().trimmed() == QString::number(tfWatermark))
                files.insert(fncCanonical(row->SubItems(4).trimmed()));
    return files;
}

// The settings the rows of the run start from in the steady state: what the task basket and
// the writer leave on a box, found on a small picture in `box` (a box of its own, on a worker
// thread, with every message and output discarded). Only a guess for the workers: each row's
// start is checked in its turn.
QByteArray fncSettingsAfterOneRow(BatchItem::Run& run, BatchImageBox& box,
                                  const QByteArray& initial) {
    OrderedJob<QByteArray> guess(1, 2, [&](int, int) {
        DeferredMessages discarded;
        const DeferredMessages::Capture capture(discarded);
        QString scratch;
        try {
            scratch = app::TempFolder::createUniqueFile(QLatin1Char('.') + run.extension);
            box.setSettings(initial);
            QImage picture(64, 48, QImage::Format_RGB32);
            picture.fill(qRgb(128, 128, 128));
            box.setBMPHandle(gdi::Picture::fromImage(picture)->handle());
            box.setTag(QStringLiteral("64x48"));
            if (gSaveSingle.ProcessEditingList == 1)
                boundService(batchServices().subProcessPages, "modProcessAllTasks.subProcessPages")(
                    nullptr, run.tasks, box, nullptr, -1);
            const BatchItem::Row& first = run.rows.front();
            modCommonPixmoor::fncOutputName(box, first.tag, first.text, run.extension, 1);
            modSaveToAllFormat::fncSaveToManyFormats(box, scratch);
        } catch (...) {
            // A guess that could not be made costs only rows done again.
        }
        if (!scratch.isEmpty())
            QFile::remove(scratch);
        box.Clear();
        return box.Settings();
    });
    std::optional<QByteArray> settings = guess.next();
    return settings ? *settings : initial;
}

// The run on the calling thread, taking the workers' rows in basket order.
class ParallelRun {
public:
    ParallelRun(BatchItem::Run& run, int workers)
        : run_(run),
          guard_(run.progress.window()),
          settings_(run.box.Settings()),
          start_(settings_, fncSettingsAfterOneRow(run, *run.box.NewWorkBox(), settings_)),
          budget_(MemoryBudget::fncDefaultBytes()),
          readByAll_(fncFilesAllRowsRead(run.tasks)) {
        for (int i = 0; i < workers; ++i)
            boxes_.push_back(run.box.NewWorkBox());
    }

    std::optional<bool> fncRun() {
        OrderedJob<ItemLog> job(int(run_.rows.size()), int(boxes_.size()),
                                [this](int index, int slot) { return fncWork(index, slot); });
        job.setStopTest([] { return modMain::gblnStopProcess == -1; });
        for (std::size_t i = 0; i < run_.rows.size(); ++i) {
            if (modMain::fncStopRequested())
                break;
            std::optional<ItemLog> log = job.next();
            if (!log) {
                // The stop request held the row back.
                modMain::fncStopRequested();
                break;
            }
            const BatchItem::Row& row = run_.rows[i];
            if (log->writeFailed || (!log->error && fncWritesWhatAllRead(*log))) {
                // A full disk, a closed folder or a file every row reads: the rest of the run
                // goes one row after the other.
                job.stop();
                run_.box.setSettings(settings_);
                return BatchItem::fncRunRows(run_, i);
            }
            const std::optional<bool> ended =
                fncStands(*log, row) ? fncSettle(*log) : fncDoAgain(row);
            if (ended) {
                run_.box.setSettings(settings_);
                return ended;
            }
            start_.settled(settings_);
            run_.progress.setValue(int(row.position));
        }
        run_.box.setSettings(settings_);
        return std::nullopt;
    }

private:
    // On a worker thread.
    ItemLog fncWork(int index, int slot) {
        const BatchItem::Row& row = run_.rows[std::size_t(index - 1)];
        BatchImageBox& box = *boxes_[std::size_t(slot)];
        ItemLog log;
        log.startSettings = start_.forRow(row.position);
        const MemoryBudget::Lease lease = budget_.take(fncBytesNeeded(row.tag));
        {
            const DeferredMessages::Capture capture(log.messages);
            RecordingGates gates(log, box);
            BatchItem::Context item{run_.tasks, box, nullptr, run_.extension, gates, log.report};
            try {
                box.setSettings(log.startSettings);
                log.outcome = BatchItem::fncProcessRow(item, row);
                log.endSettings = box.Settings();
            } catch (...) {
                log.error = std::current_exception();
            }
        }
        // The image goes before the lease ends.
        box.Clear();
        return log;
    }

    bool fncWritesWhatAllRead(const ItemLog& log) const {
        return log.outcome == Outcome::Written && readByAll_.contains(fncCanonical(log.target));
    }

    // True when the worker's row can be settled as it is.
    bool fncStands(const ItemLog& log, const BatchItem::Row& row) const {
        if (log.error || log.startSettings != settings_ || log.messages.askedQuestion())
            return false;
        if (written_.contains(fncCanonical(row.tag)))
            return false;
        if (log.outcome != Outcome::Written)
            return true;
        // The writer spoke (its messages may name the file it wrote beside the target), or the
        // target cannot simply be replaced: the writer must meet the target itself.
        const QFileInfo target(log.target);
        return log.messages.size() == log.messagesBeforeWrite &&
               (!target.exists() || (target.isFile() && !app::fncIsReadOnly(log.target)));
    }

    // Plays the row back: its messages, its decisions with the run as it now stands, its file.
    std::optional<bool> fncSettle(ItemLog& log) {
        std::size_t shown = 0;
        for (const Gate& gate : log.gates) {
            log.messages.show(shown, gate.messages);
            shown = gate.messages;
            const bool limit = run_.failures >= modCommonPixmoor::kFailureLimit;
            switch (gate.kind) {
                case Gate::BoxFailure:
                case Gate::BoxFailureCounted:
                    if (limit) {
                        fncSettleAt(log, gate);
                        return BatchItem::fncEndAtBoxFailure(run_);
                    }
                    if (gate.kind == Gate::BoxFailureCounted)
                        ++run_.failures;
                    break;
                case Gate::OutputExists:
                    if (modFileSystem::fncFileExists(gate.target) && gSaveSingle.Overwrite != 1) {
                        fncSettleAt(log, gate);
                        return std::nullopt;
                    }
                    break;
                case Gate::Write:
                    if (limit) {
                        fncSettleAt(log, gate);
                        return BatchItem::fncEndAtFailureLimit(run_);
                    }
                    break;
            }
        }
        log.messages.show(shown, log.messages.size());
        std::size_t entries = log.report.entries().size();
        if (log.outcome == Outcome::Written) {
            if (log.written.fncPutInPlace(log.target)) {
                ++run_.written;
                written_.insert(fncCanonical(log.target));
            } else {
                // The target could not be replaced: a refused write, told at the end.
                ++run_.failures;
                run_.refusal = modSaveToAllFormat::kPermissionMessage;
                entries = log.reportBeforeWrite;
            }
        }
        fncMergeReport(log, entries);
        settings_ = log.endSettings;
        return std::nullopt;
    }

    // The row ends at `gate`: the box's settings and the report as they were there.
    void fncSettleAt(const ItemLog& log, const Gate& gate) {
        fncMergeReport(log, gate.reportEntries);
        settings_ = gate.settings;
    }

    void fncMergeReport(const ItemLog& log, std::size_t entries) {
        for (std::size_t i = 0; i < entries && i < log.report.entries().size(); ++i) {
            const RunReport::Entry& entry = log.report.entries()[i];
            run_.report.add(entry.kind, entry.item, entry.detail);
        }
    }

    // The row again on the run's own box, as the run on one thread does it.
    std::optional<bool> fncDoAgain(const BatchItem::Row& row) {
        run_.box.setSettings(settings_);
        WritingGates gates(run_, written_);
        BatchItem::Context item{run_.tasks,     run_.box, &run_.picture,
                                run_.extension, gates,    run_.report};
        Outcome outcome;
        try {
            outcome = BatchItem::fncProcessRow(item, row);
        } catch (...) {
            settings_ = run_.box.Settings();
            return BatchItem::fncEndAtError(run_, std::current_exception(), 20);
        }
        settings_ = run_.box.Settings();
        if (outcome == Outcome::FailureLimit)
            return BatchItem::fncEndAtFailureLimit(run_);
        return std::nullopt;
    }

    // The run's own decisions, keeping the names of the files written.
    class WritingGates : public BatchItem::LiveGates {
    public:
        WritingGates(BatchItem::Run& run, QSet<QString>& written)
            : LiveGates(run), written_(written) {}
        bool fncWrite(BatchImageBox& box, const QString& target, QString& lost) override {
            const bool ok = LiveGates::fncWrite(box, target, lost);
            if (ok)
                written_.insert(fncCanonical(target));
            return ok;
        }

    private:
        QSet<QString>& written_;
    };

    BatchItem::Run& run_;
    const JobInputGuard guard_;
    // The settings the last row settled left on the box.
    QByteArray settings_;
    StartSettings start_;
    MemoryBudget budget_;
    const QSet<QString> readByAll_;
    // The files the rows settled so far wrote.
    QSet<QString> written_;
    std::vector<std::unique_ptr<BatchImageBox>> boxes_;
};

}  // namespace

std::optional<bool> fncRunRows(BatchItem::Run& run, int workers) {
    ParallelRun parallel(run, workers);
    return parallel.fncRun();
}

}  // namespace pixmoor::BatchInParallel
