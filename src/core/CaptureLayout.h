#pragma once
// The magnifier's geometry: which screen pixels around the pointer are shown, where they go
// in the picture of the colour area, the black bands for the parts off the screen, the centre
// frame around the pointer's own cell, and the nearest-neighbour enlargement itself.

#include <cstdint>
#include <optional>

#include "core/Color.h"

namespace tintaro {

struct IPoint {
    int x = 0, y = 0;
    bool operator==(const IPoint&) const = default;
};

struct ISize {
    int w = 0, h = 0;
    bool operator==(const ISize&) const = default;
};

// A rectangle of whole pixels; empty when w or h is 0.
struct IRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const IRect&) const = default;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const RectF&) const = default;
};

// The capture zone in screen pixels; both sizes are odd so the pointer's pixel is the middle.
struct ZoneSize {
    int cols = 15, rows = 13;
    bool operator==(const ZoneSize&) const = default;
};
inline constexpr ZoneSize SmallZone{15, 13};
inline constexpr ZoneSize LargeZone{29, 25};

// The colour area's picture with the form's sizes, in pixels (one per design unit).
inline constexpr ISize MagnifierSize{457, 395};

// Opaque black, the colour of the bands and of every pixel the copy does not reach.
inline constexpr std::uint32_t MagnifierBlack = 0xFF000000u;

// Physical pixels for a logical coordinate or length: Round(logical * scale), the product in
// extended precision, half to even; limited to +-2^30 so later sums cannot overflow.
int ToPhysical(float logical, float scale);

// The zone's top-left corner, screen pixels, for the pointer's physical pixel:
// pointer - (cols div 2, rows div 2). May be negative before LayoutCapture clamps it.
IPoint ZoneOrigin(IPoint pointer, ZoneSize zone);

// The centre frame's bounds in the area's units for an area of areaW x areaH and a zone:
// cell = (area - 1) / count stored as float, its left/top = ((area - 1) - cell) / 2 stored as
// float, frame = (left - 1, top - 1, cell + 4, cell + 4), each stored as float.
RectF CenterFrame(float areaW, float areaH, ZoneSize zone);

// The frame around the N x N cells centred on the pointer's (N odd, 1 .. the zone's size):
// CenterFrame's for N = 1, widened by (N - 1) / 2 cells on each side.
RectF SampleFrame(float areaW, float areaH, ZoneSize zone, int n);

// One tick's copy of the zone into the picture. Picture coordinates: only x = 1 .. W - 1 and
// y = 1 .. H - 1 are drawn; `dest` and the four bands tile exactly that area.
struct CaptureLayout {
    IPoint pickPos; // the zone's corner with a negative coordinate made 0; kept while frozen
    IRect source;   // screen pixels to copy (the zone's visible part); empty when none
    IRect dest;     // where `source` is stretched to in the picture; empty when none
    IRect left, right, top, bottom; // black bands; the side bands span the drawn height,
                                    // the top and bottom ones only the copy's columns
    bool operator==(const CaptureLayout&) const = default;
};

// The copy for the zone at `zonePos` (ZoneOrigin of the pointer, or the last tick's pickPos
// while frozen) on a screen of `screen` pixels, into a picture of `picture` pixels, with the
// centre frame's size (frameW, frameH) giving the band per missing column (frameW - 4, in
// extended precision, times the count, rounded half to even) and per missing row. A zone
// partly off the screen loses those columns/rows to bands; a zone wholly off it (or any
// degenerate size) copies nothing and the bands cover the whole drawn area.
CaptureLayout LayoutCapture(IPoint zonePos, ZoneSize zone, ISize screen, ISize picture,
                            float frameW, float frameH);

// A picture of 32-bit pixels (0xAARRGGBB): `stride` pixels from one row's start to the next.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
};
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    PixelView view() const { return {pixels, width, height, stride}; }
};

// Fills `picture` with the layout's copy: destination column x (dest.x <= x < dest.x + dest.w)
// shows screen column source.x + floor((x - dest.x) * source.w / dest.w), rows alike, taken
// from `screen` whose pixel (0, 0) is screen pixel `screenOrigin` (the grabbed rectangle's
// corner, or (0, 0) for a whole screen); every other pixel of `picture`, and any screen pixel
// missing from `screen`, becomes MagnifierBlack. Pixels are copied as they are.
void RenderMagnifier(const CaptureLayout& layout, PixelView screen, IPoint screenOrigin,
                     PixelBuffer picture);

// The screen pixel that the picture's pixel (width div 2, height div 2), the one sampled, shows
// through the layout; nullopt when a band covers it (the pointer off the screen).
std::optional<IPoint> SampledScreenPixel(const CaptureLayout& layout, ISize picture);

// The sampled colour: the picture's pixel (width div 2, height div 2) made opaque;
// EmptyColor for an empty picture.
TAlphaColor SampleMagnifier(PixelView picture);

} // namespace tintaro
