/*
 * Turns two colours into a contrast ratio, a level and the French text that shows both.
 * SlotInfoText passes ContrastRatio's result to ContrastText, which takes the digits from
 * ShownContrastTenths and the level from LevelOf, both from the same unrounded ratio. Nothing is
 * kept between calls except the table inside Linear.
 */
#include "core/Contrast.h"

#include "core/ColorText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tintaro {

namespace {
// One channel byte on the linear scale, 0..1.
double Linear(std::uint8_t Byte) {
    // Filled on the first call and kept, so std::pow runs per byte value, not per colour.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double c = double(i) / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[Byte];
}
} // namespace

double RelativeLuminance(TAlphaColor C) {
    return 0.2126 * Linear(RedOf(C)) + 0.7152 * Linear(GreenOf(C)) + 0.0722 * Linear(BlueOf(C));
}

double ContrastRatio(TAlphaColor A, TAlphaColor B) {
    const double a = RelativeLuminance(A), b = RelativeLuminance(B);
    // The 0.05 keeps the divisor above zero for black: white against black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

ContrastLevel LevelOf(double Ratio) {
    return Ratio >= 7.0   ? ContrastLevel::AAA
           : Ratio >= 4.5 ? ContrastLevel::AA
                          : ContrastLevel::None;
}

long long ShownContrastTenths(double Ratio) {
    // A ratio can only round up onto a threshold from just below it, so one step back is enough:
    // 2.97 gives 29.7, then 30, then 29.
    const long long nearest = RoundHalfEven((long double)Ratio * 10);
    // 3 is a threshold too: large text and non-text contrast.
    for (const auto& [threshold, tenths] :
         {std::pair{3.0, 30LL}, std::pair{4.5, 45LL}, std::pair{7.0, 70LL}})
        if (Ratio < threshold && nearest == tenths)
            return tenths - 1;
    return nearest;
}

std::string ContrastText(double Ratio) {
    const long long tenths = ShownContrastTenths(Ratio);
    std::string text =
        "Contraste " + std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) + ":1";
    switch (LevelOf(Ratio)) {
    case ContrastLevel::AAA:
        return text + " AAA";
    case ContrastLevel::AA:
        return text + " AA";
    case ContrastLevel::None:
        break;
    }
    return text;
}

std::string SlotInfoText(TAlphaColor Slot, TAlphaColor Main) {
    if (Slot == EmptyColor)
        return ColorInfoText(Slot);
    return ColorInfoText(Slot) + "\r\n" + ContrastText(ContrastRatio(Slot, Main));
}

} // namespace tintaro
