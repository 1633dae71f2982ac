#pragma once

#include "platform/ScreenSource.h"
#include "platform/x11/X11Display.h"

namespace tintaro::x11 {

// Reads the root window, which covers every monitor, over Qt's X connection.
class X11ScreenSource final : public ScreenSource {
public:
    explicit X11ScreenSource(const Display& display) : m_display(display) {}

    QSize desktopSize() const override;
    // Whole physical pixels, as the server reports them.
    QPointF pointerPosition() const override;
    qreal scale() const override;
    QImage grab(const QRect& rect) const override;
    // The monitors RandR lists on the root, within it; the whole root where it lists none.
    std::vector<QRect> screens() const override;

private:
    Display m_display;
};

} // namespace tintaro::x11
