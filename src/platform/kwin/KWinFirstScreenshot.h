#pragma once
// A frozen session's picture from KWin's own screenshot, without the cursor, where KWin trusts
// this program (its installed desktop file names the interface); else, on any refusal, failure
// or silence from KWin (every other desktop refuses at once: no such service), from the source
// given, the desktop portal's.

#include "platform/portal/ScreenshotSource.h"

#include <QElapsedTimer>

#include <memory>

namespace tintaro::kwin {

class KWinScreenshot;

class KWinFirstScreenshot final : public portal::ScreenshotSource {
    Q_OBJECT

public:
    explicit KWinFirstScreenshot(std::unique_ptr<portal::ScreenshotSource> otherwise,
                                 QObject* parent = nullptr);
    ~KWinFirstScreenshot() override;

    void request(QSize desktop, int limitMs) override;
    void cancel() override;

private:
    void askOtherwise();

    std::unique_ptr<portal::ScreenshotSource> m_otherwise;
    KWinScreenshot* m_kwin;
    QSize m_desktop;
    int m_limit = 0;
    QElapsedTimer m_clock; // since the request: what KWin used is taken from the limit
};

} // namespace tintaro::kwin
