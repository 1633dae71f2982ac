#include "platform/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

#include <utility>

namespace tintaro::portal {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// A token unique to this process's calls, made of letters, digits and '_' only.
QString NewToken() {
    static quint32 counter = 0;
    return QStringLiteral("tintaro_%1_%2")
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        close();
        finish();
        emit timedOut();
    });
}

PortalRequest::~PortalRequest() {
    close();
    unlisten();
}

void PortalRequest::close() {
    // The user may still be in the portal's dialog or picker: close it. No reply awaited.
    if (m_waiting && !m_path.isEmpty())
        m_bus.send(QDBusMessage::createMethodCall(PortalService, m_path, RequestInterface,
                                                  QStringLiteral("Close")));
}

QString PortalRequest::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':')))
        sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void PortalRequest::call(const QString& method, QVariantMap options, int timeoutMs) {
    const QString token = NewToken();
    options.insert(QStringLiteral("handle_token"), token);
    // Listening first: a quick portal may answer before the call's own reply arrives.
    listen(requestPath(m_bus.baseService(), token));
    m_waiting = true;

    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalService, PortalPath, ScreenshotInterface, method);
    message << QString() << options;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!m_waiting)
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            finish();
            emit callFailed(reply.error());
            return;
        }
        // The portal is whoever answered the call: only its Response counts.
        m_portal = w->reply().service();
        // An older portal ignores handle_token: follow the path it gives.
        const QString path = reply.value().path();
        if (path != m_path) {
            unlisten();
            m_early.clear();
            listen(path);
            return;
        }
        const QList<Early> early = std::exchange(m_early, {});
        for (const Early& e : early) {
            if (e.sender == m_portal) {
                accept(e.response, e.results);
                return;
            }
        }
    });
    m_limit.start(timeoutMs);
}

void PortalRequest::listen(const QString& path) {
    // Any sender: naming the portal's service would make Qt ask the bus for its owner and wait.
    if (m_bus.connect(QString(), path, RequestInterface, QStringLiteral("Response"), this,
                      SLOT(onResponse(uint, QVariantMap, QDBusMessage))))
        m_path = path;
}

void PortalRequest::unlisten() {
    if (m_path.isEmpty())
        return;
    m_bus.disconnect(QString(), m_path, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_path.clear();
}

void PortalRequest::finish() {
    m_waiting = false;
    m_early.clear();
    m_limit.stop();
    unlisten();
}

void PortalRequest::onResponse(uint response, const QVariantMap& results,
                               const QDBusMessage& message) {
    if (!m_waiting)
        return;
    if (m_portal.isEmpty()) {
        // Before the call's answer: kept until it says who the portal is (a few at most).
        if (m_early.size() < 8)
            m_early.push_back({message.service(), response, results});
        return;
    }
    if (message.service() == m_portal)
        accept(response, results);
}

void PortalRequest::accept(uint response, const QVariantMap& results) {
    finish();
    emit answered(response, results);
}

} // namespace tintaro::portal
