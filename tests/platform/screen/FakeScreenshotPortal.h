#pragma once

// The desktop portal's screenshot call as a test serves it on a private bus: it answers each
// call with the request object the portal would name, then sends that request's Response
// signal from the event loop (unless told to stay silent).

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

namespace pixmoor::test {

class FakeScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit FakeScreenshotPortal(const QDBusConnection& bus) : bus_(bus) {}

    // The answer: 0 done, 1 cancelled, 2 failed; the results carry `uri`.
    uint response = 0;
    QString uri;
    bool silent = false;

    int calls = 0;
    QString parentWindow;
    QVariantMap options;

public slots:
    QDBusObjectPath Screenshot(const QString& parent, const QVariantMap& callOptions,
                               const QDBusMessage& message) {
        ++calls;
        parentWindow = parent;
        options = callOptions;
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender +
                             u'/' + callOptions.value(QStringLiteral("handle_token")).toString();
        if (!silent)
            QTimer::singleShot(0, this, [this, path] {
                QDBusMessage signal = QDBusMessage::createSignal(
                    path, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"));
                signal << response << QVariantMap{{QStringLiteral("uri"), uri}};
                bus_.send(signal);
            });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
};

}  // namespace pixmoor::test
