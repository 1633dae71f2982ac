/*
 * Serves one still picture as if it were the live desktop. A new picture forgets that the pointer
 * is known, so setPointer must follow setPicture before ready() is true.
 */
#include "platform/portal/FrozenDesktop.h"

#include <cmath>

namespace tintaro::portal {

void FrozenDesktop::setPicture(const QImage& picture) {
    m_pointerKnown = false;
    m_picture = picture.isNull() || picture.format() == QImage::Format_RGB32
                    ? picture
                    : picture.convertToFormat(QImage::Format_RGB32);
}

void FrozenDesktop::clear() {
    m_picture = QImage();
    m_screens.clear();
    m_pointer = {};
    m_pointerKnown = false;
    m_scale = 1.0;
}

void FrozenDesktop::setPointer(QPointF physical, qreal scale) {
    m_pointer = physical;
    m_pointerKnown = true;
    m_scale = scale > 0 && std::isfinite(scale) ? scale : 1.0;
}

std::vector<QRect> FrozenDesktop::screens() const {
    if (m_screens.empty())
        return ScreenSource::screens();
    return m_screens;
}

QImage FrozenDesktop::grab(const QRect& rect) const {
    // A rectangle even one pixel outside gives a null image, where QImage::copy would fill the
    // missing part with blank pixels.
    if (rect.isEmpty() || !m_picture.rect().contains(rect))
        return {};
    return m_picture.copy(rect);
}

} // namespace tintaro::portal
