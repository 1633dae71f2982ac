#pragma once
// The window's size rule (5:4 within a tolerance, at least 320 x 256) and where the
// window goes at start.

#include <optional>
#include <span>

namespace tintaro {

inline constexpr int MinWindowWidth = 320;
inline constexpr int MinWindowHeight = 256;
inline constexpr int DesignWidth = 588;
inline constexpr int DesignHeight = 468;

struct SizeF {
    double w = 0, h = 0;
    bool operator==(const SizeF&) const = default;
};

// The size actually applied for a proposed size (logical units): below the minimum in
// either direction gives 320 x 256; within |w*256 - h*320| <= 640 stays as it is; otherwise
// the area is kept and the 5:4 ratio restored, both rounded half to even.
SizeF AdjustSize(SizeF proposed);

struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// Where the window starts. savedWidth is the stored width (0 when none); savedLeft/Top the
// stored edges, absent when not stored (then currentLeft/Top count). A stored width of at
// least 320 and below the screen's width keeps the stored place; otherwise the window is a
// quarter of the screen wide, a quarter of the screen in from the top-left corner. The
// height is width * 256 div 320; the size has not yet been through AdjustSize.
WindowPlace StartPlace(long long savedWidth, std::optional<long long> savedLeft,
                       std::optional<long long> savedTop, int currentLeft, int currentTop,
                       double screenWidth, double screenHeight);

// Where the window opens so that all of it can be reached, for its place from the settings
// (after StartPlace and AdjustSize) and the screens' available areas (without the desktop's
// panels), the primary screen first. A window of which every part lies on some screen stays
// exactly where it is, across two screens side by side too. Otherwise it goes onto the screen
// it overlaps most, or the nearest when it overlaps none (of equals, the first), moved the
// least to lie inside it; a window larger than that screen first becomes the largest 5:4 size
// that fits (height = width * 256 div 320), never below 320 x 256; along a side where even
// that minimum does not fit, the window starts at the screen's edge. Without screens the place
// is kept.
WindowPlace KeepOnScreens(WindowPlace window, std::span<const WindowPlace> screens);

struct WindowEdges {
    std::optional<long long> left, top; // absent: not written
    bool operator==(const WindowEdges&) const = default;
};

// The edges written with the settings. placeKnown: the platform reads the window's place (not
// on Wayland, where Qt reports 0, 0). Known, the window's left and top; unknown, the stored
// edges as they were loaded, absent ones staying absent.
WindowEdges EdgesToSave(bool placeKnown, int left, int top, WindowEdges stored);

} // namespace tintaro
