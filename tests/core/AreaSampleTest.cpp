#include "core/AreaSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tintaro;

namespace {

// The test's own reference: the sRGB formulas in long double, no table, the mean of each
// channel's light encoded back and rounded half up.
long double Light(unsigned v) {
    const long double c = v / 255.0L;
    return c <= 0.04045L ? c / 12.92L : std::pow((c + 0.055L) / 1.055L, 2.4L);
}
unsigned Encoded(long double light) {
    const long double c =
        light <= 0.0031308L ? light * 12.92L : 1.055L * std::pow(light, 1 / 2.4L) - 0.055L;
    return unsigned(std::floor(c * 255 + 0.5L));
}
TAlphaColor Reference(const std::vector<std::uint32_t>& pixels) {
    TAlphaColor out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        long double sum = 0;
        for (std::uint32_t p : pixels)
            sum += Light((p >> shift) & 0xFFu);
        out |= Encoded(sum / pixels.size()) << shift;
    }
    return out;
}

// A screen picture of w x h pixels drawn by a function of the position.
struct Picture {
    int w, h;
    std::vector<std::uint32_t> pixels;
    template <class F>
    Picture(int width, int height, F colour) : w(width), h(height) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(colour(x, y));
    }
    PixelView view() const { return {pixels.data(), w, h, w}; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * w + x)]; }
};

constexpr std::uint32_t Black = 0xFF000000u, White = 0xFFFFFFFFu;

} // namespace

TEST(AreaSample, Sizes) {
    for (long long n : {1LL, 3LL, 5LL, 7LL, 9LL, 11LL})
        EXPECT_TRUE(IsSampleSize(n)) << n;
    for (long long n : {-1LL, 0LL, 2LL, 4LL, 10LL, 12LL, 13LL, 1LL << 40})
        EXPECT_FALSE(IsSampleSize(n)) << n;
    EXPECT_EQ(GrownSample(1), 3);
    EXPECT_EQ(GrownSample(9), 11);
    EXPECT_EQ(GrownSample(11), 11);
    EXPECT_EQ(ShrunkSample(3), 1);
    EXPECT_EQ(ShrunkSample(1), 1);
    EXPECT_EQ(ShrunkSample(11), 9);
    EXPECT_EQ(GrownSample(4), 1); // an ill-formed size starts again from the pixel
    struct {
        const char* text;
        std::optional<int> want;
    } texts[] = {{"1", 1}, {"5", 5},         {"11", 11},        {"0", {}}, {"4", {}},
                 {"13", {}}, {"-3", {}},     {"+5", {}},        {" 5", {}}, {"5 ", {}},
                 {"", {}},  {"05", 5},       {"005", {}},       {"abc", {}}, {"9x", {}}};
    for (const auto& t : texts)
        EXPECT_EQ(ParseSampleSize(t.text), t.want) << '"' << t.text << '"';
}

// Every 8-bit value decodes and encodes back to itself, so a uniform area keeps its colour.
TEST(AreaSample, UniformAreasKeepTheirColour) {
    const IRect screen{0, 0, 11, 11};
    for (unsigned v = 0; v < 256; ++v) {
        EXPECT_EQ(ChannelOfLinear(LinearOfChannel(std::uint8_t(v))), v);
        const std::uint32_t colour = 0xFF000000u | v << 16 | (255 - v) << 8 | (v * 7 % 256);
        const Picture flat(11, 11, [&](int, int) { return colour; });
        for (int n : {1, 3, 11})
            EXPECT_EQ(SquareMean(flat.view(), {0, 0}, {5, 5}, n, {&screen, 1}), colour)
                << std::hex << colour << " n " << n;
    }
}

