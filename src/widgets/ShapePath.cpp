/*
 * Supplies stateless drawing helpers: an outline path walked clockwise from the top left, a stroke
 * filled as a shape of its own, and a scale from design units to pixels.
 */
#include "widgets/ShapePath.h"

#include <algorithm>

namespace tintaro {

QPainterPath roundedRectPath(const QRectF& Rect, qreal Radius, Corners Rounded) {
    // Rect's sides must not be negative, because std::clamp needs an upper bound of at least 0. A
    // 20 x 10 rectangle with Radius 8 gets r = 5.
    const qreal r = std::clamp(Radius, 0.0, std::min(Rect.width(), Rect.height()) / 2);
    const qreal d = 2 * r;
    const qreal l = Rect.left(), t = Rect.top(), rt = Rect.right(), b = Rect.bottom();
    QPainterPath path;
    if (Rounded.testFlag(Corner::TopLeft) && r > 0) {
        path.moveTo(l, t + r);
        // Qt measures angles counter-clockwise from three o'clock, so a sweep of -90 runs
        // clockwise on screen. The arc starts at the current point and ends where the top side
        // begins.
        path.arcTo(QRectF(l, t, d, d), 180, -90);
    } else {
        path.moveTo(l, t);
    }
    if (Rounded.testFlag(Corner::TopRight) && r > 0) {
        path.lineTo(rt - r, t);
        path.arcTo(QRectF(rt - d, t, d, d), 90, -90);
    } else {
        path.lineTo(rt, t);
    }
    if (Rounded.testFlag(Corner::BottomRight) && r > 0) {
        path.lineTo(rt, b - r);
        path.arcTo(QRectF(rt - d, b - d, d, d), 0, -90);
    } else {
        path.lineTo(rt, b);
    }
    if (Rounded.testFlag(Corner::BottomLeft) && r > 0) {
        path.lineTo(l + r, b);
        path.arcTo(QRectF(l, b - d, d, d), 270, -90);
    } else {
        path.lineTo(l, b);
    }
    path.closeSubpath();
    return path;
}

void strokeOutline(QPainter& Painter, const QPainterPath& Path, QRgb Colour, qreal Width) {
    QPainterPathStroker stroker;
    stroker.setWidth(Width);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::FlatCap);
    Painter.fillPath(stroker.createStroke(Path), QColor::fromRgba(Colour));
}

QTransform designTransform(const QSizeF& Actual, const QSizeF& Design) {
    // A zero side counts as empty too, which keeps the divisions below from dividing by zero.
    if (Design.isEmpty())
        return {};
    return QTransform::fromScale(Actual.width() / Design.width(),
                                 Actual.height() / Design.height());
}

} // namespace tintaro
