/*
 * Turns a distance and an angle into the offset of a Qt shadow effect and folds the opacity into
 * its colour's alpha.
 */
#include "widgets/DropShadow.h"

#include "widgets/ControlLook.h"

#include <QColor>
#include <cmath>
#include <numbers>

namespace tintaro {

namespace {
// Blur radius, in design units, of a shadow of softness 1.
constexpr qreal BlurPerSoftness = 15;
} // namespace

void applyDropShadow(QGraphicsDropShadowEffect& Effect, const DropShadow& Look, qreal Scale) {
    const qreal angle = Look.direction * std::numbers::pi / 180;
    // Qt's y axis points down, so 45 degrees falls to the lower right: distance 4 at scale 1 gives
    // about (2.83, 2.83).
    Effect.setOffset(Look.distance * Scale * std::cos(angle),
                     Look.distance * Scale * std::sin(angle));
    Effect.setBlurRadius(Look.softness * BlurPerSoftness * Scale);
    QColor colour = QColor::fromRgba(look::ShadowColor);
    colour.setAlphaF(float(Look.opacity));
    Effect.setColor(colour);
}

} // namespace tintaro
