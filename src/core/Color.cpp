/*
 * Converts between packed colours and HSL fractions, and between fractions and the whole numbers
 * shown. HslToColor derives two helpers and calls HueToChannel once per channel; it and ShowHsl
 * round through RoundHalfEven. Sums run in long double but named results are stored as float, so
 * dropping a cast or a float variable can change the last bit and tip a rounding.
 */
#include "core/Color.h"

#include <cmath>

namespace tintaro {

namespace {
using Ext = long double;
// The extended-precision values nearest to these fractions.
constexpr Ext OneThird = 1.0L / 3.0L;
constexpr Ext OneSixth = 1.0L / 6.0L;
constexpr Ext TwoThirds = 2.0L / 3.0L;
} // namespace

TAlphaColor ComposeColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A) {
    return (TAlphaColor(A) << 24) | (TAlphaColor(R) << 16) | (TAlphaColor(G) << 8) | TAlphaColor(B);
}

TAlphaColor SwapRedBlue(TAlphaColor C) {
    return (C & 0xFF00FF00u) | ((C & 0xFFu) << 16) | ((C >> 16) & 0xFFu);
}

// A NaN fails both tests and comes back unchanged.
float ClampUnit(float X) {
    if (X < 0)
        return 0;
    if (X > 1)
        return 1;
    return X;
}

long long RoundHalfEven(long double X) {
    if (std::isnan(X))
        return 0;
    // The limit comes before llrint, whose result is unspecified when it does not fit a long long.
    constexpr long double Limit = 4611686018427387904.0L; // 2^62
    if (X > Limit)
        X = Limit;
    if (X < -Limit)
        X = -Limit;
    // llrint rounds in the current mode, which the program never changes: to nearest, ties even.
    return std::llrint(X);
}

void ColorToHsl(TAlphaColor C, float& H, float& S, float& L) {
    const float r = Ext(RedOf(C)) / 255;
    const float g = Ext(GreenOf(C)) / 255;
    const float b = Ext(BlueOf(C)) / 255;
    const float max = std::fmax(std::fmax(r, g), b);
    const float min = std::fmin(std::fmin(r, g), b);
    L = (Ext(max) + Ext(min)) / 2;
    // Greys must leave here, since delta would be 0 as a divisor below.
    if (max == min) {
        S = 0;
        H = 0;
        return;
    }
    const float delta = Ext(max) - Ext(min);
    if (L > 0.5L)
        S = Ext(delta) / (2 - Ext(max) - Ext(min));
    else
        S = Ext(delta) / (Ext(max) + Ext(min));
    // Exact comparison works because max is a copy of one channel. For 255, 0, 128 red wins, H is
    // -0.502, then -0.084 after the division by 6, and one turn added makes 0.916, shown as 330.
    if (max == r)
        H = (Ext(g) - Ext(b)) / Ext(delta);
    else if (max == g)
        H = (Ext(b) - Ext(r)) / Ext(delta) + 2;
    else
        H = (Ext(r) - Ext(g)) / Ext(delta) + 4;
    H = Ext(H) / 6;
    if (H < 0)
        H = Ext(H) + 1;
}

float HueToChannel(float P, float Q, float T) {
    if (T < 0)
        T = Ext(T) + 1;
    if (T > 1)
        T = Ext(T) - 1;
    // Over one turn the channel climbs from P to Q in the first sixth, stays at Q to one half,
    // falls back by two thirds and then rests at P.
    if (T < OneSixth)
        return ((Ext(Q) - Ext(P)) * 6) * Ext(T) + Ext(P);
    if (T < 0.5L)
        return Q;
    if (T < TwoThirds)
        return ((Ext(Q) - Ext(P)) * (TwoThirds - Ext(T))) * 6 + Ext(P);
    return ClampUnit(P);
}

TAlphaColor HslToColor(float H, float S, float L) {
    float r, g, b;
    if (S == 0) {
        r = g = b = ClampUnit(L);
    } else {
        float Q;
        // H = 0, S = 1, L = 0.5 gives Q = 1 and P = 0: red, at one third, gets Q, while green and
        // blue end at 0.
        if (L < 0.5L)
            Q = (1 + Ext(S)) * Ext(L);
        else
            Q = (Ext(L) + Ext(S)) - (Ext(L) * Ext(S));
        const float P = 2 * Ext(L) - Ext(Q);
        const float TR = Ext(H) + OneThird;
        const float TB = Ext(H) - OneThird;
        r = HueToChannel(P, Q, TR);
        g = HueToChannel(P, Q, H);
        b = HueToChannel(P, Q, TB);
    }
    // ComposeColor takes bytes: of a wider integer only the low 8 bits count.
    auto byte = [](float f) { return std::uint8_t(RoundHalfEven(Ext(f) * 255) & 0xFF); };
    return ComposeColor(byte(r), byte(g), byte(b), 255);
}

ShownHsl ShowHsl(float H, float S, float L) {
    // A hue just below a full turn can show as 360: 0.999 gives 359.64.
    return {RoundHalfEven(Ext(H) * 360), RoundHalfEven(Ext(S) * 100), RoundHalfEven(Ext(L) * 100)};
}

float HueFraction(long long Degrees) {
    return Ext(Degrees) / 360;
}
float PercentFraction(long long Percent) {
    return Ext(Percent) / 100;
}

} // namespace tintaro
