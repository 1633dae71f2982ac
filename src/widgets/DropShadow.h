#pragma once
// A soft shadow described as the designer gives it (distance, direction, softness,
// opacity) and turned into a Qt drop-shadow effect at a given scale.

#include <QGraphicsDropShadowEffect>

namespace tintaro {

struct DropShadow {
    qreal distance;  // design units
    qreal direction; // degrees, 0 to the right, 90 downwards
    qreal softness;  // 0 = hard edge
    qreal opacity;   // 0 to 1
};

// Sets Effect's offset, blur and colour from Look, lengths multiplied by Scale.
void applyDropShadow(QGraphicsDropShadowEffect& Effect, const DropShadow& Look, qreal Scale);

} // namespace tintaro
