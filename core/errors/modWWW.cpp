/*
 * Sends a report request by HTTP GET and tells the user the outcome, and opens addresses or files
 * through the desktop. Sending goes from the connection test, which a replacement can take over,
 * to closing a leftover answer window, and then to a blocking fetch whose status decides the
 * message box. The fetch waits in a local event loop, so timers and network events keep running on
 * the calling thread meanwhile.
 */
#include "core/errors/modWWW.h"

#include "core/errors/modGlobalErrorHandling.h"
#include "platform/vb/MsgBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

namespace pixmoor::modWWW {
namespace {

OnlineCheck& onlineCheck() {
    static OnlineCheck check;
    return check;
}

bool systemReportsOnline() {
    // The backend is loaded once and the result kept, so a failed load is not tried again.
    static const bool loaded =
        QNetworkInformation::instance() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!loaded || !QNetworkInformation::instance())
        return true;  // no way to know: try
    return QNetworkInformation::instance()->reachability() !=
           QNetworkInformation::Reachability::Disconnected;
}

// Runs the GET and gives back the HTTP status (0 when no answer came) and an error text.
int fetch(const QUrl& url, QString& errorText) {
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(kRequestTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // A reply that has already finished would never emit the signal that quits the loop. User
    // input is held back, so no second action starts during the wait; the transfer timeout ends a
    // silent request.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
    // Without an answer the attribute is an invalid QVariant, which toInt turns into 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    errorText = reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
    delete reply;
    return status;
}

}  // namespace

OnlineCheck setOnlineCheck(OnlineCheck check) {
    return std::exchange(onlineCheck(), std::move(check));
}

bool fncIsOnline() {
    const OnlineCheck check = onlineCheck();
    return check ? check() : systemReportsOnline();
}

void subOpenURL(const QString& target) {
    const QUrl asUrl(target, QUrl::StrictMode);
    // A drive letter parses as a scheme: "C:/a.jpg" has the scheme "c", of length 1, and is
    // therefore opened as a file.
    const bool isAddress = asUrl.isValid() && asUrl.scheme().size() > 1;
    QDesktopServices::openUrl(
        isAddress ? asUrl : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
}

bool fncSendURL(const QString& url, const QString& message) {
    const QString& title = modGlobalErrorHandling::gstrMessageTitle;
    if (!fncIsOnline()) {
        vb::MsgBox("No active internet connection detected on your system!", vb::vbCritical, title);
        return false;
    }
    modGlobalErrorHandling::fncCloseSuccessWindow();
    const QUrl request = QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode);
    QString errorText;
    const int status = request.isValid() ? fetch(request, errorText) : 0;
    if (status >= 200 && status < 300) {
        vb::MsgBox(message, vb::vbInformation, title);
        return true;
    }
    // The text depends on how far the request got: an invalid address gives the parse error, a
    // status such as 404 gives "The server answered 404.", and status 0 keeps the network error
    // from fetch.
    if (!request.isValid())
        errorText = request.errorString();
    else if (status != 0)
        errorText = QString("The server answered %1.").arg(status);
    vb::MsgBox("The error report could not be sent." + QString("\r\n\r\n") + errorText,
               vb::vbExclamation, title);
    return false;
}

}  // namespace pixmoor::modWWW
