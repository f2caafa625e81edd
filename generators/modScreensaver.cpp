/*
 * Builds programs by appending pictures to a template, for one picture or the whole basket.
 * convertOnce loads a source into an image box, runs the tasks if asked and saves a temporary
 * JPEG, whose bytes are read back and handed to ProgramFile. ProgramFile takes the template first,
 * then the pictures, then any slide options, and replaces the target in commit(). Basket programs
 * share writeBasketProgram and appendBasket; single ones use SaveTempJPEG on the main window's
 * box. Refusals by the pack travel as PackRefused and become a plain message, while other errors
 * are reported with the step number in `line`.
 */
#include "generators/modScreensaver.h"

#include "batch/BatchServices.h"
#include "batch/baskets/MainWindowBaskets.h"
#include "batch/modCommonPixmoor.h"
#include "batch/loading/modBitmapPro.h"
#include "core/dialogs/modCommonDialog.h"
#include "core/errors/RunReport.h"
#include "core/errors/frmStatus.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modMain.h"
#include "core/helpers/modFileSystem.h"
#include "core/settings/SettingsRecords.h"
#include "generators/ImagePack/ImagePackWriter.h"
#include "platform/app/AppInfo.h"
#include "platform/app/TempFolder.h"
#include "platform/vb/FileError.h"
#include "platform/vb/MsgBox.h"

#include <QFile>
#include <QLabel>
#include <QSaveFile>

#include <functional>

#include <sys/stat.h>

