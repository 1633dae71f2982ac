#include "core/CssColor.h"
#include "core/ColorText.h"
#include "core/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace tintaro;

namespace {

TAlphaColor Rgb(unsigned R, unsigned G, unsigned B) {
    return ComposeColor(std::uint8_t(R), std::uint8_t(G), std::uint8_t(B), 255);
}

} // namespace

TEST(CssColor, EveryFormOfAColour) {
    struct Case {
        TAlphaColor color;
        const char *hex, *rgb, *hsl, *oklch;
    } cases[] = {
        {Rgb(200, 200, 128), "#c8c880", "rgb(200 200 128)", "hsl(60 40% 64%)",
         "oklch(0.816 0.093 108.3)"},
        // The primaries and secondaries, as CSS Color 4 and its sample code give them in OKLCH
        // (red 0.62796 0.25768 29.234, lime 0.86644 0.29483 142.495, blue 0.45201 0.31321
        // 264.052, yellow 0.96798 0.21101 109.769, cyan 0.90540 0.15455 194.769, magenta
        // 0.70167 0.32249 328.363).
        {Rgb(255, 0, 0), "#ff0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(0.628 0.258 29.2)"},
        {Rgb(0, 255, 0), "#00ff00", "rgb(0 255 0)", "hsl(120 100% 50%)",
         "oklch(0.866 0.295 142.5)"},
        {Rgb(0, 0, 255), "#0000ff", "rgb(0 0 255)", "hsl(240 100% 50%)",
         "oklch(0.452 0.313 264.1)"},
        {Rgb(255, 255, 0), "#ffff00", "rgb(255 255 0)", "hsl(60 100% 50%)",
         "oklch(0.968 0.211 109.8)"},
        {Rgb(0, 255, 255), "#00ffff", "rgb(0 255 255)", "hsl(180 100% 50%)",
         "oklch(0.905 0.155 194.8)"},
        {Rgb(255, 0, 255), "#ff00ff", "rgb(255 0 255)", "hsl(300 100% 50%)",
         "oklch(0.702 0.322 328.4)"},
        // CSS Color 4's rebeccapurple (0.44027 0.1603 303.37) and the named orange of its
        // examples (#ffa500: 0.79269 0.17103 70.67).
        {Rgb(0x66, 0x33, 0x99), "#663399", "rgb(102 51 153)", "hsl(270 50% 40%)",
         "oklch(0.440 0.160 303.4)"},
        {Rgb(255, 165, 0), "#ffa500", "rgb(255 165 0)", "hsl(39 100% 50%)",
         "oklch(0.793 0.171 70.7)"},
        // Greys: no chroma, hue 0; white's lightness is 1, black's 0; 50% grey 0.59987.
        {Rgb(255, 255, 255), "#ffffff", "rgb(255 255 255)", "hsl(0 0% 100%)",
         "oklch(1.000 0.000 0.0)"},
        {Rgb(0, 0, 0), "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0.000 0.000 0.0)"},
        {Rgb(128, 128, 128), "#808080", "rgb(128 128 128)", "hsl(0 0% 50%)",
         "oklch(0.600 0.000 0.0)"},
        {Rgb(1, 1, 1), "#010101", "rgb(1 1 1)", "hsl(0 0% 0%)", "oklch(0.067 0.000 0.0)"},
        // Hues just below one turn round to 360, printed as 0 (oklch wraps the same way).
        {Rgb(255, 0, 1), "#ff0001", "rgb(255 0 1)", "hsl(0 100% 50%)", "oklch(0.628 0.258 29.2)"},
        {Rgb(255, 0, 2), "#ff0002", "rgb(255 0 2)", "hsl(0 100% 50%)", "oklch(0.628 0.258 29.1)"},
        {Rgb(0xAE, 7, 8), "#ae0708", "rgb(174 7 8)", "hsl(0 92% 35%)", "oklch(0.474 0.191 28.7)"},
        // Alpha is no part of any form.
        {0x00ABCDEFu, "#abcdef", "rgb(171 205 239)", "hsl(210 68% 80%)",
         "oklch(0.835 0.060 248.6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(CssHexText(c.color), c.hex);
        EXPECT_EQ(CssRgbText(c.color), c.rgb);
        EXPECT_EQ(CssHslText(c.color), c.hsl);
        EXPECT_EQ(OklchText(c.color), c.oklch);
    }
}

TEST(CssColor, HslRoundsAsTheEditorShowsIt) {
    // The editor's decimal field and the css-hsl form give the same three numbers.
    for (TAlphaColor c : {Rgb(200, 200, 128), Rgb(1, 2, 3), Rgb(255, 128, 0), Rgb(12, 200, 99)}) {
        float H, S, L;
        ColorToHsl(c, H, S, L);
        const ShownHsl shown = ShowHsl(H, S, L);
        EXPECT_EQ(CssHslText(c), "hsl(" + std::to_string(shown.hue) + ' ' +
                                     std::to_string(shown.saturation) + "% " +
                                     std::to_string(shown.lightness) + "%)");
    }
}

TEST(CssColor, OklchHueStaysBelowAFullTurn) {
    // Hues just under 360 degrees round to 0.0, never to 360.0; every hue shown is 0..359.9.
    for (unsigned r = 0; r < 256; r += 5)
        for (unsigned b = 0; b < 256; b += 5) {
            const ShownOklch shown = ShowOklch(Rgb(r, 0, b));
            ASSERT_GE(shown.hue, 0);
            ASSERT_LT(shown.hue, 3600) << r << ' ' << b;
        }
}

TEST(CssColor, OklchRoundTripsOverTheWholeGrid) {
    // Back from the exact OKLCH, every colour of the grid is itself within one unit per channel.
    int worst = 0;
    TAlphaColor worstColour = 0;
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned g = 0; g < 256; ++g)
            for (unsigned b = 0; b < 256; ++b) {
                const TAlphaColor c = Rgb(r, g, b);
                const TAlphaColor back = OklchToColor(ColorToOklch(c));
                for (int shift : {0, 8, 16}) {
                    const int d = std::abs(int((c >> shift) & 0xFF) - int((back >> shift) & 0xFF));
                    if (d > worst) {
                        worst = d;
                        worstColour = c;
                    }
                }
            }
    EXPECT_LE(worst, 1) << CssHexText(worstColour);
}

