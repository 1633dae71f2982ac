#pragma once
// One call to the desktop portal's Screenshot interface, answered later by a Request object's
// Response signal. Everything is asynchronous: the GUI thread never waits for the portal.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

namespace tintaro::portal {

class PortalRequest final : public QObject {
    Q_OBJECT

public:
    PortalRequest(const QDBusConnection& bus, QObject* parent = nullptr);
    // Forgets the request; closes it on the portal's side when it was still waiting.
    ~PortalRequest() override;

    // Calls org.freedesktop.portal.Screenshot.<method>("", options + handle_token). The
    // Response is listened to before the call goes out, on the path the portal will give it.
    // Exactly one of the signals follows, unless the request is destroyed first.
    void call(const QString& method, QVariantMap options, int timeoutMs);

    // The Request path expected for a token on this connection.
    static QString requestPath(const QString& uniqueName, const QString& token);

signals:
    // The portal's answer: 0 success, 1 cancelled by the user, 2 refused or failed. Only the
    // connection that answered the call can give it; a Response from anyone else is ignored.
    void answered(uint response, const QVariantMap& results);
    // The call itself failed (no portal, no such interface or method).
    void callFailed(const QDBusError& error);
    // No answer within the limit.
    void timedOut();

private slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);

private:
    void listen(const QString& path);
    void unlisten();
    void finish();
    // The portal's Response: the request ends with it.
    void accept(uint response, const QVariantMap& results);
    // Asks the portal to drop a request still waiting.
    void close();

    QDBusConnection m_bus;
    QString m_path;   // the Request path listened to; empty when none
    QString m_portal; // the unique name that answered the call; empty until it did
    // Responses that came before the call's answer told who the portal is.
    struct Early {
        QString sender;
        uint response;
        QVariantMap results;
    };
    QList<Early> m_early;
    QTimer m_limit;
    bool m_waiting = false;
};

} // namespace tintaro::portal
