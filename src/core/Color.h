#pragma once
// The colour type and the RGB <-> HSL conversions. Every shown number and every
// colour built from numbers goes through here, so the arithmetic is exact to the bit:
// intermediates in long double (x87 extended), each named value stored as float,
// integers made only by rounding half to even.

#include <cstdint>

namespace tintaro {

// Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
using TAlphaColor = std::uint32_t;

// Opaque black: marks an empty palette slot and stands for "no colour".
inline constexpr TAlphaColor EmptyColor = 0xFF000000u;

// Packs four bytes: A<<24 | R<<16 | G<<8 | B.
TAlphaColor ComposeColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A);

// Exchanges bits 0-7 and 16-23 (a BGR pixel becomes a colour); alpha and green unchanged.
TAlphaColor SwapRedBlue(TAlphaColor C);

inline constexpr std::uint8_t RedOf(TAlphaColor C) {
    return (C >> 16) & 0xFF;
}
inline constexpr std::uint8_t GreenOf(TAlphaColor C) {
    return (C >> 8) & 0xFF;
}
inline constexpr std::uint8_t BlueOf(TAlphaColor C) {
    return C & 0xFF;
}

// C's hue, saturation, lightness as fractions: H in [0, 1), S and L in [0, 1]. Alpha ignored.
void ColorToHsl(TAlphaColor C, float& H, float& S, float& L);

// An opaque colour from fractions. H may exceed 1 (a typed hue): each channel's hue
// position is wrapped by at most one turn. Channels outside 0..255 keep their low byte.
TAlphaColor HslToColor(float H, float S, float L);

// One channel fraction from the HSL helpers P, Q and hue position T (wrapped once).
float HueToChannel(float P, float Q, float T);

// X limited to [0, 1].
float ClampUnit(float X);

// Nearest integer, an exact half going to the even neighbour (12.5 -> 12, 127.5 -> 128).
// The only way the program turns a fraction into an integer. NaN gives 0; values beyond
// +-2^62 are limited to that.
long long RoundHalfEven(long double X);

// The numbers a user sees for a colour's HSL fractions: degrees 0..360, percent 0..100.
struct ShownHsl {
    long long hue, saturation, lightness;
};
ShownHsl ShowHsl(float H, float S, float L);

// A whole number on the shown scales back to a fraction, stored as float: n/360 or n/100.
float HueFraction(long long Degrees);
float PercentFraction(long long Percent);

} // namespace tintaro