TEST(CssColor, OklchShownIsAsNearAsItsRoundingAllows) {
    // The shown numbers lie as far in OKLab as their rounding allows (half a thousandth on L and
    // C, half a tenth of a degree on h at the largest chroma: about 0.00077), however far that
    // moves a channel near 0 in a saturated colour (up to 9 units): truncating instead of
    // rounding would go twice as far. Every third value of each channel, and 255.
    long double worst = 0;
    TAlphaColor worstColour = 0;
    for (unsigned r = 0; r < 256; r += 3)
        for (unsigned g = 0; g < 256; g += 3)
            for (unsigned b = 0; b < 256; b += 3) {
                const TAlphaColor c = Rgb(r, g, b);
                const Oklch exact = ColorToOklch(c);
                const ShownOklch shown = ShowOklch(exact);
                const long double distance = OklabDistance(
                    exact, {shown.lightness / 1000.0L, shown.chroma / 1000.0L, shown.hue / 10.0L});
                if (distance > worst) {
                    worst = distance;
                    worstColour = c;
                }
            }
    EXPECT_LE(worst, 0.00077L) << CssHexText(worstColour) << ' ' << OklchText(worstColour);
}

TEST(CssColor, TheCommandLineFormsFollowTheOptionsOnlyForTheCopyForms) {
    ClipboardOptions options;
    options.rgbHex = {"0x", "", "", false};
    const TAlphaColor c = Rgb(200, 200, 128);
    EXPECT_EQ(PickedText(c, CopyForm::RgbHex, options), "0xC8C880");
    EXPECT_EQ(PickedText(c, CopyForm::Rgb, options), BuildColorText(c, false, true, options));
    EXPECT_EQ(PickedText(c, CopyForm::Hsl, options), BuildColorText(c, false, false, options));
    EXPECT_EQ(PickedText(c, CopyForm::CssHex, options), "#c8c880");
    EXPECT_EQ(PickedText(c, CopyForm::CssRgb, options), "rgb(200 200 128)");
    EXPECT_EQ(PickedText(c, CopyForm::CssHsl, options), "hsl(60 40% 64%)");
    EXPECT_EQ(PickedText(c, CopyForm::Oklch, options), "oklch(0.816 0.093 108.3)");
}
