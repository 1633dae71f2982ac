#pragma once
// The desktop as one screenshot took it: a ScreenSource over a still picture, with the pointer
// as the frozen windows last saw it. Positions are the picture's physical pixels.

#include "platform/ScreenSource.h"

#include <QImage>
#include <QPointF>

namespace tintaro::portal {

class FrozenDesktop final : public ScreenSource {
public:
    // picture: the whole desktop (converted to Format_RGB32); a null one leaves ready() false,
    // as does a pointer no frozen window has seen yet.
    void setPicture(const QImage& picture);
    void clear();
    // Each screen's part of the picture; none set: the whole picture.
    void setScreens(std::vector<QRect> parts) { m_screens = std::move(parts); }
    const QImage& picture() const { return m_picture; }

    // The pointer in the picture's pixels, and the scale of the screen it is on.
    void setPointer(QPointF physical, qreal scale);

    QSize desktopSize() const override { return m_picture.size(); }
    QPointF pointerPosition() const override { return m_pointer; }
    qreal scale() const override { return m_scale; }
    QImage grab(const QRect& rect) const override;
    bool ready() const override { return !m_picture.isNull() && m_pointerKnown; }
    std::vector<QRect> screens() const override;

private:
    QImage m_picture;
    QPointF m_pointer;
    bool m_pointerKnown = false;
    qreal m_scale = 1.0;
    std::vector<QRect> m_screens;
};

} // namespace tintaro::portal
