#include "core/CssColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tintaro {

namespace {

using Ext = long double;
using Vec = Ext[3];
using Mat = Ext[3][3];

// sRGB's linear light to XYZ (D65), and back: the exact fractions of CSS Color 4.
constexpr Mat LinearToXyz = {{506752.0L / 1228815, 87881.0L / 245763, 12673.0L / 70218},
                             {87098.0L / 409605, 175762.0L / 245763, 12673.0L / 175545},
                             {7918.0L / 409605, 87881.0L / 737289, 1001167.0L / 1053270}};
constexpr Mat XyzToLinear = {{12831.0L / 3959, -329.0L / 214, -1974.0L / 3959},
                             {-851781.0L / 878810, 1648619.0L / 878810, 36519.0L / 878810},
                             {705.0L / 12673, -2585.0L / 12673, 705.0L / 667}};
// XYZ (D65) to the cone responses, the cube roots of those to OKLab, and their inverses.
constexpr Mat XyzToLms = {{0.8190224379967030L, 0.3619062600528904L, -0.1288737815209879L},
                          {0.0329836539323885L, 0.9292868615863434L, 0.0361446663506424L},
                          {0.0481771893596242L, 0.2642395317527308L, 0.6335478284694309L}};
constexpr Mat LmsToOklab = {{0.2104542683093140L, 0.7936177747023054L, -0.0040720430116193L},
                            {1.9779985324311684L, -2.4285922420485799L, 0.4505937096174110L},
                            {0.0259040424655478L, 0.7827717124575296L, -0.8086757549230774L}};
constexpr Mat OklabToLms = {{1.0L, 0.3963377773761749L, 0.2158037573099136L},
                            {1.0L, -0.1055613458156586L, -0.0638541728258133L},
                            {1.0L, -0.0894841775298119L, -1.2914855480194092L}};
constexpr Mat LmsToXyz = {{1.2268798758459243L, -0.5578149944602171L, 0.2813910456659647L},
                          {-0.0405757452148008L, 1.1122868032803170L, -0.0717110580655164L},
                          {-0.0763729366746601L, -0.4214933324022432L, 1.5869240198367816L}};

constexpr Ext Pi = 3.141592653589793238462643383279502884L;

void Apply(const Mat& M, const Vec& In, Vec& Out) {
    for (int row = 0; row < 3; ++row)
        Out[row] = M[row][0] * In[0] + M[row][1] * In[1] + M[row][2] * In[2];
}

// An sRGB value 0..1 to linear light 0..1.
Ext Linearise(Ext v) {
    return v <= 0.04045L ? v / 12.92L : std::pow((v + 0.055L) / 1.055L, 2.4L);
}

// Each byte's linear light, and the linear light halfway between each byte and the next.
struct LinearTable {
    Ext level[256];
    Ext between[255];
    LinearTable() {
        for (int i = 0; i < 256; ++i)
            level[i] = Linearise(Ext(i) / 255);
        for (int i = 0; i < 255; ++i)
            between[i] = Linearise((Ext(i) + 0.5L) / 255);
    }
};
const LinearTable& Table() {
    static const LinearTable table;
    return table;
}

// One sRGB byte to linear light 0..1.
Ext ToLinear(std::uint8_t Byte) {
    return Table().level[Byte];
}

// Linear light to the nearest sRGB byte (nearest on the sRGB scale), limited to 0..255.
std::uint8_t FromLinear(Ext Linear) {
    const Ext* between = Table().between;
    return std::uint8_t(std::upper_bound(between, between + 255, Linear) - between);
}

// A number of thousandths or tenths as a decimal text: Fixed(816, 3) is "0.816".
std::string Fixed(long long Scaled, int Decimals) {
    long long unit = 1;
    for (int i = 0; i < Decimals; ++i)
        unit *= 10;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld.%0*lld", Scaled < 0 ? "-" : "",
                  std::llabs(Scaled) / unit, Decimals, std::llabs(Scaled) % unit);
    return text;
}

} // namespace

std::string CssHexText(TAlphaColor Color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(RedOf(Color)),
                  unsigned(GreenOf(Color)), unsigned(BlueOf(Color)));
    return text;
}

std::string CssRgbText(TAlphaColor Color) {
    return "rgb(" + std::to_string(RedOf(Color)) + ' ' + std::to_string(GreenOf(Color)) + ' ' +
           std::to_string(BlueOf(Color)) + ')';
}

std::string CssHslText(TAlphaColor Color) {
    float H, S, L;
    ColorToHsl(Color, H, S, L);
    const ShownHsl shown = ShowHsl(H, S, L);
    // A hue just below one turn rounds to 360, which CSS reads as 0: print it as 0.
    return "hsl(" + std::to_string(shown.hue % 360) + ' ' + std::to_string(shown.saturation) + "% " +
           std::to_string(shown.lightness) + "%)";
}

Oklch ColorToOklch(TAlphaColor Color) {
    const Vec linear = {ToLinear(RedOf(Color)), ToLinear(GreenOf(Color)), ToLinear(BlueOf(Color))};
    Vec xyz, lms, lab;
    Apply(LinearToXyz, linear, xyz);
    Apply(XyzToLms, xyz, lms);
    for (Ext& v : lms)
        v = std::cbrt(v);
    Apply(LmsToOklab, lms, lab);
    if (RedOf(Color) == GreenOf(Color) && GreenOf(Color) == BlueOf(Color))
        return {lab[0], 0, 0};
    Ext hue = std::atan2(lab[2], lab[1]) * 180 / Pi;
    if (hue < 0)
        hue += 360;
    return {lab[0], std::hypot(lab[1], lab[2]), hue};
}

long double OklabDistance(const Oklch& A, const Oklch& B) {
    const Ext dL = A.L - B.L;
    // |a1 b1 - a2 b2|^2 from the polar forms (law of cosines).
    const Ext ab = A.C * A.C + B.C * B.C - 2 * A.C * B.C * std::cos((A.h - B.h) * Pi / 180);
    return std::sqrt(dL * dL + std::max<Ext>(ab, 0));
}

TAlphaColor OklchToColor(const Oklch& Value) {
    const Ext radians = Value.h * Pi / 180;
    const Vec lab = {Value.L, Value.C * std::cos(radians), Value.C * std::sin(radians)};
    Vec lms, xyz, linear;
    Apply(OklabToLms, lab, lms);
    for (Ext& v : lms)
        v = v * v * v;
    Apply(LmsToXyz, lms, xyz);
    Apply(XyzToLinear, xyz, linear);
    return ComposeColor(FromLinear(linear[0]), FromLinear(linear[1]), FromLinear(linear[2]), 255);
}

ShownOklch ShowOklch(TAlphaColor Color) {
    return ShowOklch(ColorToOklch(Color));
}

ShownOklch ShowOklch(const Oklch& v) {
    ShownOklch shown{RoundHalfEven(v.L * 1000), RoundHalfEven(v.C * 1000), RoundHalfEven(v.h * 10)};
    if (shown.hue >= 3600) // 359.96 degrees and up show as 0.0
        shown.hue -= 3600;
    if (shown.chroma == 0)
        shown.hue = 0;
    return shown;
}

std::string OklchText(TAlphaColor Color) {
    const ShownOklch shown = ShowOklch(Color);
    return "oklch(" + Fixed(shown.lightness, 3) + ' ' + Fixed(shown.chroma, 3) + ' ' +
           Fixed(shown.hue, 1) + ')';
}

} // namespace tintaro
