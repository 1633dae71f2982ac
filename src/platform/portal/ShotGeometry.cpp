#include "platform/portal/ShotGeometry.h"

#include "core/OutputPixel.h"

#include <algorithm>
#include <cmath>

namespace tintaro::portal {

namespace {

constexpr double SmallestScale = 0.25;
constexpr double LargestScale = 4.0;

} // namespace

double ShotScale(QSize picture, QSize desktop) {
    if (picture.isEmpty() || desktop.isEmpty())
        return 0;
    const double ratio = double(picture.width()) / desktop.width();
    if (ratio < SmallestScale || ratio > LargestScale)
        return 0;
    // Compositors scale by steps of 1/120. Where a logical size is not whole it was rounded
    // (less than a unit, scale pixels, off) and the portal's picture may be a pixel short or
    // long: the step nearest the ratio is the scale when both sides agree with it that closely
    // (1600 x 999 for 1066 x 666 is 1.5, which 1600 / 1066 only comes near).
    const double stepped = std::round(ratio * 120) / 120;
    const auto within = [](int pixels, int logical, double scale) {
        return std::abs(pixels - logical * scale) < 1.0 + scale;
    };
    if (within(picture.width(), desktop.width(), stepped) &&
        within(picture.height(), desktop.height(), stepped))
        return stepped;
    if (std::abs(picture.height() - desktop.height() * ratio) > 1.0 + ratio / 2)
        return 0;
    return ratio;
}

QRect ScreenPart(const QRect& screen, QPoint desktopCorner, double scale, QSize picture) {
    const auto edge = [scale](int logical, int corner, int limit) {
        return std::clamp(int(std::lround((logical - corner) * scale)), 0, limit);
    };
    const int left = edge(screen.left(), desktopCorner.x(), picture.width());
    const int top = edge(screen.top(), desktopCorner.y(), picture.height());
    const int right = edge(screen.left() + screen.width(), desktopCorner.x(), picture.width());
    const int bottom = edge(screen.top() + screen.height(), desktopCorner.y(), picture.height());
    return QRect(left, top, right - left, bottom - top);
}

QPoint PixelUnder(QPointF local, const QRect& part, double scale, double step) {
    OutputPlace screen;
    screen.scale = scale;
    screen.pixels = {part.width(), part.height()};
    const double half = step > 0 && step < 1 ? step / 2 : 0;
    const IPoint p = PixelUnderPointer(local.x() + half, local.y() + half, screen);
    return part.topLeft() + QPoint(p.x, p.y);
}

qint64 ShotFileLimit(QSize desktop) {
    const qint64 pixels = qint64(std::max(desktop.width(), 1)) * std::max(desktop.height(), 1);
    return qint64(pixels * LargestScale * LargestScale * 4) + (qint64(1) << 20);
}

} // namespace tintaro::portal
