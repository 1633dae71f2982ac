/*
 * Pins down the conversions between packed colours, HSL fractions and the whole numbers shown for
 * them. A packed colour goes through ColorToHsl to three fractions and on through ShowHsl to
 * degrees and percents, while typed numbers go the other way through the fraction helpers and
 * HslToColor. A last pass over all opaque colours ties both directions together.
 */
#include "core/Color.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tintaro;

namespace {

ShownHsl shown(TAlphaColor c) {
    float h, s, l;
    ColorToHsl(c, h, s, l);
    return ShowHsl(h, s, l);
}

TAlphaColor typed(long long h, long long s, long long l) {
    return HslToColor(HueFraction(h), PercentFraction(s), PercentFraction(l));
}

std::string hex(TAlphaColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", c);
    return buf;
}

} // namespace

TEST(Color, PacksAndSwapsChannels) {
    EXPECT_EQ(ComposeColor(255, 128, 0, 255), 0xFFFF8000u);
    EXPECT_EQ(SwapRedBlue(0xFFFF8000u), 0xFF0080FFu);
    // Four different bytes show which ones move: 34 and 78 change places, 12 and 56 stay.
    EXPECT_EQ(SwapRedBlue(0x12345678u), 0x12785634u);
    EXPECT_EQ(RedOf(0xFF123456u), 0x12);
    EXPECT_EQ(GreenOf(0xFF123456u), 0x34);
    EXPECT_EQ(BlueOf(0xFF123456u), 0x56);
}

TEST(Color, RoundsHalfToEven) {
    struct Case {
        long double x;
        long long want;
    } cases[] = {{127.5L, 128}, {12.5L, 12},  {0.5L, 0},    {1.5L, 2},     {-0.5L, 0},
                 {-1.5L, -2},   {2.4999L, 2}, {2.5001L, 3}, {359.5L, 360}, {0.0L, 0}};
    // Ties go to the even neighbour, so 127.5 rises to 128 but 12.5 falls to 12; 2.4999 and 2.5001
    // are no ties and go to the nearest.
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.want) << static_cast<double>(c.x);
    EXPECT_EQ(RoundHalfEven(__builtin_nanl("")), 0);
    // 1e300 is far outside long long, where a plain cast would be undefined, so only the sign of
    // the result is required.
    EXPECT_GT(RoundHalfEven(1e300L), 0);
    EXPECT_LT(RoundHalfEven(-1e300L), 0);
}

TEST(Color, ClampsToUnit) {
    EXPECT_EQ(ClampUnit(-0.25f), 0.0f);
    EXPECT_EQ(ClampUnit(1.5f), 1.0f);
    EXPECT_EQ(ClampUnit(0.25f), 0.25f);
}

