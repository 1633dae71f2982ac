#include "core/WindowGeometry.h"

#include "core/Color.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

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

namespace {
// A rectangle with its far edges, in a range that no sum of two ints leaves.
struct Box {
    long long left, top, right, bottom;
    explicit Box(const WindowPlace& p)
        : left(p.left), top(p.top), right(left + p.width), bottom(top + p.height) {}
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(long long l, long long t, long long r, long long b) const {
        return left <= l && r <= right && top <= t && b <= bottom;
    }
};

long long overlap(const Box& a, const Box& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The square of the gap between two rectangles (0 when they touch or overlap), as a long
// double: the gap between two ints' places can pass what a long long squares.
long double gap2(const Box& a, const Box& b) {
    const long double dx = std::max({0LL, b.left - a.right, a.left - b.right});
    const long double dy = std::max({0LL, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// True when every point of w lies on some screen: the window is cut along every screen edge
// that crosses it, and each piece must lie wholly on one screen.
bool covered(const Box& w, const std::vector<Box>& screens) {
    std::vector<long long> xs{w.left, w.right}, ys{w.top, w.bottom};
    for (const Box& s : screens) {
        for (const long long x : {s.left, s.right})
            if (x > w.left && x < w.right)
                xs.push_back(x);
        for (const long long y : {s.top, s.bottom})
            if (y > w.top && y < w.bottom)
                ys.push_back(y);
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            if (xs[i] == xs[i + 1] || ys[j] == ys[j + 1])
                continue;
            if (std::ranges::none_of(screens, [&](const Box& s) {
                    return s.contains(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                }))
                return false;
        }
    return true;
}

// The edge nearest to near at which a length fits between from and to (from when it does not).
long long fitInto(long long near, long long length, long long from, long long to) {
    return length > to - from ? from : std::clamp(near, from, to - length);
}
} // namespace

WindowPlace KeepOnScreens(WindowPlace window, std::span<const WindowPlace> screens) {
    std::vector<Box> areas;
    for (const WindowPlace& s : screens)
        if (const Box b(s); !b.empty())
            areas.push_back(b);
    const Box w(window);
    if (areas.empty() || covered(w, areas))
        return window;

    const Box* target = &areas.front();
    long long most = overlap(w, *target);
    long double nearest = gap2(w, *target);
    for (const Box& s : areas) {
        const long long o = overlap(w, s);
        const long double d = gap2(w, s);
        if (o > most || (most == 0 && o == 0 && d < nearest)) {
            target = &s;
            most = o;
            nearest = d;
        }
    }
    const Box& s = *target;

    long long width = window.width, height = window.height;
    if (width > s.right - s.left || height > s.bottom - s.top) {
        width = std::min(s.right - s.left, (s.bottom - s.top) * 320 / 256);
        height = width * 256 / 320;
        if (width < MinWindowWidth || height < MinWindowHeight) {
            width = MinWindowWidth;
            height = MinWindowHeight;
        }
    }
    return {clampToInt(fitInto(w.left, width, s.left, s.right)),
            clampToInt(fitInto(w.top, height, s.top, s.bottom)), clampToInt(width),
            clampToInt(height)};
}

WindowEdges EdgesToSave(bool placeKnown, int left, int top, WindowEdges stored) {
    if (!placeKnown)
        return stored;
    return {left, top};
}

} // namespace tintaro
