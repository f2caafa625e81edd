#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace pixmoor::imagebox::codecs {

// The image box's web requests. Only http and https addresses are used; TLS peers are
// verified; a user name and password are offered only to an https server that asks for them
// at the host of the address given (never over plain http, never to a host reached by a
// redirect), and are never stored or logged. Redirects never go from https to http.
struct HttpOptions {
    QString userName;
    QString password;
    QString userAgent;
    int timeoutMs = 60000;
    std::int64_t maxBytes = std::int64_t(512) << 20;
};

// Fetches an address. Throws std::runtime_error when the address is not http(s), the
// transfer fails, the server answers with a status other than 2xx, or a limit is exceeded.
QByteArray HttpGet(const QUrl& url, const HttpOptions& options);

struct HttpPostResult {
    bool sent = false;       // every byte of the request was written
    int statusCode = 0;      // the server's HTTP status, 0 when none came
};

// Posts a multipart form: every "name=value" line of `formVars` as a field, then `data` as a
// file field named `fieldName` with the file name `fileName`.
HttpPostResult HttpPostFile(const QUrl& url, const QString& fileName, const QString& fieldName,
                            const QByteArray& data, const QStringList& formVars,
                            const HttpOptions& options);

}  // namespace pixmoor::imagebox::codecs
