#pragma once

#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"

namespace tintaro {

// The screen as Qt sees it where no native layer exists: sizes and pointer only, no pixels.
class UnsupportedScreenSource final : public ScreenSource {
public:
    QSize desktopSize() const override;
    QPointF pointerPosition() const override;
    qreal scale() const override;
    // Always a null image: the pixels cannot be read here.
    QImage grab(const QRect& rect) const override;
};

// Refuses to take keys, saying why.
class UnsupportedKeyCapture final : public KeyCapture {
    Q_OBJECT

public:
    explicit UnsupportedKeyCapture(QObject* parent = nullptr) : KeyCapture(parent) {}

    bool start() override;
    void stop() override {}
    bool isActive() const override { return false; }
};

} // namespace tintaro
