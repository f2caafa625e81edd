/*
 * Turns a failure into a report that is either recorded or shown. A recorder installed on the
 * current thread by ScopedReportCapture comes first and receives the details as a value, which
 * subShowReport() can replay later on another thread. Without one, the details are copied into the
 * globals and the presenter or the built-in dialog runs, so the globals must be filled before it
 * starts. Reports with a key pass an extra check that shows them once, and a flag keeps a second
 * report from opening on top of the first.
 */
#include "core/errors/modGlobalErrorHandling.h"

#include "core/errors/frmErrorReport.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/DoEvents.h"
#include "platform/vb/Err.h"

#include <QApplication>
#include <QSet>
#include <QSysInfo>
#include <QWidget>
#include <QtGlobal>

#include <new>
#include <utility>

namespace pixmoor::modGlobalErrorHandling {

// Each thread has its own value, so a recorded report carries a copy; the thread that shows it
// could not read the worker's.
thread_local QString gstrTrappingString;
QString gstrMessageTitle;
std::array<QString, 6> gstrSuccessTitles;
// From here to gstrErrorText the values are shared by all threads; the handler fills them only
// when it shows a report, not when a recorder takes it.
QString gstrErrorRoutine;
QString gstrErrorVersion;
std::int32_t gintErrorLine = 0;
QString gstrErrorMessage;
QString gstrErrorText;
QString gstrReportServer = QString::fromUtf8(app::kReportServer);

namespace {

constexpr std::int32_t kInternalError = 51;

// The local static is built on first use, so a presenter can be set even during static
// initialisation. An empty one selects the built-in dialog.
ReportPresenter& presenter() {
    static ReportPresenter current;
    return current;
}

void showReportDialog() {
    frmErrorReport dialog(QApplication::activeWindow());
    dialog.exec();
}

bool gblnReporting = false;

std::function<void(const ErrorReport&)>& capture() {
    thread_local std::function<void(const ErrorReport&)> record;
    return record;
}

// The keys of the once-per-key reports shown so far (user-interface thread only: worker
// threads record their reports).
QSet<QString>& reportedKeys() {
    static QSet<QString> keys;
    return keys;
}

void subReport(const QString& description, std::int32_t number, std::int32_t line,
               const QString& routine, const QString& onceKey) {
    // Recording comes before the key check, so a recorded report does not use up its key; the key
    // travels along and is checked on replay.
    if (const auto& record = capture()) {
        record(ErrorReport{description, number, line, routine, gstrTrappingString, onceKey});
        return;
    }
    if (!onceKey.isNull()) {
        if (reportedKeys().contains(onceKey))
            return;
        // Stored before the report is shown, so the same failure raised while the dialog is open
        // is dropped.
        reportedKeys().insert(onceKey);
    }
    subGlobalErrorHandler(description, number, line, routine);
}

}  // namespace

// Until this has run the message title is empty and fncCloseSuccessWindow() matches nothing,
// because it skips empty titles.
void subInitErrorHandling() {
    gstrSuccessTitles = {"Success - Windows Internet Explorer",
                         "Success - Microsoft Internet Explorer",
                         "Success",
                         "Success - Internet Explorer",
                         "Success - Explorer",
                         "Success - Windows Explorer"};
    gstrMessageTitle = QString::fromUtf8(app::kTitle) + " " + QString::fromUtf8(app::kComments);
}

QString fncGetWindowsVersion() {
    return "Linux " + QSysInfo::kernelVersion();
}

void subGlobalErrorHandler(const QString& description, std::int32_t number, std::int32_t line,
                           const QString& routine) {
    if (const auto& record = capture()) {
        record(ErrorReport{description, number, line, routine, gstrTrappingString, QString()});
        return;
    }
    const QString text = QString::number(number) + " - " + description;
    // An open dialog processes events, so other code can fail meanwhile. That failure is only
    // logged: a second dialog would overwrite the globals which the first reads again on Send.
    if (gblnReporting) {
        qWarning("Error while an error report is shown: %s in %s, line %d", qUtf8Printable(text),
                 qUtf8Printable(routine), line);
        return;
    }
    gblnReporting = true;
    try {
        // Gives a text such as "2.4.1 (Linux 6.1.0)".
        gstrErrorVersion = QString("%1.%2.%3 (%4)")
                               .arg(app::kVersionMajor)
                               .arg(app::kVersionMinor)
                               .arg(app::kVersionRevision)
                               .arg(fncGetWindowsVersion());
        gstrErrorRoutine = routine;
        gintErrorLine = line;
        gstrErrorMessage = gstrTrappingString;
        gstrErrorText = text;
        // Runs a copy, so a presenter that calls setReportPresenter() does not destroy the
        // function being executed.
        const ReportPresenter show = presenter();
        if (show)
            show();
        else
            showReportDialog();
    } catch (const std::exception& e) {
        qWarning("The error report could not be shown (%s): %s in %s, line %d", e.what(),
                 qUtf8Printable(text), qUtf8Printable(routine), line);
    } catch (...) {
        qWarning("The error report could not be shown: %s in %s, line %d", qUtf8Printable(text),
                 qUtf8Printable(routine), line);
    }
    // Reached after a failure too, since everything thrown above is caught; a flag left set would
    // send every later report to the log only.
    gblnReporting = false;
}

void subGlobalErrorHandlerOnce(const QString& key, const QString& description,
                               std::int32_t number, std::int32_t line, const QString& routine) {
    // A null key is replaced by a non-null one, because subReport() takes null to mean that the
    // report is shown each time.
    subReport(description, number, line, routine, key.isNull() ? QStringLiteral("") : key);
}

// Keeps the recorder it replaces, so captures can be nested. They must end in reverse order and on
// the thread that made them, because the destructor restores that thread's recorder.
ScopedReportCapture::ScopedReportCapture(std::function<void(const ErrorReport&)> record)
    : previous_(std::exchange(capture(), std::move(record))) {}

ScopedReportCapture::~ScopedReportCapture() {
    capture() = std::move(previous_);
}

void subShowReport(const ErrorReport& report) {
    // The handler takes the trapping string from the current thread, so the recorded one is put
    // there first; the previous value is not restored.
    gstrTrappingString = report.trappingString;
    subReport(report.description, report.number, report.line, report.routine, report.onceKey);
}

void subHandleCurrentException(std::int32_t line, const QString& routine) {
    // Meant to be called from a catch block. Without a current exception the rethrow below would
    // end the program, so that case is reported as an internal error.
    if (!std::current_exception()) {
        subGlobalErrorHandler(QStringLiteral("Internal error"), kInternalError, line, routine);
        return;
    }
    try {
        throw;
    } catch (const vb::Err& e) {
        subGlobalErrorHandler(e.description(), e.number(), line, routine);
    } catch (const std::bad_alloc&) {
        subGlobalErrorHandler(vb::errorDescription(vb::vbErrOutOfMemory), vb::vbErrOutOfMemory,
                              line, routine);
    } catch (const std::exception& e) {
        subGlobalErrorHandler(QString::fromLocal8Bit(e.what()), kInternalError, line, routine);
    } catch (...) {
        subGlobalErrorHandler(QStringLiteral("Internal error"), kInternalError, line, routine);
    }
}

// The titles are tried in list order, so an earlier title wins whatever the order of the windows.
// Only windows of this program are searched and at most one is closed per call. True means that a
// visible match was found, even if it was disabled and therefore left open.
bool fncCloseSuccessWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QString& title : gstrSuccessTitles) {
        if (title.isEmpty())
            continue;
        for (QWidget* window : windows) {
            if (!window->isVisible() || window->windowTitle() != title)
                continue;
            if (window->isEnabled()) {
                window->close();
                // Handling events may delete widgets in the list, so the loop must not go on after
                // this.
                vb::DoEvents();
            }
            return true;
        }
    }
    return false;
}

// Hands back the former presenter so that the caller can reinstate it later.
ReportPresenter setReportPresenter(ReportPresenter presenter_) {
    return std::exchange(presenter(), std::move(presenter_));
}

}  // namespace pixmoor::modGlobalErrorHandling