TEST(AreaSample, MeansAgainstTheReference) {
    // A one-pixel checkerboard: half the pixels white, half black, in light 0.5: #BCBCBC,
    // where the encoded values' mean would be #808080.
    const std::uint32_t halves[] = {Black, White, White, Black};
    EXPECT_EQ(MeanInLinearLight(halves), 0xFFBCBCBCu);
    EXPECT_EQ(Reference({halves, halves + 4}), 0xFFBCBCBCu);

    const Picture checker(15, 13, [](int x, int y) { return (x + y) % 2 ? White : Black; });
    const Picture gradient(15, 13, [](int x, int y) {
        return 0xFF000000u | std::uint32_t(x * 17) << 16 | std::uint32_t(y * 19) << 8 | 0x40u;
    });
    // The left half (and the middle column) black, the rest a red.
    const Picture halfBlack(15, 13, [](int x, int) { return x <= 7 ? Black : 0xFFE03010u; });
    const IRect whole{0, 0, 15, 13};
    for (const Picture* p : {&checker, &gradient, &halfBlack})
        for (int n : {1, 3, 5, 7, 9, 11})
            for (IPoint c : {IPoint{7, 6}, IPoint{6, 6}, IPoint{5, 5}}) {
                std::vector<std::uint32_t> square;
                for (int y = c.y - n / 2; y <= c.y + n / 2; ++y)
                    for (int x = c.x - n / 2; x <= c.x + n / 2; ++x)
                        square.push_back(p->at(x, y));
                EXPECT_EQ(SquareMean(p->view(), {0, 0}, c, n, {&whole, 1}), Reference(square))
                    << "n " << n << " at " << c.x << ',' << c.y;
            }
}

// Only the square's pixels on a screen count: none beyond the desktop's edge, none in the gap
// that two monitors of different scales leave beside each other, each pixel once.
TEST(AreaSample, SquaresCutByScreens) {
    // The grabbed part starts at screen pixel (100, 40); a 40 x 30 monitor at (100, 40) and a
    // smaller one (a lower scale) at its right, 20 x 10, top-aligned; below it, nothing.
    const Picture grabbed(60, 30, [](int x, int y) {
        return x < 40 ? 0xFF204060u | std::uint32_t(y) : 0xFFF0F0F0u - std::uint32_t(x);
    });
    const IPoint origin{100, 40};
    const std::vector<IRect> screens = {{100, 40, 40, 30}, {140, 40, 20, 10}};
    const auto expect = [&](IPoint centre, int n, std::vector<IPoint> counted) {
        std::vector<std::uint32_t> pixels;
        for (IPoint p : counted)
            pixels.push_back(grabbed.at(p.x - origin.x, p.y - origin.y));
        EXPECT_EQ(SquareMean(grabbed.view(), origin, centre, n, screens), Reference(pixels))
            << "n " << n << " at " << centre.x << ',' << centre.y;
    };
    // At the first monitor's corner: the 5 x 5 square keeps its 3 x 3 on the screen.
    std::vector<IPoint> corner;
    for (int y = 40; y <= 42; ++y)
        for (int x = 100; x <= 102; ++x)
            corner.push_back({x, y});
    expect({100, 40}, 5, corner);
    // Across the two monitors, by the gap under the smaller one: a 3 x 3 square at (140, 49)
    // counts the smaller monitor's column only in its last row, and the larger's column 139.
    expect({140, 50}, 3,
           {{139, 49}, {140, 49}, {141, 49}, {139, 50}, {139, 51}});
    // Wholly in the gap: nothing to sample.
    EXPECT_EQ(SquareMean(grabbed.view(), origin, {150, 60}, 3, screens), std::nullopt);
    // At the corner again, 3 x 3: the 2 x 2 on the screen. Beyond the grabbed part, even on a
    // screen, nothing is read.
    expect({100, 40}, 3, {{100, 40}, {101, 40}, {100, 41}, {101, 41}});
    const IRect far{0, 0, 1000, 1000};
    EXPECT_EQ(SquareMean(grabbed.view(), origin, {10, 10}, 3, {&far, 1}), std::nullopt);
    // A size outside 1 .. 11 odd, or no picture.
    EXPECT_EQ(SquareMean(grabbed.view(), origin, {110, 50}, 4, screens), std::nullopt);
    EXPECT_EQ(SquareMean(grabbed.view(), origin, {110, 50}, 13, screens), std::nullopt);
    EXPECT_EQ(SquareMean({}, origin, {110, 50}, 3, screens), std::nullopt);
    // A centre at the limits of int does not wrap into the picture.
    EXPECT_EQ(SquareMean(grabbed.view(), {0, 0}, {2147483647, 2147483647}, 11, {&far, 1}),
              std::nullopt);
}
