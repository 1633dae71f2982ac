/*
 * Asks KWin for the whole desktop first and turns to a second source when KWin's capture cannot
 * start or fails. Both sources end in this object's own signals, so a caller deals with one
 * request and one limit, whichever source answers.
 */
#include "platform/kwin/KWinFirstScreenshot.h"

#include "platform/kwin/KWinScreenshot.h"

#include <QDBusConnection>

#include <algorithm>

namespace tintaro::kwin {

KWinFirstScreenshot::KWinFirstScreenshot(std::unique_ptr<portal::ScreenshotSource> otherwise,
                                         QObject* parent)
    : ScreenshotSource(parent), m_otherwise(std::move(otherwise)),
      m_kwin(new KWinScreenshot(QDBusConnection::sessionBus(), this)) {
    // A QObject parent would delete the source as well as the unique_ptr, so the parent is
    // dropped.
    m_otherwise->setParent(nullptr); // owned here
    connect(m_otherwise.get(), &ScreenshotSource::taken, this, &ScreenshotSource::taken);
    connect(m_otherwise.get(), &ScreenshotSource::refused, this, &ScreenshotSource::refused);
    connect(m_otherwise.get(), &ScreenshotSource::timedOut, this, &ScreenshotSource::timedOut);
    connect(m_kwin, &KWinScreenshot::captured, this, &ScreenshotSource::taken);
    connect(m_kwin, &KWinScreenshot::failed, this, [this] { askOtherwise(); });
}

KWinFirstScreenshot::~KWinFirstScreenshot() = default;

void KWinFirstScreenshot::request(QSize desktop, int limitMs) {
    // A KWin capture still running would make captureWorkspace refuse the new one.
    cancel();
    m_desktop = desktop;
    m_limit = std::max(limitMs, 1);
    m_clock.start();
    // KWin gets at most its own limit, so that the portal keeps most of the caller's.
    if (!m_kwin->captureWorkspace(std::min(m_limit / 2, KWinScreenshot::Limit)))
        askOtherwise();
}

void KWinFirstScreenshot::cancel() {
    m_kwin->cancel();
    m_otherwise->cancel();
}

void KWinFirstScreenshot::askOtherwise() {
    // For a limit of 8000 ms KWin gets 4000; if it stays silent that long, about 4000 are left
    // here.
    m_otherwise->request(m_desktop, std::max(m_limit - int(m_clock.elapsed()), 1));
}

} // namespace tintaro::kwin
