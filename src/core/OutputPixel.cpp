/*
 * Carries points and rectangles between logical units, the physical pixels of an output's picture
 * as shown, and the pixels of its buffer. Scaling and turning are separate steps:
 * PixelUnderPointer ends in shown pixels, and ShownToBuffer takes those on to the buffer.
 * LogicalRegionCovering and PhysicalOfRegion work as a pair, the first choosing the region to ask
 * for and the second telling which pixels that region covers.
 */
#include "core/OutputPixel.h"

#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {

// Converting an out-of-range value to int is undefined, so results are clamped to this first; it
// also leaves room for FloorTo to move a value by a period without overflow.
constexpr long double limit = 1 << 30;
// A product this close below a whole number is that number: scales such as 1.2 are not exact in
// binary, and 5 * 1.2 must give pixel 6, not 5.
constexpr long double slack = 1e-9L;

// floor(v) as an int within +-2^30; 0 for a value that is not a number.
int FloorToInt(long double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::floor(v + slack), -limit, limit));
}

// The slack works the other way here: a product a hair above 6 gives 6, not 7.
int CeilToInt(long double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(std::ceil(v - slack), -limit, limit));
}

bool Usable(const OutputPlace& o) {
    return o.pixels.w > 0 && o.pixels.h > 0 && o.scale > 0 && std::isfinite(o.scale);
}

// The smallest count of logical units (1 to 8) whose physical length is whole at this scale;
// 1 when none is.
int Period(double scale) {
    // At scale 1.25 the products are 1.25, 2.5, 3.75 and 5, so the period is 4.
    for (int q = 1; q <= 8; ++q) {
        const long double p = static_cast<long double>(scale) * q;
        if (std::fabs(p - std::nearbyint(p)) < 1e-9L)
            return q;
    }
    return 1;
}

int FloorTo(int v, int q) {
    // The remainder takes the sign of v, so negatives need a further step down: -5 with q 4 has
    // remainder -1 and gives -8.
    const int r = v % q;
    return r < 0 ? v - r - q : v - r;
}

int CeilTo(int v, int q) {
    return -FloorTo(-v, q);
}

} // namespace

OutputTransform OutputTransformOf(int value) {
    return value >= 0 && value <= 7 ? static_cast<OutputTransform>(value) : OutputTransform::Normal;
}

bool SwapsAxes(OutputTransform transform) {
    // Relies on the enum's numbering, where the quarter turns are the odd values.
    return static_cast<int>(transform) % 2 == 1;
}

IPoint PixelUnderPointer(double px, double py, const OutputPlace& output) {
    if (!Usable(output) || !std::isfinite(px) || !std::isfinite(py))
        return {0, 0};
    const long double s = output.scale;
    const int x = FloorToInt((static_cast<long double>(px) - output.x) * s);
    const int y = FloorToInt((static_cast<long double>(py) - output.y) * s);
    // Usable has made sure both sizes are at least 1, so the upper bounds can't fall below 0.
    return {std::clamp(x, 0, output.pixels.w - 1), std::clamp(y, 0, output.pixels.h - 1)};
}

bool OutputHolds(double px, double py, const OutputPlace& output) {
    if (!Usable(output) || !std::isfinite(px) || !std::isfinite(py))
        return false;
    const long double dx = (static_cast<long double>(px) - output.x) * output.scale;
    const long double dy = (static_cast<long double>(py) - output.y) * output.scale;
    // The far edges are excluded, so at scale 1 a point 1920 units into a 1920-pixel-wide output
    // is off it.
    return dx >= 0 && dy >= 0 && dx < output.pixels.w && dy < output.pixels.h;
}

ISize BufferSize(ISize shown, OutputTransform transform) {
    return SwapsAxes(transform) ? ISize{shown.h, shown.w} : shown;
}

IPoint ShownToBuffer(IPoint p, ISize shown, OutputTransform transform) {
    // These are the shown sizes, not the buffer's: for a 100 by 50 picture under Rotate90, pixel
    // (0, 0) maps to (0, 99) in a 50 by 100 buffer.
    const int w = shown.w, h = shown.h;
    switch (transform) {
    case OutputTransform::Normal:
        return p;
    case OutputTransform::Rotate90:
        return {p.y, w - 1 - p.x};
    case OutputTransform::Rotate180:
        return {w - 1 - p.x, h - 1 - p.y};
    case OutputTransform::Rotate270:
        return {h - 1 - p.y, p.x};
    case OutputTransform::Flipped:
        return {w - 1 - p.x, p.y};
    case OutputTransform::Flipped90:
        return {p.y, p.x};
    case OutputTransform::Flipped180:
        return {p.x, h - 1 - p.y};
    case OutputTransform::Flipped270:
        return {h - 1 - p.y, w - 1 - p.x};
    }
    return p;
}

IRect ShownRectToBuffer(IRect r, ISize shown, OutputTransform transform) {
    if (r.empty())
        return {};
    // The two opposite corners map to two opposite corners of the turned rectangle.
    const IPoint a = ShownToBuffer({r.x, r.y}, shown, transform);
    // Takes the last pixel inside, hence the - 1 here and the + 1 below. Under Rotate180 in a
    // 100-wide picture, columns 10 to 29 map to 89 and 70, giving x 70 and width 20.
    const IPoint b = ShownToBuffer({r.x + r.w - 1, r.y + r.h - 1}, shown, transform);
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0 + 1, std::max(a.y, b.y) - y0 + 1};
}

IRect LogicalRegionCovering(IRect physical, const OutputPlace& output) {
    if (!Usable(output) || physical.empty())
        return {};
    const long double s = output.scale;
    const int q = Period(output.scale);
    const int logicalW = CeilToInt(output.pixels.w / s);
    const int logicalH = CeilToInt(output.pixels.h / s);
    const int x0 = std::max(0, FloorTo(FloorToInt(physical.x / s), q));
    const int y0 = std::max(0, FloorTo(FloorToInt(physical.y / s), q));
    // At scale 1.25, physical columns 3 up to 7 become units 2 to 6, then 0 to 8, which cover
    // pixels 0 up to 10. The limit to the logical size comes last, so an edge there may be no
    // multiple of the period.
    const int x1 = std::min(logicalW, CeilTo(CeilToInt((physical.x + physical.w) / s), q));
    const int y1 = std::min(logicalH, CeilTo(CeilToInt((physical.y + physical.h) / s), q));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

IRect PhysicalOfRegion(IRect logical, const OutputPlace& output) {
    if (!Usable(output) || logical.empty())
        return {};
    const long double s = output.scale;
    const int x0 = std::clamp(FloorToInt(logical.x * s), 0, output.pixels.w);
    const int y0 = std::clamp(FloorToInt(logical.y * s), 0, output.pixels.h);
    // Both edges are floored alike, so neighbouring regions neither overlap nor leave a gap: at
    // scale 1.5, unit 0 covers pixel 0 and unit 1 covers pixels 1 and 2.
    const int x1 = std::clamp(FloorToInt((logical.x + logical.w) * s), 0, output.pixels.w);
    const int y1 = std::clamp(FloorToInt((logical.y + logical.h) * s), 0, output.pixels.h);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace tintaro
