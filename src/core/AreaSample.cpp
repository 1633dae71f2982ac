/*
 * Averages a small square of screen pixels in linear light and checks the square's odd size.
 * SquareMean gathers the pixels that are both in the grabbed picture and on a monitor;
 * MeanInLinearLight decodes their channels through a table, sums them and encodes the means with
 * ChannelOfLinear. The table is the only lasting state, filled on first use and constant after
 * that.
 */
#include "core/AreaSample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tintaro {

namespace {

// The light of every 8-bit value, made once.
const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            // The curves meet near 0.04045, about 10.3 / 255, so values 0 to 10 take the straight
            // line and 11 upwards the power.
            t[std::size_t(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

bool Holds(const IRect& r, int x, int y) {
    // The right and bottom edges are outside, so side-by-side monitors share no pixel, and a
    // rectangle of zero size holds none.
    return x >= r.x && y >= r.y && x - r.x < r.w && y - r.y < r.h;
}

} // namespace

bool IsSampleSize(long long n) {
    return n >= SmallestSample && n <= LargestSample && n % 2 == 1;
}

int GrownSample(int n) {
    // A size that is not valid restarts at 1: 9 gives 11, 11 stays, 4 gives 1.
    return IsSampleSize(n) && n < LargestSample ? n + 2 : IsSampleSize(n) ? n : SmallestSample;
}

int ShrunkSample(int n) {
    return IsSampleSize(n) && n > SmallestSample ? n - 2 : SmallestSample;
}

std::optional<int> ParseSampleSize(std::string_view text) {
    // Two characters at most keep n below 100, so it cannot overflow; "07" passes as 7.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (!IsSampleSize(n))
        return std::nullopt;
    return n;
}

double LinearOfChannel(std::uint8_t encoded) {
    return LinearTable()[encoded];
}

std::uint8_t ChannelOfLinear(double linear) {
    if (!(linear > 0)) // also a NaN
        return 0;
    if (linear >= 1)
        return 255;
    // A mean of 0.5, from equal black and white, encodes to about 0.7354, which is 187.52 and
    // rounds to 188.
    const double c = linear <= 0.0031308 ? linear * 12.92
                                         : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return std::uint8_t(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

std::optional<TAlphaColor> MeanInLinearLight(std::span<const std::uint32_t> pixels) {
    if (pixels.empty())
        return std::nullopt;
    const auto& table = LinearTable();
    double r = 0, g = 0, b = 0;
    for (std::uint32_t p : pixels) {
        r += table[(p >> 16) & 0xFFu];
        g += table[(p >> 8) & 0xFFu];
        b += table[p & 0xFFu];
    }
    const double n = double(pixels.size());
    return TAlphaColor(0xFF000000u | std::uint32_t(ChannelOfLinear(r / n)) << 16 |
                       std::uint32_t(ChannelOfLinear(g / n)) << 8 | ChannelOfLinear(b / n));
}

std::optional<TAlphaColor> SquareMean(PixelView grabbed, IPoint origin, IPoint centre, int n,
                                      std::span<const IRect> screens) {
    if (!IsSampleSize(n) || !grabbed.pixels)
        return std::nullopt;
    const int half = n / 2;
    std::vector<std::uint32_t> taken;
    taken.reserve(std::size_t(n) * std::size_t(n));
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            // In 64 bits: a centre near the int limits must not wrap into the picture.
            const long long sx = (long long)centre.x + dx, sy = (long long)centre.y + dy;
            const long long gx = sx - origin.x, gy = sy - origin.y;
            if (gx < 0 || gy < 0 || gx >= grabbed.width || gy >= grabbed.height)
                continue;
            // A flag, not a push per monitor, so a pixel on two overlapping monitors is weighed
            // once.
            bool onScreen = false;
            for (const IRect& s : screens)
                onScreen = onScreen || Holds(s, int(sx), int(sy));
            if (onScreen)
                taken.push_back(grabbed.pixels[std::size_t(gy) * std::size_t(grabbed.stride) +
                                               std::size_t(gx)]);
        }
    }
    return MeanInLinearLight(taken);
}

} // namespace tintaro
