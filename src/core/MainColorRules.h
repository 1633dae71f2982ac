#pragma once
// The main colour editor's rules over MainColorState: setting the colour, a slider or a spin
// box moved by the user, switching between RGB and HSL, and what each view shows. Sliders and
// spin boxes are numbered 0..2 as they stand: red or hue, green or saturation, blue or
// lightness.

#include "core/Color.h"
#include "core/TintaroState.h"

#include <array>
#include <string>

namespace tintaro {

// The sliders' steps and highest values: the RGB sliders hold 255 - channel in whole steps;
// the HSL sliders hold hue 0..360 and saturation, lightness 0..100 in half steps.
inline constexpr double RgbSliderStep = 1.0;
inline constexpr double HslSliderStep = 0.5;
inline constexpr std::array<double, 3> HslSliderMax{360, 100, 100};

// v brought onto a slider: the nearest multiple of step (an exact half to the even multiple),
// limited to 0..max. NaN gives 0.
double SnapToSlider(double v, double step, double max);

// The colour becomes Value. With updateTracks in HSL mode, the fractions are worked out from
// it and the sliders move to them, except that a grey (hue 0, saturation at most 0.004) leaves
// a hue slider standing at 0 or 360 where it is, and a black or near-black (lightness at most
// 0.004) leaves the saturation slider where it is. Without updateTracks the sliders and the
// fractions stay.
void ApplyMainColor(MainColorState& s, TAlphaColor Value, bool updateTracks);

// The user moved slider i to position (its own units; brought onto the slider here). Returns
// the colour this makes, to be applied without moving the sliders. RGB mode: the channel
// becomes 255 - position. HSL mode: the slider's component becomes position / 360 or / 100;
// when the spin box's whole number (position rounded half to even) changes, the spin box
// moves the slider to that whole number and the component follows it: from 210, 210.5
// stays 210.5, while 211.5 becomes 212.
TAlphaColor MoveMainSlider(MainColorState& s, int i, double position);

// The user set spin box i to value (limited to 0..its maximum): its slider moves there
// (255 - value in RGB mode). Returns the colour, as MoveMainSlider.
TAlphaColor SetMainSpinBox(MainColorState& s, int i, int value);

// RGB mode becomes HSL mode and back; the colour stays and its views are rebuilt for the new
// mode, the sliders moved to it.
void SwapMainMode(MainColorState& s);

// What every view of the main colour shows.
struct MainColorView {
    std::string hex;               // the hexadecimal field: "33 66 99"
    std::string dec;               // the decimal field: "051, 102, 153" or "030° 100% 050%"
    std::array<double, 3> sliders; // the current mode's three sliders
    std::array<int, 3> spins;      // the spin boxes
    std::array<int, 3> spinMax;    // their maxima: 255 each, or 360, 100, 100
    std::string modeLabel;         // "RGB" or "HSL", over the decimal field
    std::string swapText;          // the swap button: "➜ HSL" or "➜ RGB"
    std::string decFilter;         // the characters the decimal field takes
};
MainColorView ViewMainColor(const MainColorState& s);

} // namespace tintaro
