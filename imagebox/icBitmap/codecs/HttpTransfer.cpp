/*
 * Runs blocking GET and multipart POST requests on top of Qt's asynchronous network classes. Both
 * public functions check the address, build the request with requestFor and hand the started reply
 * to Transfer::run, which spins a local event loop until the reply finishes, times out or grows
 * too large. run reports the two limits through flags; HttpGet turns failures into exceptions,
 * while HttpPostFile puts them in its result. A Transfer serves one request, because its flags are
 * not reset and its handlers refer to the arguments of run.
 */
#include "imagebox/icBitmap/codecs/HttpTransfer.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace pixmoor::imagebox::codecs {

namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

QNetworkRequest requestFor(const QUrl& url, const HttpOptions& options) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    if (!options.userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    return request;
}

// Runs one request to its end within the time and size limits; answers a credentials
// challenge only from the original https host, and only once.
struct Transfer {
    QNetworkAccessManager manager;
    QEventLoop loop;
    QTimer timer;
    bool timedOut = false;
    bool tooLarge = false;

    QNetworkReply* run(QNetworkReply* reply, const QUrl& url, const HttpOptions& options) {
        const QString host = url.host().toLower();
        // Qt asks again when the server refuses the credentials; the flag lets the second
        // challenge fail instead of repeating the same answer.
        bool offered = false;
        QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired,
                         [&](QNetworkReply* r, QAuthenticator* auth) {
                             // The address that asks now, which may differ from url after a
                             // redirect.
                             const QUrl at = r->url();
                             if (offered || options.userName.isEmpty() ||
                                 at.scheme().toLower() != "https" || at.host().toLower() != host)
                                 return;  // no credentials: the request fails with 401
                             offered = true;
                             auth->setUser(options.userName);
                             auth->setPassword(options.password);
                         });
        // Counts bytes as they arrive, so an answer without a declared length is held to the limit
        // too.
        QObject::connect(reply, &QNetworkReply::downloadProgress, [&](qint64 received, qint64) {
            if (received > options.maxBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            timedOut = true;
            reply->abort();
        });
        // The limit covers the whole transfer, redirects included, not the pauses between packets.
        timer.start(options.timeoutMs);
        // A reply that has already finished emits no further signal to end the loop. User input
        // stays queued during the wait, so a click cannot start other work in the middle of it.
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
        return reply;
    }
};

}  // namespace

QByteArray HttpGet(const QUrl& url, const HttpOptions& options) {
    if (!isWebAddress(url))
        throw std::runtime_error("Only http and https addresses can be fetched");
    Transfer transfer;
    // Declared after transfer, so the reply is deleted before the manager that is its parent.
    std::unique_ptr<QNetworkReply> reply(
        transfer.run(transfer.manager.get(requestFor(url, options)), url, options));
    // The flags are tested first: an aborted reply also carries an error, which would hide the
    // real cause.
    if (transfer.timedOut)
        throw std::runtime_error("The web request timed out");
    if (transfer.tooLarge)
        throw std::runtime_error("The downloaded data is too large");
    // Without an answer the attribute is empty and becomes 0, which the range test refuses.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw std::runtime_error(reply->errorString().toStdString());
    return reply->readAll();
}

HttpPostResult HttpPostFile(const QUrl& url, const QString& fileName, const QString& fieldName,
                            const QByteArray& data, const QStringList& formVars,
                            const HttpOptions& options) {
    HttpPostResult result;
    if (!isWebAddress(url))
        return result;
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // A quote or line break would end the quoted name or the header line, so these characters are
    // removed.
    auto quoted = [](QString text) {
        return text.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    };
    for (const QString& line : formVars) {
        // The first = splits the line: a=b=c is field a with value b=c. A line without = is a
        // field with an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(quoted(line.left(eq < 0 ? line.size() : eq))));
        part.setBody(eq < 0 ? QByteArray() : line.mid(eq + 1).toUtf8());
        multi->append(part);
    }
    QHttpPart file;
    // One arg call puts in both names, so a %2 inside fieldName is left as it is.
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                       .arg(quoted(fieldName), quoted(fileName)));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    file.setBody(data);
    multi->append(file);

    Transfer transfer;
    QNetworkReply* raw = transfer.manager.post(requestFor(url, options), multi);
    // The form must live until the upload ends; as a child of the reply it is deleted with it.
    multi->setParent(raw);
    bool allSent = false;
    QObject::connect(raw, &QNetworkReply::uploadProgress, [&](qint64 sent, qint64 total) {
        if (total > 0 && sent >= total)
            allSent = true;
    });
    std::unique_ptr<QNetworkReply> reply(transfer.run(raw, url, options));
    result.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An upload that got no HTTP status does not count as sent, but one answered with an error
    // status such as 404 does.
    result.sent = allSent && !transfer.timedOut && result.statusCode != 0;
    return result;
}

}  // namespace pixmoor::imagebox::codecs
