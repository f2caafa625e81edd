#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QEventLoop;

namespace pixmoor::screen {

// One request of the desktop portal: the object at `path` that answers a portal call later
// with its Response signal (0 done, 1 cancelled by the user, 2 failed; then the results).
// Listening starts at construction, before the call is made, so an early answer is not lost.
class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(const QDBusConnection& bus, const QString& path, QEventLoop* loop);
    ~PortalRequest() override;

    // Listens at another path instead (the portal named another request object).
    void listenAt(const QString& path);

    bool answered() const { return answered_; }
    uint response() const { return response_; }
    const QVariantMap& results() const { return results_; }

    // The object path a portal gives a request made with `token` on `bus`.
    static QString pathFor(const QDBusConnection& bus, const QString& token);

public slots:
    void Response(uint response, const QVariantMap& results);

private:
    bool connectAt(const QString& path);
    void disconnectFrom(const QString& path);

    QDBusConnection bus_;
    QString path_;
    QEventLoop* loop_;
    bool answered_ = false;
    uint response_ = 2;
    QVariantMap results_;
};

}  // namespace pixmoor::screen
