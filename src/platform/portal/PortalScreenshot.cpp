#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalRequest.h"

#include <QDBusConnection>
#include <QUrl>

namespace tintaro::portal {

PortalScreenshot::PortalScreenshot(QObject* parent) : ScreenshotSource(parent) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        cancel();
        emit timedOut();
    });
}

PortalScreenshot::~PortalScreenshot() {
    cancel();
}

void PortalScreenshot::request(QSize desktop, int limitMs) {
    cancel();
    m_desktop = desktop;
    m_request = new PortalRequest(QDBusConnection::sessionBus(), this);
    connect(m_request, &PortalRequest::answered, this, &PortalScreenshot::answered);
    // No such interface or method (a portal without a screenshot backend): as a refusal.
    connect(m_request, &PortalRequest::callFailed, this, [this] { refuse(QString()); });
    connect(m_request, &PortalRequest::timedOut, this, [this] {
        cancel();
        emit timedOut();
    });
    m_request->call(QStringLiteral("Screenshot"), {{QStringLiteral("interactive"), false}},
                    limitMs);
    m_limit.start(limitMs);
}

void PortalScreenshot::answered(uint response, const QVariantMap& results) {
    dropRequest();
    if (response != 0) {
        refuse(QString());
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile() || uri.toLocalFile().isEmpty()) {
        refuse(unreadableNotice());
        return;
    }
    // Read on a worker: a slow or large file never holds the window; the limit still runs.
    m_reading = new QFutureWatcher<ShotFile>(this);
    connect(m_reading, &QFutureWatcherBase::finished, this, &PortalScreenshot::read);
    m_reading->setFuture(ReadShotFileLater(uri.toLocalFile(), m_desktop));
}

void PortalScreenshot::read() {
    if (!m_reading)
        return;
    const ShotFile shot = m_reading->result();
    m_reading->deleteLater();
    m_reading = nullptr;
    m_limit.stop();
    switch (shot.problem) {
    case ShotFile::Problem::None:
        emit taken(shot.picture);
        return;
    case ShotFile::Problem::WrongSize:
        emit refused(wrongSizeNotice());
        return;
    case ShotFile::Problem::Unreadable:
    case ShotFile::Problem::NotPicture:
        break;
    }
    emit refused(unreadableNotice());
}

void PortalScreenshot::refuse(const QString& notice) {
    cancel();
    emit refused(notice);
}

void PortalScreenshot::dropRequest() {
    if (!m_request)
        return;
    m_request->disconnect(this);
    // Destroyed once its own signal returns; closes a request still waiting on the portal.
    m_request->deleteLater();
    m_request = nullptr;
}

void PortalScreenshot::cancel() {
    dropRequest();
    if (m_reading) {
        // The worker ends on its own; what it read is dropped.
        m_reading->disconnect(this);
        m_reading->deleteLater();
        m_reading = nullptr;
    }
    m_limit.stop();
}

} // namespace tintaro::portal
