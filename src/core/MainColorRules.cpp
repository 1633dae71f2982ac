/*
 * Keeps a packed colour, its HSL fractions and the HSL slider places in step. ApplyMainColor goes
 * from colour to fractions and sliders; MoveMainSlider goes from one slider back to a colour, and
 * SetMainSpinBox is turned into such a move. Both movers return the colour without storing it in
 * s.color, so the caller must hand it to ApplyMainColor. In RGB mode s.color alone counts, and the
 * HSL fields stay as they were.
 */
#include "core/MainColorRules.h"

#include "core/ColorText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tintaro {

namespace {
using Ext = long double;

constexpr std::array<TAlphaColor, 3> ChannelShift{16, 8, 0};
constexpr std::array<Ext, 3> HslScale{360, 100, 100};

int clampIndex(int i) {
    return std::clamp(i, 0, 2);
}

int byteOf(TAlphaColor c, int i) {
    return int((c >> ChannelShift[std::size_t(i)]) & 0xFF);
}

// The whole number a spin box shows for an HSL slider's place.
int spinOf(double slider, int i) {
    return int(
        std::clamp<long long>(RoundHalfEven(slider), 0, (long long)HslSliderMax[std::size_t(i)]));
}

float& component(MainColorState& s, int i) {
    return i == 0 ? s.h : i == 1 ? s.s : s.l;
}
} // namespace

double SnapToSlider(double v, double step, double max) {
    // Counts whole steps, then scales back: with step 0.5, 0.75 is 1.5 steps, rounds to 2 and
    // gives 1.0.
    const long long n = RoundHalfEven(static_cast<Ext>(v) / step);
    return std::clamp(static_cast<double>(n) * step, 0.0, max);
}

void ApplyMainColor(MainColorState& s, TAlphaColor Value, bool updateTracks) {
    s.color = Value;
    // RGB sliders are worked out from s.color when viewed, so none are stored here.
    if (s.isRGB || !updateTracks)
        return;
    ColorToHsl(Value, s.h, s.s, s.l);
    auto& sliders = s.hslSliders;
    const Ext hue = sliders[0];
    // Hue 0 and 360 are the same red; without this test a grey would throw a slider from 360 to 0.
    if (s.s > 0.004L || (s.h > 0 && s.h < 1) || (hue > 0 && hue < 360))
        sliders[0] = SnapToSlider(double(Ext(s.h) * 360), HslSliderStep, HslSliderMax[0]);
    if (s.l > 0.004L)
        sliders[1] = SnapToSlider(double(Ext(s.s) * 100), HslSliderStep, HslSliderMax[1]);
    sliders[2] = SnapToSlider(double(Ext(s.l) * 100), HslSliderStep, HslSliderMax[2]);
}

TAlphaColor MoveMainSlider(MainColorState& s, int i, double position) {
    i = clampIndex(i);
    if (s.isRGB) {
        const double p = SnapToSlider(position, RgbSliderStep, 255);
        // Sliders run backwards: position 204 gives channel 51.
        const TAlphaColor v = std::uint8_t(255 - RoundHalfEven(p));
        const TAlphaColor shift = ChannelShift[std::size_t(i)];
        return (s.color & ~(TAlphaColor(0xFF) << shift)) | (v << shift);
    }
    const std::size_t k = std::size_t(i);
    // Must be read before the slider's place is overwritten below.
    const int shownBefore = spinOf(s.hslSliders[k], i);
    double p = SnapToSlider(position, HslSliderStep, HslSliderMax[k]);
    // The spin box follows the slider; a new whole number there moves the slider onto it.
    const int shown = spinOf(p, i);
    // The result depends on the starting place: 50.5 shows as 50, so it stays when coming from 50
    // but becomes 50 when coming from 51.
    if (shown != shownBefore)
        p = shown;
    s.hslSliders[k] = p;
    component(s, i) = float(Ext(p) / HslScale[k]);
    return HslToColor(s.h, s.s, s.l);
}

TAlphaColor SetMainSpinBox(MainColorState& s, int i, int value) {
    i = clampIndex(i);
    if (s.isRGB)
        return MoveMainSlider(s, i, 255 - std::clamp(value, 0, 255));
    return MoveMainSlider(s, i, std::clamp(value, 0, int(HslSliderMax[std::size_t(i)])));
}

void SwapMainMode(MainColorState& s) {
    s.isRGB = !s.isRGB;
    // The mode must be flipped first, since ApplyMainColor rebuilds the fractions and sliders only
    // in HSL mode.
    ApplyMainColor(s, s.color, true);
}

MainColorView ViewMainColor(const MainColorState& s) {
    MainColorView v;
    v.hex = HexText(s.color);
    v.decFilter = "0123456789 ,";
    if (s.isRGB) {
        for (int i = 0; i < 3; ++i) {
            const std::size_t k = std::size_t(i);
            v.spins[k] = byteOf(s.color, i);
            v.sliders[k] = 255 - v.spins[k];
            v.spinMax[k] = 255;
        }
        v.dec = DecimalRgbText(s.color);
        v.modeLabel = "RGB";
        v.swapText = "➜ HSL";
    } else {
        for (int i = 0; i < 3; ++i) {
            const std::size_t k = std::size_t(i);
            v.sliders[k] = s.hslSliders[k];
            v.spins[k] = spinOf(s.hslSliders[k], i);
            v.spinMax[k] = int(HslSliderMax[k]);
        }
        v.dec = DecimalHslText(s.h, s.s, s.l);
        v.modeLabel = "HSL";
        v.swapText = "➜ RGB";
        v.decFilter += "°%";
    }
    return v;
}

} // namespace tintaro
