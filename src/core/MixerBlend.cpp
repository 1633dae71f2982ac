/*
 * Turns a pointer place into a whole percentage and mixes two colours by it, channel by channel.
 */
#include "core/MixerBlend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tintaro {

long long MixPercent(float x, float width) {
    // Written as a negated test so that a NaN width is caught too.
    if (!(width > 0) || std::isnan(x))
        return 0;
    const long double ratio = 100.0L * static_cast<long double>(x) / width;
    return std::clamp(RoundHalfEven(ratio), 0LL, 100LL);
}

TAlphaColor MixColor(TAlphaColor main, TAlphaColor slot, long long percent) {
    const std::int64_t p = std::clamp(percent, 0LL, 100LL);
    auto mix = [p](std::uint8_t s, std::uint8_t m) {
        // Integer division drops the rest: slot 255 over main 0 at 50 percent is 12750 / 100 =
        // 127.
        return static_cast<std::uint8_t>((std::int64_t{s} * p + std::int64_t{m} * (100 - p)) / 100);
    };
    return ComposeColor(mix(RedOf(slot), RedOf(main)), mix(GreenOf(slot), GreenOf(main)),
                        mix(BlueOf(slot), BlueOf(main)), 255);
}

TAlphaColor BlendAt(TAlphaColor main, TAlphaColor slot, float x, float width) {
    return MixColor(main, slot, MixPercent(x, width));
}

} // namespace tintaro
