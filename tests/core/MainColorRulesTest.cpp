/*
 * Checks how the main colour, its three sliders, their spin boxes and the hex and decimal texts
 * follow one another in RGB and HSL mode. ApplyMainColor carries a colour into a MainColorState,
 * MoveMainSlider and SetMainSpinBox turn a control's new position into a colour they return, and
 * ViewMainColor computes what is displayed from the state. In HSL mode the state holds each
 * component twice, as a slider position on a 360 or 100 scale and as a float fraction, and the two
 * can differ because sliders stand on half steps.
 */
#include "core/MainColorRules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace tintaro;

namespace {

using Triple = std::array<double, 3>;

// Fills in the colour and the slider positions only. The fractions h, s and l keep their defaults,
// so a test that goes on to move a control sets them itself to agree with the sliders.
MainColorState hslState(TAlphaColor colour, Triple sliders) {
    MainColorState s;
    s.isRGB = false;
    s.color = colour;
    s.hslSliders = sliders;
    return s;
}

} // namespace

TEST(MainColorRules, SettingTheColourMovesTheViewsWithTheGreyAndBlackExceptions) {
    struct Case {
        const char* what;
        bool rgb;
        Triple before; // the HSL sliders before
        TAlphaColor value;
        // An RGB slider runs downwards: it stands at 255 minus its component, so red 0x33 = 51
        // puts it at 204. HSL sliders stand at the value itself, in steps of a half.
        Triple sliders; // the mode's sliders after
        // A spin box shows its HSL slider rounded to a whole number, a half going to the even
        // side: 65.5 gives 66, but 20.5 gives 20.
        std::array<int, 3> spins;
        const char* hex;
        // In HSL mode this text is rounded from the exact fractions, not from the sliders. For
        // 0xFF123456 the saturation is 68/104 = 65.38 percent: the slider snaps to 65.5, the spin
        // box shows 66 and the text says 065%.
        const char* dec;
    } cases[] = {
        {"rgb",
         true,
         {0, 0, 0},
         0xFF336699,
         {204, 153, 102},
         {51, 102, 153},
         "33 66 99",
         "051, 102, 153"},
        {"orange",
         false,
         {0, 0, 0},
         0xFFFF8000,
         {30, 100, 50},
         {30, 100, 50},
         "FF 80 00",
         "030° 100% 050%"},
        // A grey keeps a hue slider standing at an end, not one in between.
        {"grey, hue at 360",
         false,
         {360, 70, 20},
         0xFF808080,
         {360, 0, 50},
         {360, 0, 50},
         "80 80 80",
         "000° 000% 050%"},
        {"grey, hue at 0",
         false,
         {0, 70, 20},
         0xFF808080,
         {0, 0, 50},
         {0, 0, 50},
         "80 80 80",
         "000° 000% 050%"},
        {"grey, hue at 200",
         false,
         {200, 70, 20},
         0xFF808080,
         {0, 0, 50},
         {0, 0, 50},
         "80 80 80",
         "000° 000% 050%"},
        // Black and near-black keep the saturation slider; the hue inside its range goes to 0.
        {"black",
         false,
         {30, 100, 50},
         0xFF000000,
         {0, 100, 0},
         {0, 100, 0},
         "00 00 00",
         "000° 000% 000%"},
        {"near-black",
         false,
         {30, 40, 50},
         0xFF010000,
         {0, 40, 0},
         {0, 40, 0},
         "01 00 00",
         "000° 100% 000%"},
        // 210.2 degrees: the slider snaps to its half step, the text rounds the fraction.
        {"hue 210.2",
         false,
         {0, 0, 0},
         0xFF123456,
         {210, 65.5, 20.5},
         {210, 66, 20},
         "12 34 56",
         "210° 065% 020%"},
        // Saturation 1/3: 33.33 snaps to 33.5, whose spin box shows 34 (half to even).
        {"half-step spin",
         false,
         {0, 0, 0},
         0xFF55AA55,
         {120, 33.5, 50},
         {120, 34, 50},
         "55 AA 55",
         "120° 033% 050%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting colour occurs in no row, so a call that failed to store the new value would
        // show in the comparison of s.color.
        MainColorState s = hslState(0xFF0A0B0C, c.before);
        s.isRGB = c.rgb;
        ApplyMainColor(s, c.value, true);
        EXPECT_EQ(s.color, c.value);
        const MainColorView v = ViewMainColor(s);
        EXPECT_EQ(v.sliders, c.sliders);
        EXPECT_EQ(v.spins, c.spins);
        EXPECT_EQ(v.hex, c.hex);
        EXPECT_EQ(v.dec, c.dec);
    }
}

// With false as its last argument ApplyMainColor stores the colour but moves neither the HSL
// sliders nor their fractions. The hex text follows the second colour, while the sliders and the
// decimal text still describe the orange of the first call.
TEST(MainColorRules, WithoutItsSlidersTheColourLeavesTheHslViewAlone) {
    MainColorState s = hslState(0xFF000000, {0, 0, 0});
    ApplyMainColor(s, 0xFFFF8000, true);
    ApplyMainColor(s, 0xFF112233, false);
    const MainColorView v = ViewMainColor(s);
    EXPECT_EQ(s.color, 0xFF112233u);
    EXPECT_EQ(v.hex, "11 22 33");
    EXPECT_EQ(v.sliders, (Triple{30, 100, 50}));
    EXPECT_EQ(v.dec, "030° 100% 050%"); // from the sliders' fractions, not the colour
}

TEST(MainColorRules, SlidersMakeTheColour) {
    struct Case {
        const char* what;
        bool rgb;
        TAlphaColor colour;
        Triple before;
        // 0, 1 and 2 stand for red, green and blue in RGB mode and for hue, saturation and
        // lightness in HSL mode.
        int slider;
        double moveTo;
        double standsAt;  // where the moved slider ends
        Triple fractions; // HSL mode: the component values on the sliders' scales
        TAlphaColor want; // RGB mode
    } cases[] = {
        {"red to the top", true, 0xFF336699, {}, 0, 0, 0, {}, 0xFFFF6699},
        {"red to the bottom", true, 0xFF336699, {}, 0, 255, 255, {}, 0xFF006699},
        {"green", true, 0xFF006699, {}, 1, 200, 200, {}, 0xFF003799},
        {"blue, between steps", true, 0xFF000000, {}, 2, 100.4, 100, {}, 0xFF00009B},
        // The spin box's whole number stays 210: the slider keeps its half degree.
        {"210.5", false, 0, {210, 50, 40}, 0, 210.5, 210.5, {210.5, 50, 40}, 0},
        {"209.5", false, 0, {210, 50, 40}, 0, 209.5, 209.5, {209.5, 50, 40}, 0},
        // 211.5 shows 212 (half to even), which moves the slider onto it.
        {"211.5", false, 0, {210, 50, 40}, 0, 211.5, 212, {212, 50, 40}, 0},
        {"from 210.5 to 211", false, 0, {210.5, 50, 40}, 0, 211, 211, {211, 50, 40}, 0},
        // A jump snaps to the half step, then to the spin box's new whole number.
        {"saturation 12.3", false, 0, {210, 50, 40}, 1, 12.3, 12, {210, 12, 40}, 0},
        {"lightness 60.5 from 62", false, 0, {210, 50, 62}, 2, 60.5, 60, {210, 50, 60}, 0},
        {"beyond the end", false, 0, {210, 50, 40}, 0, 500, 360, {360, 50, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainColorState s = hslState(c.colour, c.before);
        s.isRGB = c.rgb;
        if (!c.rgb) {
            // The division runs in long double and is rounded to float once. The expected
            // fractions below are built by the same expression because they are compared for exact
            // equality, where a differently rounded last bit would fail.
            s.h = float(c.before[0] / 360.0L);
            s.s = float(c.before[1] / 100.0L);
            s.l = float(c.before[2] / 100.0L);
        }
        const TAlphaColor made = MoveMainSlider(s, c.slider, c.moveTo);
        // An RGB row is judged by its colour: a slider moved to 200 makes the component 255 - 200
        // = 55, which is 0x37.
        if (c.rgb) {
            EXPECT_EQ(made, c.want);
            continue;
        }
        EXPECT_EQ(s.hslSliders[std::size_t(c.slider)], c.standsAt);
        const float h = float(c.fractions[0] / 360.0L), sat = float(c.fractions[1] / 100.0L),
                    l = float(c.fractions[2] / 100.0L);
        EXPECT_EQ(s.h, h);
        EXPECT_EQ(s.s, sat);
        EXPECT_EQ(s.l, l);
        EXPECT_EQ(made, HslToColor(h, sat, l));
    }
}

TEST(MainColorRules, SpinBoxesMoveTheirSliders) {
    MainColorState rgb;
    rgb.color = 0xFF646464;
    EXPECT_EQ(SetMainSpinBox(rgb, 0, 101), 0xFF656464u);
    // Red is back at 0x64 although the call before returned 0x65: the new colour is only returned,
    // and the state's own colour stays as it was.
    EXPECT_EQ(SetMainSpinBox(rgb, 2, 300), 0xFF6464FFu); // limited to 255

    MainColorState hsl = hslState(0, {210.5, 50, 40});
    hsl.s = 0.5f;
    hsl.l = 0.4f;
    // The new hue joins the saturation and lightness fractions already in the state, which is why
    // only those two are set beforehand.
    EXPECT_EQ(SetMainSpinBox(hsl, 0, 212), HslToColor(HueFraction(212), 0.5f, 0.4f));
    EXPECT_EQ(hsl.hslSliders[0], 212);
    SetMainSpinBox(hsl, 1, 101); // limited to 100
    EXPECT_EQ(hsl.hslSliders[1], 100);
    EXPECT_EQ(hsl.s, 1.0f);
}

TEST(MainColorRules, SwitchingModesKeepsTheColourAndRebuildsTheViews) {
    MainColorState s;
    ApplyMainColor(s, 0xFFC8D2DC, true);
    ASSERT_EQ(ViewMainColor(s).spins, (std::array<int, 3>{200, 210, 220}));
    SwapMainMode(s);
    MainColorView v = ViewMainColor(s);
    EXPECT_FALSE(s.isRGB);
    EXPECT_EQ(s.color, 0xFFC8D2DCu);
    EXPECT_EQ(v.spinMax, (std::array<int, 3>{360, 100, 100}));
    // 200, 210, 220 has hue 210, saturation 20/90 = 22.2 percent and lightness 420/510 = 82.35
    // percent, which snap to 22 and 82.5.
    EXPECT_EQ(v.sliders, (Triple{210, 22, 82.5}));
    EXPECT_EQ(v.modeLabel, "HSL");
    EXPECT_EQ(v.swapText, "➜ RGB");
    EXPECT_EQ(v.decFilter, "0123456789 ,°%");
    SwapMainMode(s);
    v = ViewMainColor(s);
    // The colour survives the round trip because switching modes leaves it alone instead of
    // rebuilding it from the snapped sliders.
    EXPECT_EQ(s.color, 0xFFC8D2DCu);
    EXPECT_EQ(v.sliders, (Triple{55, 45, 35}));
    EXPECT_EQ(v.spins, (std::array<int, 3>{200, 210, 220}));
    EXPECT_EQ(v.spinMax, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(v.dec, "200, 210, 220");
    EXPECT_EQ(v.modeLabel, "RGB");
    EXPECT_EQ(v.swapText, "➜ HSL");
    EXPECT_EQ(v.decFilter, "0123456789 ,");
}
