#pragma once
// A colour as the texts a stylesheet, a design tool or a script takes as they are (CSS Color 4):
// "#c8c880", "rgb(200 200 128)", "hsl(60 40% 64%)", "oklch(0.816 0.093 108.3)". Pure functions,
// ASCII texts. Alpha is ignored: every colour the program builds is opaque.

#include "core/Color.h"

#include <string>

namespace tintaro {

// Lower-case "#rrggbb".
std::string CssHexText(TAlphaColor Color);

// "rgb(R G B)", the bytes in decimal.
std::string CssRgbText(TAlphaColor Color);

// "hsl(H S% L%)": degrees and percent rounded as the editor shows them (half to even).
std::string CssHslText(TAlphaColor Color);

// OKLab's polar form: L 0..1, C 0 and up (about 0.33 at most for sRGB), h degrees in [0, 360).
struct Oklch {
    long double L, C, h;
};

// sRGB bytes to linear light, to XYZ (D65), to OKLab, to polar, with the CSS Color 4 matrices.
// A grey (R = G = B) has C 0 and h 0.
Oklch ColorToOklch(TAlphaColor Color);

// The distance of two OKLCH colours in OKLab (deltaE OK): 0.02 is about the least step seen.
long double OklabDistance(const Oklch& A, const Oklch& B);

// Back from OKLCH to an opaque colour: each channel limited to 0..255 and rounded to the
// nearest byte on the sRGB scale.
TAlphaColor OklchToColor(const Oklch& Value);

// What "oklch(...)" shows: L and C in thousandths, h in tenths of a degree (0..3599), each
// rounded half to even; h 0 when the shown chroma is 0 (greys).
struct ShownOklch {
    long long lightness, chroma, hue;
};
ShownOklch ShowOklch(TAlphaColor Color);
ShownOklch ShowOklch(const Oklch& Value);

// "oklch(L C h)": three decimals for L and C, one for h ("oklch(0.816 0.093 108.3)").
std::string OklchText(TAlphaColor Color);

} // namespace tintaro
