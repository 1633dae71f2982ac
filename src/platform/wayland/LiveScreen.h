#pragma once

#include "platform/ScreenSource.h"

#include <memory>

namespace tintaro::wayland {

struct LiveState;
struct LiveOutput;
class ShmBuffer;

// The screen as a live session sees it: the pointer over the overlays and grabs by screencopy on
// the capture's own connection. Physical desktop: the outputs' logical layout times the largest
// pixel ratio; exact on the output under the pointer whatever its scale, and for every output
// when they share one scale.
class LiveScreen final : public ScreenSource {
public:
    explicit LiveScreen(LiveState& state);
    ~LiveScreen() override;

    QSize desktopSize() const override;
    QPointF pointerPosition() const override;
    qreal scale() const override;
    QImage grab(const QRect& rect) const override;
    // Pixels once the pointer has been over an overlay: before that its place is unknown.
    bool ready() const override;

private:
    // Copies the part of rect on output into image (at rect's origin); false on a failure.
    bool grabFrom(LiveOutput& output, const QRect& rect, QImage& image) const;
    // Where an output's top-left corner lies on the physical desktop, in whole pixels.
    QPoint originOf(const LiveOutput& output) const;

    LiveState& m_state;
    // The last grab's buffer, kept for the next one of the same size.
    mutable std::unique_ptr<ShmBuffer> m_buffer;
};

} // namespace tintaro::wayland
