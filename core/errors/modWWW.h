#pragma once

#include <QString>

#include <functional>

// The web module: the connection test, sending a report request, opening addresses and files.
namespace pixmoor::modWWW {

// Whether the system reports a network connection. Unknown counts as connected; only a
// reported disconnection is offline.
bool fncIsOnline();

// Replaces the connection test (tests force it on or off); an empty function restores the
// system's. Returns the one in place before.
using OnlineCheck = std::function<bool()>;
OnlineCheck setOnlineCheck(OnlineCheck check);

// Opens a web address or a local file with the desktop's default application (no shell).
// Failures are ignored.
void subOpenURL(const QString& target);

// Sends the request `url` by an HTTP(S) GET and tells the user the outcome, in message boxes
// titled gstrMessageTitle: offline -> "No active internet connection detected on your
// system!" (critical icon) and nothing is sent; a 2xx answer -> `message` (information icon)
// and True; any other answer, a refused connection or a timeout -> a message that the report
// could not be sent, and False.
bool fncSendURL(const QString& url, const QString& message);

// How long fncSendURL waits for the answer.
constexpr int kRequestTimeoutMs = 20000;

}  // namespace pixmoor::modWWW
