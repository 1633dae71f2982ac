#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <vector>

namespace tintaro {

// Reads the desktop for a pick session. Every position and size is in physical pixels, with the
// origin at the desktop's top-left corner; the desktop spans every monitor.
class ScreenSource {
public:
    ScreenSource() = default;
    ScreenSource(const ScreenSource&) = delete;
    ScreenSource& operator=(const ScreenSource&) = delete;
    virtual ~ScreenSource() = default;

    // Size of the whole desktop; empty when it cannot be read.
    virtual QSize desktopSize() const = 0;

    // Pointer position. It may carry a fraction (a logical position times the scale): the caller
    // rounds it, half to even.
    virtual QPointF pointerPosition() const = 0;

    // Physical pixels per logical unit on the screen under the pointer; 1.0 when unknown.
    virtual qreal scale() const = 0;

    // The pixels of rect as an opaque Format_RGB32 image of rect's size. rect must lie wholly
    // inside the desktop (the caller clamps it); an empty rect, one that leaves the desktop or a
    // screen that cannot be read gives a null image. Only rect is read, never the whole screen.
    virtual QImage grab(const QRect& rect) const = 0;

    // False while there are no pixels to read yet (a screenshot on its way), none will come (a
    // desktop that only lends its own picker) or the pointer's place is not known yet (no
    // enter on the overlay or the frozen screen): the session then reads nothing, the main
    // colour stays and a key but Escape waits. The sizes are read once it turns true.
    virtual bool ready() const { return true; }

    // The monitors' rectangles on the desktop, in its physical pixels; a pixel in none of them
    // (a gap between monitors of different sizes or scales) shows nothing. Read once a session
    // is ready. The whole desktop by default.
    virtual std::vector<QRect> screens() const { return {QRect(QPoint(0, 0), desktopSize())}; }
};

} // namespace tintaro
