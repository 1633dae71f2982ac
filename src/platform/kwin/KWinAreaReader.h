#pragma once
// The live session's screen on KWin: each tick's zone read by KWin's own screenshot interface
// (CaptureArea, without the cursor, in physical pixels), waited for on the calling thread. The
// zone is a few kilobytes; KWin answers in about 16 ms. KWin answers only programs whose
// installed desktop file names the interface.

#include "platform/wayland/AreaReader.h"

#include <QDBusConnection>

#include <memory>

namespace tintaro::kwin {

class KWinAreaReader final : public wayland::AreaReader {
public:
    explicit KWinAreaReader(const QDBusConnection& bus);

    // A reader once KWin has answered a read of `probe` (it trusts this program); null
    // otherwise.
    static std::unique_ptr<KWinAreaReader> ifTrusted(const QDBusConnection& bus,
                                                     const QRect& probe, int limitMs);

    QImage read(const QRect& logicalArea, int limitMs) override;

private:
    QDBusConnection m_bus;
};

} // namespace tintaro::kwin