TEST(Color, GreyHasNoHueOrSaturation) {
    float h, s, l;
    ColorToHsl(0xFF808080u, h, s, l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(l, static_cast<float>(128.0L / 255.0L));
    const ShownHsl sh = ShowHsl(h, s, l);
    EXPECT_EQ(sh.hue, 0);
    EXPECT_EQ(sh.saturation, 0);
    EXPECT_EQ(sh.lightness, 50);
}

TEST(Color, HueJustBelowOneTurnShowsAs360) {
    float h, s, l;
    ColorToHsl(0xFFFF0001u, h, s, l);
    EXPECT_LT(h, 1.0f);
    // Red 255 with blue 1 lies 1/255 of a sixth before the full turn: 1 - 1/1530 = 0.99935. That
    // is 359.76 degrees, which rounds to 360.
    EXPECT_NEAR(h, 0.99935f, 0.00001f);
    EXPECT_EQ(shown(0xFFFF0001u).hue, 360);
}

TEST(Color, ShownTriplesOfKnownColours) {
    struct Case {
        TAlphaColor c;
        long long h, s, l;
    } cases[] = {
        {0xFFFF0000u, 0, 100, 50},   {0xFF00FF00u, 120, 100, 50}, {0xFF0000FFu, 240, 100, 50},
        {0xFFFFFF00u, 60, 100, 50},  {0xFFFF00FFu, 300, 100, 50}, {0xFFFFFFFFu, 0, 0, 100},
        {0xFF000000u, 0, 0, 0},      {0xFF123456u, 210, 65, 20},  {0xFF4D191Au, 359, 51, 20},
        {0xFF00FFFFu, 180, 100, 50}, {0xFFFF8000u, 30, 100, 50},
    };
    for (const auto& c : cases) {
        const ShownHsl sh = shown(c.c);
        EXPECT_EQ(sh.hue, c.h) << hex(c.c);
        EXPECT_EQ(sh.saturation, c.s) << hex(c.c);
        EXPECT_EQ(sh.lightness, c.l) << hex(c.c);
    }
}

TEST(Color, TypedTriplesGiveExactColours) {
    struct Case {
        long long h, s, l;
        TAlphaColor want;
    } cases[] = {
        {210, 50, 40, 0xFF336699u},
        {120, 100, 25, 0xFF008000u},
        {30, 100, 50, 0xFFFF8000u},
        {360, 100, 50, 0xFFFF0000u},
        {0, 100, 50, 0xFFFF0000u},
        // at rounding boundaries only the exact precision rules give these
        {360, 50, 20, 0xFF4D1919u},
        {0, 50, 20, 0xFF4D191Au},
        // a hue beyond one turn is wrapped once per channel
        {500, 100, 50, 0xFF00FF55u},
        {140, 100, 50, 0xFF00FF55u},
        {720, 100, 50, 0xFF000000u},
    };
    // Hue 0 with 50% and 20% puts the low channels at 0.1 * 255 = 25.5, so the last bits decide
    // between 0x19 and 0x1A. 500 wraps to 140, but 720 is still a whole turn after one wrap and is
    // expected black, not red.
    for (const auto& c : cases)
        EXPECT_EQ(hex(typed(c.h, c.s, c.l)), hex(c.want)) << c.h << " " << c.s << " " << c.l;
}

TEST(Color, GreyIgnoresHue) {
    // 0.5 * 255 = 127.5 is a tie and goes to the even 128, 0x80.
    EXPECT_EQ(HslToColor(0, 0, 0.5f), 0xFF808080u);
    for (float h : {0.0f, 0.3f, 1.0f, 7.0f}) {
        EXPECT_EQ(HslToColor(h, 0, 0.2f), typed(0, 0, 20));
        EXPECT_EQ(HslToColor(h, 0, 1.5f), 0xFFFFFFFFu);
        EXPECT_EQ(HslToColor(h, 0, -1.0f), 0xFF000000u);
    }
}

// Every colour of the RGB grid: the shown triple stays on its scales, and converting the
// exact fractions back gives the colour again (the HSL sliders hold those fractions).
TEST(Color, WholeGridShowsInRangeAndRoundTrips) {
    // Failures are counted, not asserted one by one, so a broken conversion gives two totals
    // instead of up to 16 million messages.
    long long outOfRange = 0, notBack = 0;
    for (TAlphaColor rgb = 0; rgb <= 0xFFFFFFu; ++rgb) {
        const TAlphaColor c = 0xFF000000u | rgb;
        float h, s, l;
        ColorToHsl(c, h, s, l);
        const ShownHsl sh = ShowHsl(h, s, l);
        if (h < 0 || h >= 1 || s < 0 || s > 1 || l < 0 || l > 1 || sh.hue < 0 || sh.hue > 360 ||
            sh.saturation < 0 || sh.saturation > 100 || sh.lightness < 0 || sh.lightness > 100)
            ++outOfRange;
        if (HslToColor(h, s, l) != c)
            ++notBack;
    }
    EXPECT_EQ(outOfRange, 0);
    EXPECT_EQ(notBack, 0);
}
