#pragma once
// A pick session through the desktop portal, for Wayland desktops that lend neither the screen
// nor the keyboard: one screenshot shown frozen in full-screen windows of our own, which take
// the pointer and the keys; where no screenshot can be had, the desktop's own one-shot picker.

#include "platform/KeyCapture.h"
#include "platform/portal/FrozenDesktop.h"
#include "platform/portal/ScreenshotSource.h"

#include <QDBusError>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace tintaro::portal {

class FrozenWindow;
class PortalRequest;

class PortalCapture final : public KeyCapture {
    Q_OBJECT

public:
    // shots: where the frozen picture comes from; null: the portal's Screenshot.
    explicit PortalCapture(QObject* parent = nullptr, std::unique_ptr<ScreenshotSource> shots = {});
    ~PortalCapture() override;

    // Default limits for the portal's answers: the screenshot, then the user's pick.
    static constexpr int ScreenshotLimit = 20000; // ms
    static constexpr int PickLimit = 60000;       // ms
    void setTimeouts(int screenshotMs, int pickMs);

    // The zone the frozen windows magnify: 29 x 25 when true, else 15 x 13.
    void setLargeZone(bool large) override;
    void setSampleSize(int n) override;

    // Asks for the screenshot and returns true at once; false only without a session bus.
    bool start() override;
    void stop() override;
    bool isActive() const override { return m_mode != Mode::Idle; }
    bool unavailableHere() const override { return m_unavailable; }
    // The screenshot once it came; a source never ready in the one-shot mode.
    ScreenSource* screen() override { return isActive() ? &m_desktop : nullptr; }

    // The frozen windows shown, one per screen (for the tests).
    int frozenWindowCount() const { return int(m_windows.size()); }
    std::vector<FrozenWindow*> frozenWindows() const;

    // The messages the session may show.
    static QString noBusMessage();
    static QString oneShotNotice();
    static QString pickCancelledMessage();
    static QString noAnswerMessage();
    static QString failedMessage();

private:
    enum class Mode { Idle, Shooting, Frozen, Picking };

    void pickAnswered(uint response, const QVariantMap& results);
    // The desktop's one-shot picker, with a line saying why there is no magnifier.
    void startPick(const QString& why);
    // Shows the picture frozen; false when it is no picture of this desktop.
    bool freeze(const QImage& picture);
    // Hides the frozen windows; destroys them now, or once the event loop runs again (or with
    // the capture).
    void closeWindows(bool now);
    void dropRequest();
    void fail(const QString& message);

    Mode m_mode = Mode::Idle;
    bool m_unavailable = false;
    bool m_largeZone = false;
    int m_sampleSize = 1;
    int m_screenshotLimit = ScreenshotLimit;
    int m_pickLimit = PickLimit;
    PortalRequest* m_request = nullptr;
    std::unique_ptr<ScreenshotSource> m_shots;
    FrozenDesktop m_desktop;
    std::vector<std::unique_ptr<FrozenWindow>> m_windows;
    std::vector<std::unique_ptr<FrozenWindow>> m_retired; // hidden, destroyed soon
};

} // namespace tintaro::portal
