/*
 * Serves grabs from a picture in memory, converted once to 32-bit pixels so that grab() can copy
 * its lines as QRgb values.
 */
#include "platform/fake/FakeScreenSource.h"

namespace tintaro {

void FakeScreenSource::setPicture(const QImage& picture) {
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    m_desktopSize = picture.size();
}

QImage FakeScreenSource::grab(const QRect& rect) const {
    m_grabs.append(rect);
    if (!m_readable || rect.isEmpty() || !QRect(QPoint(0, 0), m_desktopSize).contains(rect))
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Only the overlap is copied and the rest stays black: with a 10 x 10 picture, a 4 x 4 grab at
    // (8, 8) fills just its top-left 2 x 2 pixels.
    const QRect inside = rect & m_picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y - rect.y()));
        for (int x = inside.left(); x <= inside.right(); ++x)
            to[x - rect.x()] = from[x] | 0xFF000000u;
    }
    return image;
}

} // namespace tintaro
