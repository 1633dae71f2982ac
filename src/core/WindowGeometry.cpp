#include "core/WindowGeometry.h"

#include "core/Color.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tintaro {

SizeF AdjustSize(SizeF proposed) {
    const long double w = proposed.w, h = proposed.h;
    if (!(w >= MinWindowWidth) || !(h >= MinWindowHeight))
        return {MinWindowWidth, MinWindowHeight};
    if (std::fabs(w * 256 - h * 320) <= 640)
        return proposed;
    const long long w2 = RoundHalfEven(std::sqrt(w * h * 320 / 256));
    const long long h2 = RoundHalfEven(static_cast<long double>(w2) * 256 / 320);
    return {static_cast<double>(w2), static_cast<double>(h2)};
}

namespace {
int clampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

WindowPlace StartPlace(long long savedWidth, std::optional<long long> savedLeft,
                       std::optional<long long> savedTop, int currentLeft, int currentTop,
                       double screenWidth, double screenHeight) {
    WindowPlace p;
    long long w = savedWidth;
    if (w >= MinWindowWidth && w < screenWidth) {
        p.left = savedLeft ? clampToInt(*savedLeft) : currentLeft;
        p.top = savedTop ? clampToInt(*savedTop) : currentTop;
    } else {
        p.left = clampToInt(RoundHalfEven(screenWidth) / 4);
        p.top = clampToInt(RoundHalfEven(screenHeight) / 4);
        w = p.left;
    }
    p.width = clampToInt(w);
    p.height = clampToInt(w * 256 / 320);
    return p;
}

WindowEdges EdgesToSave(bool placeKnown, int left, int top, WindowEdges stored) {
    if (!placeKnown)
        return stored;
    return {left, top};
}

} // namespace tintaro