namespace pixmoor::modScreensaver {

// MkSlideShow passes its address, so the values are read after the pictures have been converted,
// not when the run starts.
ImagePack::SlideOptions gSlideOptions;

namespace {

using modGlobalErrorHandling::gstrTrappingString;

// Passed to the loading pipeline as a colour; white has the same value in RGB and BGR order.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kPreviewMode = 0;

// A pack that cannot be written as asked (too large, no picture): the user is told why.
struct PackRefused {
    // Not a vb::Err, so the public functions can catch it ahead of catch (...) and show the text
    // without an error report.
    QString message;
};

// The four controls tested here can be dereferenced by callers without a further check. lvEdit and
// lvEditPreview are not among them.
MainWindowBaskets& workControls() {
    MainWindowBaskets& w = frmMainBaskets();
    if (!w.lvPages || !w.lvEditBatch || !w.ibTemp || !w.pTemp)
        throw vb::Err(vb::vbErrObjectNotSet, QStringLiteral("The main window's work controls are not bound"));
    return w;
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vb::fileOpenError(path, false);
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading broke off, so the error state is what tells
    // a short read from a whole file. An empty file gives an empty array, not an exception.
    if (file.error() != QFileDevice::NoError)
        throw vb::fileIoError(file);
    return bytes;
}

// rwxr-xr-x less the process's umask; never a set-ID bit.
QFileDevice::Permissions executablePermissions() {
    // umask() tells the old mask only by setting a new one, so it is set to 0 and put back at
    // once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 027 this gives 0750: the owner keeps rwx, the group r-x, and others lose
    // r-x.
    const mode_t mode = 0755 & ~mask;
    QFileDevice::Permissions permissions;
    // Maps the POSIX bits to Qt's flags. Group and other write are absent because 0755 does not
    // contain them.
    const struct {
        mode_t bit;
        QFileDevice::Permissions flags;
    } bits[] = {{S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
                {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
                {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
                {S_IRGRP, QFileDevice::ReadGroup},
                {S_IXGRP, QFileDevice::ExeGroup},
                {S_IROTH, QFileDevice::ReadOther},
                {S_IXOTH, QFileDevice::ExeOther}};
    for (const auto& b : bits)
        if (mode & b.bit)
            permissions |= b.flags;
    return permissions;
}

// One generated program being written: a temporary file beside the target, renamed over it
// by commit(); the writer's index file in the private temporary folder; the pack writer.
// Dropped without commit, the temporary file is removed and the target stays as it was.
class ProgramFile {
public:
    ProgramFile(const QString& target, const QString& indexName)
        : target_(target), index_(fncTempFolder() + indexName), writer_(target_, index_) {
        if (!target_.open(QIODevice::WriteOnly))
            throw vb::fileOpenError(target, true);
        // Done after open(), when there is a temporary file to carry the mode; the rename in
        // commit() then brings it to the target.
        target_.setPermissions(executablePermissions());
        // Truncate drops the entries of an earlier program, since the index name is the same for
        // each run of a kind.
        if (!index_.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw vb::fileOpenError(index_.fileName(), true);
    }

    void writeTemplate(const QByteArray& program) { check(writer_.writeTemplate(program)); }
    void addPicture(const QString& name, const QByteArray& jpeg) {
        check(writer_.addPicture(name, jpeg));
    }
    void addSlideOptions(const ImagePack::SlideOptions& options) {
        check(writer_.addSlideOptions(options));
    }
    // Lets writeBasketProgram refuse a program without pictures before commit().
    qsizetype pictureCount() const { return writer_.pictureCount(); }

    void commit() {
        // finish() must succeed before the rename: check() throws otherwise, and the target keeps
        // its old content.
        check(writer_.finish());
        index_.close();
        if (!target_.commit())
            throw vb::Err(vb::vbErrPathFileAccess,
                          QStringLiteral("The program '%1' could not be written: %2")
                              .arg(target_.fileName(), target_.errorString()));
    }

private:
    // Turns the writer's false into an exception, so callers need no result checks and a failed
    // step cannot reach commit().
    void check(bool written) {
        if (written)
            return;
        // A write error may come from either file. The target's is reported if it has one,
        // otherwise the index file's. The casts give both branches of the conditional one type, as
        // QSaveFile and QFile are different classes.
        if (writer_.error() == ImagePack::Writer::Error::Write)
            throw vb::fileIoError(target_.error() != QFileDevice::NoError
                                      ? static_cast<const QFileDevice&>(target_)
                                      : static_cast<const QFileDevice&>(index_));
        throw PackRefused{writer_.errorString()};
    }

    // Members are built in this order and destroyed in reverse; the writer is constructed from the
    // two files, so it has to stay last.
    QSaveFile target_;
    QFile index_;
    ImagePack::Writer writer_;
};

// The question before an existing target is replaced; true for Yes.
bool confirmReplace(const QString& target, const char* verb) {
    // Both values go into one arg() call, so a "%2" inside the target's name is not taken for the
    // place of the verb.
    const QString prompt = QStringLiteral("This File ('%1') Already Exists!\r\nWould You Like To %2 It?")
                               .arg(target, QLatin1String(verb));
    return vb::MsgBox(prompt, vb::vbYesNo | vb::vbQuestion, QString::fromUtf8(app::kTitle)) == vb::vbYes;
}

// The status window with a phase text, its bar hidden.
frmStatus& showStatus(const QString& phase) {
    // The owner window comes from workControls(), which throws when the controls are not bound,
    // before any window is shown.
    frmStatus& status = frmStatus::instance(workControls().lvPages->window());
    status.lblStatus->setText(phase);
    status.pbQueue->hide();
    status.show();
    return status;
}

// The conversion of one basket row: the JPEG, when one was made, and whether no decoder read
// the row's file.
struct ConvertedRow {
    // Empty with notLoaded false means the file was read but gave no JPEG, for instance when the
    // conversion failed and was reported by fncSaveTempJPEG. Such a row is skipped without an
    // entry from appendBasket.
    std::optional<QByteArray> jpeg;
    bool notLoaded = false;
};

// What a row is converted from.
struct ConvertedInputs {
    QString source;
    // Counted from 1, and also the number in the temporary JPEG's name, which keeps rows converted
    // at the same time in separate files.
    std::int32_t position = 0;
    friend bool operator==(const ConvertedInputs&, const ConvertedInputs&) = default;
};

// Every basket row whose file exists, converted (on the worker pool) and appended in row
// order; a stop request ends the loop with the pictures written so far. Rows no decoder reads
// go into `report`.
void appendBasket(ProgramFile& program, std::int16_t quality, std::uint8_t process, frmStatus& status,
                  RunReport& report) {
    // Progress and stop are handled here, on the caller's thread; the lambda below touches no
    // status control. Pictures enter the pack in list order, whatever order the conversions finish
    // in.
    MainWindowBaskets& w = workControls();
    ui::ListView& pages = *w.lvPages;
    const int rows = pages.listItems().Count();
    status.pbQueue->setMax(rows);
    status.pbQueue->setValue(0);
    status.pbQueue->show();
    // Cleared before the conversions are set up, because their stop test compares it with -1.
    modMain::gblnStopProcess = 0;
    std::vector<ConvertedInputs> inputs;
    for (int i = 1; i <= rows; ++i)
        inputs.push_back({pages.listItems().Item(i)->Tag(), i});
    const int workers = modCommonPixmoor::fncBatchWorkers(std::int64_t(rows) - 1, *w.ibTemp);
    WorkBoxRows<ConvertedRow, ConvertedInputs> converted(
        *w.ibTemp, nullptr, std::move(inputs), workers,
        {.sharedBox = true,
         .quietRowsOnly = true,
         .tasks = {w.lvEdit, process == 1 ? w.lvEditBatch : nullptr, w.lvEditPreview, kPreviewMode},
         .report = &report},
        [quality, process](const WorkBoxRow& place, const ConvertedInputs& in) {
            ConvertedRow row;
            // A missing file counts as not loaded and goes into the report without a conversion
            // attempt.
            row.notLoaded = !modFileSystem::fncFileExists(in.source);
            if (row.notLoaded)
                return row;
            const QString jpeg =
                fncSaveTempJPEG(place, in.source, in.position, quality, process, &row.notLoaded);
            if (!jpeg.isEmpty()) {
                // The bytes are kept in memory and the file is deleted at once, so a long basket
                // does not fill the temporary folder while rows wait for their turn.
                row.jpeg = readWhole(jpeg);
                QFile::remove(jpeg);
            }
            return row;
        });
    converted.setStopTest([] { return modMain::gblnStopProcess == -1; });
    // Stops at the smaller of the starting count and the present one, so a row removed during the
    // run cannot be asked for.
    for (int i = 1; i <= rows && i <= pages.listItems().Count(); ++i) {
        const ui::ListItemPtr row = pages.listItems().Item(i);
        status.lblMessage->setText(row->Text());
        if (modMain::fncStopRequested())
            break;
        // The tag is read again at the row's turn and passed with the position, so the request
        // describes the row as it is now.
        const ConvertedRow made = converted.fncTake({row->Tag(), i});
        if (made.jpeg) {
            // Set before the write, so that the file's name is already in place if addPicture
            // throws.
            gstrTrappingString = QStringLiteral("Current file - '%1'").arg(row->Tag());
            program.addPicture(row->Text(), *made.jpeg);
        }
        if (made.notLoaded)
            modBitmapPro::subReportNotLoaded(report, row->Text(), row->Tag());
        status.pbQueue->setValue(i);
    }
}

// How a program of the whole basket is made.
struct BasketProgram {
    // Both callers fill this struct by position, so the order of the fields must match their
    // initialiser lists.
    const char* loadingPhase;
    const char* indexName;
    const char* what;  // for the message of a run that wrote no picture
    std::int16_t quality;
    std::uint8_t process;
    // Null for a screensaver, which then gets no options in its pack.
    const ImagePack::SlideOptions* options;  // slide shows only
};

// Shows the status window while the template (from `readTemplate`) and the converted basket
// rows are written to `target`; a run that wrote no picture makes no program. Leaves the
// status window loaded; `line` follows the steps; rows no decoder reads go into `report`.
void writeBasketProgram(const QString& target, const BasketProgram& how,
                        const std::function<QByteArray()>& readTemplate, std::int32_t& line,
                        RunReport& report) {
    // `line` belongs to the caller, whose catch block reports it; the values 30 to 50 used here
    // follow the caller's 20.
    frmStatus& status = showStatus(QString::fromLatin1(how.loadingPhase));
    // Read before ProgramFile is created, so an unreadable template fails before any output file
    // is opened.
    const QByteArray program = readTemplate();
    line = 30;
    ProgramFile file(target, QString::fromLatin1(how.indexName));
    file.writeTemplate(program);
    line = 40;
    appendBasket(file, how.quality, how.process, status, report);
    line = 50;
    status.lblStatus->setText(QStringLiteral("Saving Options..."));
    status.pbQueue->hide();
    // Reached after a stop too: a run stopped with 3 pictures written still becomes a program of
    // 3, one stopped before the first is refused. The throw passes over the caller's
    // report.show(), so the message is built through the report, and the uncommitted file is
    // dropped.
    if (file.pictureCount() == 0)
        throw PackRefused{report.withText(QStringLiteral("No picture of the image basket could be converted, so no %1 "
                                                         "was written.")
                                              .arg(QLatin1String(how.what)))};
    // Options follow the pictures and come before the finish() inside commit().
    if (how.options)
        file.addSlideOptions(*how.options);
    file.commit();
}

void tellRefusal(const PackRefused& refused) {
    vb::MsgBox(refused.message, vb::vbOKOnly | vb::vbInformation, QString::fromUtf8(app::kTitle));
}

// The slide-show Save dialog until a target is settled; "" when cancelled.
QString chooseSlideShowTarget() {
    // Goes round again when the user declines to overwrite. The dialog's fields are globals, so
    // they are set anew on each pass, and the cleared file name is what shows a cancelled dialog.
    for (;;) {
        modCommonDialog::gstrDialogTitle = QStringLiteral("Save Slide As...");
        modCommonDialog::gstrDialogFilter = QStringLiteral("Slide (*.exe) | *.exe|All Files (*.*) | *.*");
        modCommonDialog::gstrDialogFileName.clear();
        modCommonDialog::glngDialogFlags = modCommonDialog::OFN_READONLY | modCommonDialog::OFN_HIDEREADONLY;
        modCommonDialog::subShowSave();
        if (modCommonDialog::gstrDialogFileName.isEmpty())
            return {};
        // The extension is added before the existence test, so typing "show" asks about
        // "show.exe", the file that would be replaced.
        const QString target = fncWithExtension(modCommonDialog::gstrDialogFileName, QStringLiteral("exe"));
        if (!modFileSystem::fncFileExists(target) || confirmReplace(target, "Overwrite"))
            return target;
    }
}

// The slide-show template from the program's resource, through "plugin.tmp".
QByteArray slideShowTemplate(const QString& pluginFile) {
    // Clears away a copy that an earlier run may have left.
    QFile::remove(pluginFile);
    QFile resource(QString::fromLatin1(kSlideShowTemplate));
    if (!resource.open(QIODevice::ReadOnly))
        throw vb::Err(vb::vbErrFileNotFound, QStringLiteral("The slide-show template is missing from the program."));
    QFile plugin(pluginFile);
    if (!plugin.open(QIODevice::WriteOnly))
        throw vb::fileOpenError(pluginFile, true);
    // Comparing with the resource's size catches a short read as well as a short write, and
    // flush() brings out errors of buffered data before the file is read back.
    if (plugin.write(resource.readAll()) != resource.size() || !plugin.flush())
        throw vb::fileIoError(plugin);
    plugin.close();
    return readWhole(pluginFile);
}

// One conversion attempt: load, tasks, JPEG. `notLoaded` tells whether no decoder read the
// source.
QString convertOnce(const WorkBoxRow& place, const QString& source, const QString& target,
                    std::int16_t quality, std::uint8_t process, bool throughPipeline, bool& notLoaded) {
    // Each attempt loads the source anew, so a retry does not run the tasks on an image that they
    // have already changed.
    notLoaded = !fncLoadSource(place.box, source, throughPipeline, place.onWorker());
    if (notLoaded)
        return {};
    if (process == 1)
        place.subProcessTasks();
    // The file was read, but the box holds no image after the tasks. notLoaded stays false, so the
    // row is not reported as unreadable.
    if (!place.box.ImageLoaded())
        return {};
    // Must be set before SaveToFile.
    place.box.setJPEGQuality(quality);
    place.box.SaveToFile(target);
    return target;
}

}  // namespace

QString fncTempFolder() {
    return app::TempFolder::path() + QLatin1Char('/');
}

QString fncWithExtension(const QString& name, const QString& extension) {
    // The last four characters are compared, so `extension` must have three letters and no dot.
    // The test ignores case, while the appended text keeps the case given: "card.EXE" is
    // unchanged, "card" with "exe" becomes "card.exe".
    const QString ending = QLatin1Char('.') + extension.toLower();
    return name.right(4).toLower() == ending ? name : name + QLatin1Char('.') + extension;
}

bool fncLoadSource(BatchImageBox& box, const QString& path, bool throughPipeline, bool onWorker) {
    // The box's reader signals failure by throwing, so a false result comes from the pipeline
    // alone. `throughPipeline` skips this branch even for extensions that the box reads.
    if (!throughPipeline && fncImageBoxReads(modFileSystem::fncGetExtension(path).toLower())) {
        box.LoadFromFile(path);
        return true;
    }
    // The call needs variables for these two; they are not read afterwards.
    std::int32_t width = -1;
    std::int32_t height = -1;
    const gdi::PicturePtr picture = boundService(batchServices().LoadPic, "modBitmapPro.LoadPic")(
        path, 0, -1, -1, kWhite, width, height);
    // Returns before pTemp or the box is changed.
    if (!picture)
        return false;
    // The box takes a copy: on a worker the picture is held here until then.
    if (!onWorker)
        workControls().pTemp->setPicture(picture);
    // `picture` has to live until this call returns, since the handle belongs to it.
    box.setBMPHandle(picture->handle());
    return true;
}

bool fncLoadSourceOrPipeline(BatchImageBox& box, const QString& path, bool onWorker) {
    try {
        return fncLoadSource(box, path, false, onWorker);
    } catch (const vb::Err& e) {
        // Other errors are not retried. Neither is a false result, as the pipeline has then
        // already been tried.
        if (e.number() != kImageBoxFailure)
            throw;
    }
    // Outside the try block, so an error of the second attempt reaches the caller.
    return fncLoadSource(box, path, true, onWorker);
}

QString SaveTempJPEG(const QString& source, std::int32_t row, std::int16_t quality,
                     std::uint8_t process, bool* notLoaded) {
    MainWindowBaskets* w = nullptr;
    try {
        // Caught apart from the conversion: unbound controls are reported and give "", with
        // notLoaded false because no decoder was asked.
        w = &workControls();
    } catch (...) {
        if (notLoaded)
            *notLoaded = false;
        modGlobalErrorHandling::subHandleCurrentException(20, QStringLiteral("modScreensaver.SaveTempJPEG"));
        return {};
    }
    // The batch list is passed whatever `process` is; convertOnce runs the tasks just for 1.
    const TaskBasketCall tasks{w->lvEdit, w->lvEditBatch, w->lvEditPreview, kPreviewMode};
    return fncSaveTempJPEG({*w->ibTemp, nullptr, tasks, nullptr, -1}, source, row, quality, process,
                           notLoaded);
}

QString fncSaveTempJPEG(const WorkBoxRow& place, const QString& source, std::int32_t row,
                        std::int16_t quality, std::uint8_t process, bool* notLoaded) {
    std::int32_t line = 0;
    QString target;
    bool unread = false;
    // With no pointer given, a local takes its place, so the code below can write through it
    // without a test.
    if (!notLoaded)
        notLoaded = &unread;
    *notLoaded = false;
    try {
        line = 10;
        // Row 12 gives "temp00012.jpg": the number is appended, not padded to a width.
        target = fncTempFolder() + QStringLiteral("temp000%1.jpg").arg(row);
        line = 20;
        try {
            return convertOnce(place, source, target, quality, process, false, *notLoaded);
        } catch (const vb::Err& e) {
            // A box failure is swallowed here and control falls through to the pipeline attempt
            // below. Anything else goes to the outer catch, which removes a partial JPEG, reports
            // and returns "".
            if (e.number() != kImageBoxFailure)
                throw;
        }
    } catch (...) {
        // Still empty if building the path itself threw.
        if (!target.isEmpty())
            QFile::remove(target);
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("modScreensaver.SaveTempJPEG"));
        return {};
    }
    // The box failed: once more through the loading pipeline; its errors go to the caller.
    try {
        return convertOnce(place, source, target, quality, process, true, *notLoaded);
    } catch (...) {
        // Removes a half-written JPEG before the error goes on, since the caller gets no path to
        // delete it by.
        QFile::remove(target);
        throw;
    }
}

void MkSlideShow(std::int16_t quality, std::uint8_t process) {
    std::int32_t line = 0;
    // Declared outside the try block because the handlers use it too.
    const QString pluginFile = fncTempFolder() + QStringLiteral("plugin.tmp");
    try {
        line = 10;
        const QString target = chooseSlideShowTarget();
        // A cancelled dialog ends here, before the status window is shown.
        if (target.isEmpty())
            return;
        line = 20;
        RunReport report;
        writeBasketProgram(target,
                           {"Loading plugin...", "SlideShow.lst", "slide show", quality, process, &gSlideOptions},
                           [&pluginFile] { return slideShowTemplate(pluginFile); }, line, report);
        line = 60;
        QFile::remove(pluginFile);
        // The status window goes first, so the report is not shown on top of it.
        frmStatus::Unload();
        report.show();
    } catch (const PackRefused& refused) {
        frmStatus::Unload();
        QFile::remove(pluginFile);
        tellRefusal(refused);
    } catch (...) {
        frmStatus::Unload();
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("modScreensaver.MkSlideShow"));
    }
}

void subMakeSingleScreensaver(const QString& templatePath, const QString& target,
                              const QString& source, std::int16_t quality, std::uint8_t process,
                              std::int16_t ask) {
    std::int32_t line = 0;
    QString jpeg;
    try {
        line = 10;
        // Asked before the conversion, so a No costs no work. With `ask` 0 an existing target is
        // replaced without a question.
        if (ask == -1 && modFileSystem::fncFileExists(target) && !confirmReplace(target, "Replace"))
            return;
        line = 20;
        // The row number is fixed at 1, so each call uses "temp0001.jpg". Calls must not overlap,
        // and each one deletes the file when done.
        jpeg = SaveTempJPEG(source, 1, quality, process);
        if (jpeg.isEmpty())
            throw vb::Err(vb::vbErrFileNotFound,
                          QStringLiteral("The picture '%1' could not be converted.").arg(source));
        line = 30;
        // Template and picture are both in memory before ProgramFile opens, so a read error
        // creates no output file.
        const QByteArray program = readWhole(templatePath);
        const QByteArray picture = readWhole(jpeg);
        line = 40;
        ProgramFile file(target, QStringLiteral("ImageExe.lst"));
        file.writeTemplate(program);
        file.addPicture(QString::fromLatin1(ImagePack::kSingleName), picture);
        file.commit();
        line = 50;
        QFile::remove(jpeg);
    } catch (const PackRefused& refused) {
        // No test for an empty path is needed: PackRefused comes from ProgramFile, which is
        // reached with a JPEG at hand.
        QFile::remove(jpeg);
        tellRefusal(refused);
    } catch (...) {
        if (!jpeg.isEmpty())
            QFile::remove(jpeg);
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("subMakeSingleScreensaver"));
    }
}

void subGenerateScreenSaver(const QString& templatePath, const QString& target, std::int16_t ask) {
    std::int32_t line = 0;
    try {
        line = 10;
        // Returns before the status window is shown, so there is nothing to unload.
        if (ask == -1 && modFileSystem::fncFileExists(target) && !confirmReplace(target, "Replace"))
            return;
        line = 20;
        RunReport report;
        // Quality and ProcessTaskBasket are copied here, so a change to gScreenSaver during the
        // run does not affect it.
        writeBasketProgram(target,
                           {"Loading Template...", "Saver.lst", "screensaver", gScreenSaver.Quality,
                            gScreenSaver.ProcessTaskBasket, nullptr},
                           [&templatePath] { return readWhole(templatePath); }, line, report);
        frmStatus::Unload();
        report.show();
    } catch (const PackRefused& refused) {
        frmStatus::Unload();
        tellRefusal(refused);
    } catch (...) {
        frmStatus::Unload();
        modGlobalErrorHandling::subHandleCurrentException(line, QStringLiteral("modScreensaver.subGenerateScreenSaver"));
    }
}

}  // namespace pixmoor::modScreensaver
