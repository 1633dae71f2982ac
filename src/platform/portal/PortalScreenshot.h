#pragma once
// The desktop portal's non-interactive Screenshot as a ScreenshotSource: the request over the
// session bus, then the file it names read on a worker thread (ScreenshotFile) and removed.
// The limit covers both.

#include "platform/portal/ScreenshotFile.h"
#include "platform/portal/ScreenshotSource.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QVariantMap>

namespace tintaro::portal {

class PortalRequest;

class PortalScreenshot final : public ScreenshotSource {
    Q_OBJECT

public:
    explicit PortalScreenshot(QObject* parent = nullptr);
    ~PortalScreenshot() override;

    void request(QSize desktop, int limitMs) override;
    void cancel() override;

private:
    void answered(uint response, const QVariantMap& results);
    void read();
    void dropRequest();
    void refuse(const QString& notice);

    PortalRequest* m_request = nullptr;
    QFutureWatcher<ShotFile>* m_reading = nullptr;
    QTimer m_limit;
    QSize m_desktop;
};

} // namespace tintaro::portal
