#pragma once

#include "platform/ScreenSource.h"

#include <QList>

namespace tintaro {

// A desktop held in memory, for tests of the pick session: its picture, size, pointer and scale
// are set by the test, and every grab is recorded.
class FakeScreenSource final : public ScreenSource {
public:
    FakeScreenSource() = default;
    // The desktop takes the picture's size.
    explicit FakeScreenSource(const QImage& picture) { setPicture(picture); }

    // Replaces the picture and gives the desktop its size.
    void setPicture(const QImage& picture);
    // A desktop larger than the picture reads black beyond it.
    void setDesktopSize(QSize size) { m_desktopSize = size; }
    void setPointerPosition(QPointF position) { m_pointer = position; }
    void setScale(qreal scale) { m_scale = scale; }
    // An unreadable screen answers every grab with a null image, as a failing server would.
    void setReadable(bool readable) { m_readable = readable; }
    // A source not ready yet, as a screenshot on its way.
    void setReady(bool ready) { m_ready = ready; }

    QSize desktopSize() const override { return m_desktopSize; }
    QPointF pointerPosition() const override { return m_pointer; }
    qreal scale() const override { return m_scale; }
    // Like the real screen: null for an empty rectangle or one that leaves the desktop.
    QImage grab(const QRect& rect) const override;
    bool ready() const override { return m_ready; }

    // Every rectangle asked for, in order, refused ones included.
    const QList<QRect>& grabs() const { return m_grabs; }
    void clearGrabs() { m_grabs.clear(); }

private:
    QImage m_picture;
    QSize m_desktopSize;
    QPointF m_pointer;
    qreal m_scale = 1.0;
    bool m_readable = true;
    bool m_ready = true;
    mutable QList<QRect> m_grabs;
};

} // namespace tintaro
