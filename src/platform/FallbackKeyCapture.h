#pragma once

#include "platform/KeyCapture.h"

#include <functional>
#include <memory>
#include <vector>

namespace tintaro {

// Tries several ways of picking in turn at each start and runs the session with the first that
// starts: on Wayland the compositor's live overlay, else the portal's screenshot. A maker may
// give null when its way is not offered here. Everything the chosen capture says is passed on.
class FallbackKeyCapture final : public KeyCapture {
    Q_OBJECT

public:
    using Maker = std::function<std::unique_ptr<KeyCapture>()>;

    explicit FallbackKeyCapture(std::vector<Maker> makers, QObject* parent = nullptr);
    ~FallbackKeyCapture() override;

    // Starts the first capture that will; when none does, the last refusal's reason (and whether
    // it can never work here) is this one's.
    bool start() override;
    void stop() override;
    bool isActive() const override;
    bool unavailableHere() const override { return m_unavailable; }
    ScreenSource* screen() override;
    // Told to each capture tried.
    void setLargeZone(bool large) override { m_largeZone = large; }
    void setSampleSize(int n) override;

private:
    void adopt(std::unique_ptr<KeyCapture> capture);

    std::vector<Maker> m_makers;
    std::unique_ptr<KeyCapture> m_running;
    bool m_unavailable = false;
    bool m_largeZone = false;
    int m_sampleSize = 1;
};

} // namespace tintaro
