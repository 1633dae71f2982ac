#pragma once
// The mixer's blend: the main colour at the colour area's left edge, the mixer slot's
// colour at its right edge, and a whole-percent blend under the pointer in between.

#include "core/Color.h"

namespace tintaro {

// The blend percentage for the pointer at x over an area `width` wide (both in the area's
// units): Round(100 * x / width), computed in extended precision and rounded half to even,
// then limited to 0..100 (a drag can report x outside the area). A width of 0 or less, or a
// NaN, gives 0.
long long MixPercent(float x, float width);

// The opaque blend of `main` (start) and `slot` (end) at percent 0..100: each channel is
// (slot * percent + main * (100 - percent)) div 100 in 64-bit integers, truncated. A percent
// outside 0..100 is limited to it first. Alpha of both inputs ignored.
TAlphaColor MixColor(TAlphaColor main, TAlphaColor slot, long long percent);

// The blend under the pointer: MixColor(main, slot, MixPercent(x, width)).
TAlphaColor BlendAt(TAlphaColor main, TAlphaColor slot, float x, float width);

} // namespace tintaro
