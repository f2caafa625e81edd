#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

// The global error handler and its report globals.
//
// The error convention of every procedure of the main program: the procedure keeps the number
// of the step it is in (`line`, multiples of 10 rising through the procedure), writes a
// plain-language description of risky steps into gstrTrappingString, and catches every
// exception at its end. It deals with the error numbers it expects itself; every other error
// goes to subGlobalErrorHandler with the procedure's own name ("FrmMain.fncReadFile"), usually
// through subHandleCurrentException inside the catch block; then the procedure returns its
// default result. Errors are not passed on to callers.
//
//     bool fncSaveThing(...) {
//         std::int32_t line = 0;
//         try {
//             line = 10;
//             modGlobalErrorHandling::gstrTrappingString = "Saving a thing";
//             ...
//             return true;
//         } catch (...) {
//             modGlobalErrorHandling::subHandleCurrentException(line, "modThing.fncSaveThing");
//             return false;
//         }
//     }
namespace pixmoor::modGlobalErrorHandling {

// The step in progress, written by any procedure before a risky step; copied into reports.
// Each thread has its own: a worker's steps never show in another thread's report.
extern thread_local QString gstrTrappingString;
// Application title, a blank and the comments text; title of the report's messages.
extern QString gstrMessageTitle;
// Window titles of a report server's answer page, searched in index order.
extern std::array<QString, 6> gstrSuccessTitles;
// The last reported error.
extern QString gstrErrorRoutine;
extern QString gstrErrorVersion;
extern std::int32_t gintErrorLine;
extern QString gstrErrorMessage;
extern QString gstrErrorText;
// Scheme and host of the report server, without a trailing "/".
extern QString gstrReportServer;

// Fills gstrSuccessTitles and gstrMessageTitle; the main window calls it first of all.
void subInitErrorHandling();

// Records the error and shows the error-report dialog; returns when the user has closed it.
// Never throws. A report raised while another is being shown (an error inside the dialog or
// the sending) is only written to the log, so reports never stack up or loop.
void subGlobalErrorHandler(const QString& description, std::int32_t number, std::int32_t line,
                           const QString& routine);

// subGlobalErrorHandler once per process for the same `key` (a problem of the task basket that
// every image of a batch meets is reported for the first one only).
void subGlobalErrorHandlerOnce(const QString& key, const QString& description,
                               std::int32_t number, std::int32_t line, const QString& routine);

// One report as subGlobalErrorHandler received it, with the step text in force then.
struct ErrorReport {
    QString description;
    std::int32_t number = 0;
    std::int32_t line = 0;
    QString routine;
    QString trappingString;
    // Not empty for a report made once per key (subGlobalErrorHandlerOnce).
    QString onceKey;
};

// While it lives, the reports raised on the calling thread go to `record` instead of the
// dialog: a worker thread keeps them for the user-interface thread, which shows them in item
// order with subShowReport.
class ScopedReportCapture {
public:
    explicit ScopedReportCapture(std::function<void(const ErrorReport&)> record);
    ~ScopedReportCapture();
    ScopedReportCapture(const ScopedReportCapture&) = delete;
    ScopedReportCapture& operator=(const ScopedReportCapture&) = delete;

private:
    std::function<void(const ErrorReport&)> previous_;
};

// Shows a recorded report as it would have been shown where it was raised (its step text
// becomes the calling thread's gstrTrappingString); a once-per-key report whose key was
// reported already is dropped.
void subShowReport(const ErrorReport& report);

// Inside a catch block: reports the exception being handled through subGlobalErrorHandler
// (a vb::Err with its number and description; std::bad_alloc as error 7; any other exception
// as error 51 "Internal error" with its message).
void subHandleCurrentException(std::int32_t line, const QString& routine);

// The operating-system text of the report's version: "Linux " and the kernel release.
QString fncGetWindowsVersion();

// Closes this program's own leftover window whose title is one of gstrSuccessTitles (the
// first title in index order that names an open window), unless it is disabled. True when one
// was found.
bool fncCloseSuccessWindow();

// What shows the report dialog. The default runs frmErrorReport modally; tests replace it.
// An empty function restores the default. Returns the one in place before.
using ReportPresenter = std::function<void()>;
ReportPresenter setReportPresenter(ReportPresenter presenter);

}  // namespace pixmoor::modGlobalErrorHandling
