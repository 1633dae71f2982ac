#pragma once
// One call to the desktop portal's Screenshot interface, answered later by a Request object's
// Response signal. Everything is asynchronous: the GUI thread never waits for the portal.

#include <QDBusConnection>
#include <QDBusError>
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
    // The portal's answer: 0 success, 1 cancelled by the user, 2 refused or failed.
    void answered(uint response, const QVariantMap& results);
    // The call itself failed (no portal, no such interface or method).
    void callFailed(const QDBusError& error);
    // No answer within the limit.
    void timedOut();

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& path);
    void unlisten();
    void finish();
    // Asks the portal to drop a request still waiting.
    void close();

    QDBusConnection m_bus;
    QString m_path; // the Request path listened to; empty when none
    QTimer m_limit;
    bool m_waiting = false;
};

} // namespace tintaro::portal
