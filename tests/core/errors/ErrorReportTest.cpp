/*
 * Tests the path of an error from the global handler through the report dialog to an HTTP request
 * and the closing message. subGlobalErrorHandler stores the error in variables of
 * modGlobalErrorHandling and shows the dialog; Send passes the values on as a query string, Cancel
 * ends quietly. A test sets those variables, queues an answer for the dialog and then calls the
 * handler, which returns once the dialog is closed. The server is a loopback one in the same
 * thread, so its replies depend on the event loop running during the send. Replaced hooks are
 * shared by the whole program and have to be put back.
 */
#include "core/errors/frmErrorReport.h"
#include "core/errors/modGlobalErrorHandling.h"
#include "core/errors/modWWW.h"
#include "platform/app/AppInfo.h"
#include "platform/vb/Err.h"
#include "platform/vb/MsgBox.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace pixmoor;
namespace eh = pixmoor::modGlobalErrorHandling;

namespace {

// A loopback HTTP server that records the request lines it receives and answers each with
// a fixed status.
class ReportServer {
public:
    explicit ReportServer(int status) : status_(status) {
        // No port is given, so the system picks a free one, and base() reads it back.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    // A request may arrive in several pieces. Nothing is answered until the blank
                    // line that ends the headers is there, and then only the first line is
                    // recorded.
                    buffer_ += socket->readAll();
                    if (!buffer_.contains("\r\n\r\n"))
                        return;
                    requests.push_back(QString::fromLatin1(buffer_.left(buffer_.indexOf("\r\n"))));
                    buffer_.clear();
                    socket->write(QString("HTTP/1.1 %1 X\r\nContent-Length: 2\r\nConnection: "
                                          "close\r\n\r\nOK")
                                      .arg(status_)
                                      .toLatin1());
                    // Qt closes the socket only after the waiting reply has been written.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(server_.serverPort()); }

    int connections = 0;
    std::vector<QString> requests;

private:
    QTcpServer server_;
    // One buffer serves every connection, so requests have to come one after another.
    QByteArray buffer_;
    int status_;
};

// Installs the test doubles for one test: an online check, a message-box recorder and a
// report dialog that `answer` fills and closes.
struct ReportFixture {
    // The order of the members counts: messages exists before the handler that appends to it, and
    // online before the check that reads it. Both lambdas hold this, so a fixture has to stay
    // where it was created. Its destructor puts the earlier online check back.
    std::vector<vb::MsgBoxRequest> messages;
    vb::ScopedMsgBoxHandler msgBoxes{[this](const vb::MsgBoxRequest& r) {
        messages.push_back(r);
        return vb::vbOK;
    }};
    bool online = true;
    modWWW::OnlineCheck previousCheck = modWWW::setOnlineCheck([this] { return online; });
    ~ReportFixture() { modWWW::setOnlineCheck(previousCheck); }
};

// Answers the report dialog when it appears: `fill` sets its fields, then `press` is clicked.
void answerDialog(std::function<void(frmErrorReport&)> fill, bool send, bool* seen) {
    // A timer of 0 ms fires once an event loop runs, which here is the loop of the modal dialog,
    // so this must be called before the error is reported. fill is copied into the timer, but seen
    // is only a pointer, and its target has to live until the dialog has closed.
    QTimer::singleShot(0, [fill, send, seen] {
        auto* dialog = qobject_cast<frmErrorReport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *seen = true;
        fill(*dialog);
        (send ? dialog->cmdSend : dialog->cmdCancel)->click();
    });
}

const char* const kThanksStart = "Report send. Thank you very much for your time.";

}  // namespace

// The trapping string is set beforehand, as code does before a risky step, and ends up both in the
// dialog and in gstrErrorMessage. Number and text are joined, so 13 and "Type mismatch" become "13
// - Type mismatch". The values are checked again after the dialog has closed, because they have to
// outlast it.
TEST(ErrorReport, HandlerRecordsTheErrorAndFillsTheDialog) {
    eh::subInitErrorHandling();
    EXPECT_EQ(eh::gstrMessageTitle, QString(app::kTitle) + " " + QString(app::kComments));
    EXPECT_EQ(eh::gstrSuccessTitles[2], "Success");
    eh::gstrTrappingString = "Reading EXIF information from the selected file!";
    bool seen = false;
    answerDialog(
        [](frmErrorReport& d) {
            EXPECT_EQ(d.windowTitle(), " Send Error Report");
            EXPECT_TRUE(d.lblHeading->text().endsWith(" has encountered a problem"));
            EXPECT_EQ(d.lblLineNumber->text(), "40000");
            EXPECT_EQ(d.lblRoutine->text(), "FrmMain.fncReadFile");
            EXPECT_EQ(d.lblSystemError->text(), "13 - Type mismatch");
            EXPECT_EQ(d.lblTrappingString->text(),
                      "Reading EXIF information from the selected file!");
            EXPECT_EQ(d.lblApplication->text(), eh::gstrMessageTitle + " " + eh::gstrErrorVersion);
            EXPECT_TRUE(d.cmdSend->isDefault());
            EXPECT_EQ(d.cmdSend->text(), "&Send");
            EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
        },
        false, &seen);
    ReportFixture fixture;
    // A line above 32767 is carried whole.
    eh::subGlobalErrorHandler("Type mismatch", 13, 40000, "FrmMain.fncReadFile");
    EXPECT_TRUE(seen);
    EXPECT_EQ(eh::gstrErrorRoutine, "FrmMain.fncReadFile");
    EXPECT_EQ(eh::gintErrorLine, 40000);
    EXPECT_EQ(eh::gstrErrorMessage, "Reading EXIF information from the selected file!");
    EXPECT_EQ(eh::gstrErrorText, "13 - Type mismatch");
    EXPECT_EQ(eh::gstrErrorVersion, QString("%1.%2.%3 (Linux %4)")
                                        .arg(app::kVersionMajor)
                                        .arg(app::kVersionMinor)
                                        .arg(app::kVersionRevision)
                                        .arg(QSysInfo::kernelVersion()));
    EXPECT_TRUE(fixture.messages.empty());  // Cancel sends nothing and says nothing
}

TEST(ErrorReport, SendRequestCarriesTheEightValuesInOrder) {
    eh::subInitErrorHandling();
    ReportServer server(200);
    ReportFixture fixture;
    // The slash at the end must not be doubled: the request line has to begin with "GET /email/".
    eh::gstrReportServer = server.base() + "/";
    eh::gstrTrappingString = "Saving a file in Append mode & more = 100%";
    // An unescaped & or = would split the value, # would end the query, and the line breaks and
    // characters outside Latin-1 must survive as well. The last line break has to be kept, while
    // the blanks around the address are removed.
    const QString description = "Line one\nline two & a=b #hash ü 漢字\n";
    bool seen = false;
    answerDialog(
        [&](frmErrorReport& d) {
            d.txtEmail->setText("  user@example.com  ");
            d.txtUserDescription->setPlainText(description);
        },
        true, &seen);
    eh::subGlobalErrorHandler("Überlauf?", -2147418113, 120, "modSaveBatch.fncAppend");
    ASSERT_TRUE(seen);
    ASSERT_EQ(server.requests.size(), 1u);
    const QString line = server.requests[0];
    ASSERT_TRUE(line.startsWith("GET /email/reportError.asp?")) << line.toStdString();
    ASSERT_TRUE(line.endsWith(" HTTP/1.1"));
    // Cuts off "GET ", 4 characters, at the front and " HTTP/1.1", 9 characters, at the end.
    const QString target = line.mid(4, line.size() - 4 - 9);
    EXPECT_FALSE(target.contains(' '));

    // The query is split while still encoded and its items are decoded afterwards. Decoding first
    // would turn an escaped & inside a value into a separator.
    const QUrlQuery query(QUrl::fromEncoded(target.toLatin1()).query(QUrl::FullyEncoded));
    const auto items = query.queryItems(QUrl::FullyDecoded);
    const std::vector<std::pair<QString, QString>> expected = {
        {"ApplicationName", eh::gstrMessageTitle},
        {"EmailFrom", "user@example.com"},
        {"ApplicationVersion", eh::gstrErrorVersion},
        {"RoutineName", "modSaveBatch.fncAppend"},
        {"ErrorLineNumber", "120"},
        {"StringMessage", "Saving a file in Append mode & more = 100%"},
        {"Error", "-2147418113 - Überlauf?"},
        {"UserDescription", description},
    };
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(items[i].first, expected[i].first);
        EXPECT_EQ(items[i].second, expected[i].second) << expected[i].first.toStdString();
    }
    ASSERT_EQ(fixture.messages.size(), 1u);
    EXPECT_TRUE(fixture.messages[0].prompt.startsWith(kThanksStart));
    EXPECT_EQ(fixture.messages[0].buttons, vb::vbInformation);
    EXPECT_EQ(fixture.messages[0].title, eh::gstrMessageTitle);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Three blanks count as no address, but the EmailFrom key is still sent with an empty value. An
// empty description leaves nothing between its = and the protocol name. Status 204 earns the
// thank-you just as 200 does.
TEST(ErrorReport, BlankEmailIsSentEmpty) {
    eh::subInitErrorHandling();
    ReportServer server(204);
    ReportFixture fixture;
    eh::gstrReportServer = server.base();
    bool seen = false;
    answerDialog([](frmErrorReport& d) { d.txtEmail->setText("   "); }, true, &seen);
    eh::subGlobalErrorHandler("Overflow", 6, 10, "modX.subY");
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(server.requests[0].contains("&EmailFrom=&ApplicationVersion="));
    EXPECT_TRUE(server.requests[0].contains("&UserDescription= HTTP/1.1"));
    ASSERT_EQ(fixture.messages.size(), 1u);
    EXPECT_TRUE(fixture.messages[0].prompt.startsWith(kThanksStart));
}

// Offline, refused, failing or unreachable: a message, never a thank-you, a crash or a loop.
TEST(ErrorReport, FailuresToSendAreToldOnce) {
    eh::subInitErrorHandling();
    struct Case {
        const char* name;
        bool online;
        int status;      // answer of the server; 0: no server listens
        bool connected;  // whether a connection must reach the server
        const char* message;
    };
    const Case cases[] = {
        {"offline", false, 200, false, "No active internet connection detected on your system!"},
        {"server error", true, 500, true, "The error report could not be sent."},
        {"not found", true, 404, true, "The error report could not be sent."},
        {"unreachable", true, 0, false, "The error report could not be sent."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server is started even for the unreachable case, because that yields a real port
        // number. Its address is stored before the server is destroyed, so the request then goes
        // to a port where nothing listens.
        auto server = std::make_unique<ReportServer>(c.status);
        ReportFixture fixture;
        fixture.online = c.online;
        eh::gstrReportServer = server->base();
        if (c.status == 0)
            server.reset();  // the port is closed now
        bool seen = false;
        answerDialog([](frmErrorReport&) {}, true, &seen);
        eh::subGlobalErrorHandler("Overflow", 6, 10, "modX.subY");
        EXPECT_TRUE(seen);
        if (server) {
            // In the offline case the server is listening and would answer, so a count of 0 shows
            // that the online check stops the request before a connection is made.
            EXPECT_EQ(server->connections > 0, c.connected);
        }
        ASSERT_EQ(fixture.messages.size(), 1u);
        EXPECT_TRUE(fixture.messages[0].prompt.startsWith(c.message))
            << fixture.messages[0].prompt.toStdString();
        // The mask 0x70 keeps only the icon bits of the message box: vbCritical is 16 and
        // vbExclamation 48. Being offline is shown as critical, a failed send as an exclamation.
        EXPECT_EQ(fixture.messages[0].buttons & 0x70,
                  c.online ? int(vb::vbExclamation) : int(vb::vbCritical));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The presenter reports an error of its own and then throws. The inner error must not open a
// second report or replace the stored text "5 - outer", and the exception must not leave the
// handler. The second outer call shows that the guard is released even when the presenter ends by
// throwing.
TEST(ErrorReport, HandlerNeverRecursesNorThrows) {
    int shown = 0;
    auto previous = eh::setReportPresenter([&] {
        ++shown;
        // An error reported while the report is shown is logged, not shown again.
        eh::subGlobalErrorHandler("inner", 91, 20, "frmErrorReport.cmdSend_Click");
        throw std::runtime_error("the dialog itself failed");
    });
    EXPECT_NO_THROW(eh::subGlobalErrorHandler("outer", 5, 10, "modA.subB"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(eh::gstrErrorText, "5 - outer");
    // The guard is released: the next error is shown again.
    EXPECT_NO_THROW(eh::subGlobalErrorHandler("next", 6, 30, "modA.subC"));
    EXPECT_EQ(shown, 2);

    // The catch-block helper maps every kind of exception.
    eh::setReportPresenter([] {});
    // subHandleCurrentException works on the exception being handled at that moment, so it has to
    // be called inside the catch block. The stored text is returned for comparison.
    const auto report = [](const std::function<void()>& failing) {
        try {
            failing();
        } catch (...) {
            eh::subHandleCurrentException(70, "modA.fncC");
        }
        return eh::gstrErrorText;
    };
    // vb::Err keeps its own number, here 53, and bad_alloc becomes 7. Other standard exceptions
    // become 51 with their own text, and a thrown int, which carries no text, becomes 51 with a
    // fixed one.
    EXPECT_EQ(report([] { throw vb::Err(vb::vbErrFileNotFound); }), "53 - File not found");
    EXPECT_EQ(report([] { throw std::bad_alloc(); }), "7 - Out of memory");
    EXPECT_EQ(report([] { throw std::runtime_error("boom"); }), "51 - boom");
    EXPECT_EQ(report([] { throw 3; }), "51 - Internal error");
    EXPECT_EQ(eh::gintErrorLine, 70);
    // The presenter is global, so the earlier one is put back for the tests that follow.
    eh::setReportPresenter(previous);
}

// The order of the titles decides, not the order in which the windows were opened: first was shown
// earlier, yet second matches an earlier title and is the one closed. Only one window is closed
// per call.
TEST(ErrorReport, CloseSuccessWindowClosesOnlyTheFirstTitleFound) {
    eh::subInitErrorHandling();
    QWidget first, second, disabled;
    first.setWindowTitle("Success - Explorer");  // index 4
    second.setWindowTitle("Success");            // index 2: searched first
    first.show();
    second.show();
    EXPECT_TRUE(eh::fncCloseSuccessWindow());
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(first.isVisible());
    first.setEnabled(false);  // a disabled window is found but left open
    // The result tells whether a window was found, not whether it closed, so it is true here
    // although the disabled window stays open.
    EXPECT_TRUE(eh::fncCloseSuccessWindow());
    EXPECT_TRUE(first.isVisible());
    // A hidden window no longer counts as found, so the last search comes back false.
    first.hide();
    EXPECT_FALSE(eh::fncCloseSuccessWindow());
}
