#pragma once
// Which physical pixel of a monitor lies under a pointer given in logical units, and where that
// pixel sits in the monitor's buffer once its rotation or flip is undone. One definition for
// every way of reading the screen: the X server (scale 1, no transform), a Wayland compositor's
// outputs (fractional scales, rotated outputs) and a screenshot of them.

#include "core/CaptureLayout.h"

namespace tintaro {

// wl_output's transforms: how the output shows its buffer. The 90/270 ones turn it by a quarter
// (counter-clockwise), the flipped ones mirror it around the vertical axis first.
enum class OutputTransform : int {
    Normal = 0,
    Rotate90 = 1,
    Rotate180 = 2,
    Rotate270 = 3,
    Flipped = 4,
    Flipped90 = 5,
    Flipped180 = 6,
    Flipped270 = 7,
};

// A transform from wl_output's number; anything outside 0..7 is Normal.
OutputTransform OutputTransformOf(int value);
// True for the transforms that swap width and height.
bool SwapsAxes(OutputTransform transform);

// A monitor in the desktop's logical space.
struct OutputPlace {
    double x = 0, y = 0; // logical position of its top-left corner
    double scale = 1;    // physical pixels per logical unit (fractional allowed, > 0)
    ISize pixels;        // its picture as shown, in physical pixels (the mode, turned)
    OutputTransform transform = OutputTransform::Normal;
};

// The physical pixel, in the output's picture as shown, that holds the logical point (px, py):
// (floor((px - x) * scale), floor((py - y) * scale)) in long double (a product within 1e-9 below
// a whole number counts as that number: 1.2 is not exact in binary), clamped to
// 0 .. pixels - 1 on each axis (a point on the far edge, or a rounding beyond it, keeps the last
// column or row). (0, 0) for an empty output or a point that is not a finite number.
IPoint PixelUnderPointer(double px, double py, const OutputPlace& output);

// True when the logical point lies on the output: x <= px < x + w / scale, rows alike.
bool OutputHolds(double px, double py, const OutputPlace& output);

// The buffer's size for a picture shown as `shown` through `transform`.
ISize BufferSize(ISize shown, OutputTransform transform);

// The buffer pixel that the shown pixel `p` displays; `shown` is the picture's size as shown.
// Pixels outside the picture map as the same formula gives (no clamping).
IPoint ShownToBuffer(IPoint p, ISize shown, OutputTransform transform);

// The buffer rectangle that a shown rectangle displays (the same pixels, turned).
IRect ShownRectToBuffer(IRect r, ISize shown, OutputTransform transform);

// The region, in whole logical units relative to the output's corner, that a compositor is asked
// for to cover the shown physical rectangle `physical` (already within the output): its edges
// are widened to units whose physical edge is a whole pixel when the scale allows it (multiples
// of the smallest period of at most 8 units with an integral product), so the region's pixels
// start and end exactly where PhysicalOfRegion says; clamped to the output's logical size.
IRect LogicalRegionCovering(IRect physical, const OutputPlace& output);

// The shown physical pixels a logical region (relative to the output) covers:
// floor(x * scale) .. floor((x + w) * scale) - 1 on each axis, clamped to the picture.
IRect PhysicalOfRegion(IRect logical, const OutputPlace& output);

} // namespace tintaro
