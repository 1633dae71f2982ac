/*
 * Checks how a pointer position over a strip of a given width becomes a whole percentage, and how
 * that percentage blends the main colour with a slot's colour. BlendAt joins the two steps that
 * MixPercent and MixColor are tested for singly. They round differently: the percentage goes to
 * the nearest whole number with halves to even, while each channel of the blend is cut down.
 */
#include "core/MixerBlend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tintaro;

// A width that is zero, negative or not a number gives 0, as does an x that is not a number. An
// infinite x ends at 0 or 100 like one dragged far outside.
TEST(MixerBlend, PercentFromPointer) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, width;
        long long want;
    } cases[] =
        {
            {0, 457, 0},         {457, 457, 100},  {228.5f, 457, 50},
            {57.125f, 457, 12},                  // 12.5: the half goes to the even 12
            {171.375f, 457, 38},                 // 37.5 -> 38
            {59.41f, 457, 13},                   // 12.9999...: rounded, not truncated
            {-0.1f, 457, 0},     {-300, 457, 0}, // dragged past the left edge
            {457.5f, 457, 100},  {5000, 457, 100}, {inf, 457, 100},
            {-inf, 457, 0},      {10, 0, 0},       {10, -457, 0},
            {nan, 457, 0},       {10, nan, 0},     {0.5f, 1, 50},
            {1, 3, 33},          {2, 3, 67},
        };
    for (const auto& c : cases)
        EXPECT_EQ(MixPercent(c.x, c.width), c.want) << c.x << " over " << c.width;
}

TEST(MixerBlend, ChannelMix) {
    struct Case {
        // Worked for red in the 33 percent row: (0x10 * 67 + 0x40 * 33) / 100 = 3184 / 100 =
        // 31.84, cut to 31 = 0x1F.
        TAlphaColor main, slot;
        long long percent;
        TAlphaColor want;
    } cases[] = {
        {0xFFFF0000, 0xFF0000FF, 50, 0xFF7F007F}, // 127.5 truncated, not rounded to 128
        {0xFFFF0000, 0xFF0000FF, 0, 0xFFFF0000},
        {0xFFFF0000, 0xFF0000FF, 100, 0xFF0000FF},
        {0xFF000000, 0xFFFFFFFF, 12, 0xFF1E1E1E},  // 30.6 -> 30: slot weighs P, main 100 - P
        {0xFFFFFFFF, 0xFF000000, 12, 0xFFE0E0E0},  // 224.4 -> 224
        {0xFF102030, 0xFF405060, 33, 0xFF1F2F3F},  // per channel 31.84, 47.84, 63.84
        {0x00FF0000, 0x120000FF, 50, 0xFF7F007F},  // alpha of the inputs ignored, result opaque
        {0xFFFF0000, 0xFF0000FF, -20, 0xFFFF0000}, // limited to the ends
        {0xFFFF0000, 0xFF0000FF, 250, 0xFF0000FF},
        {0xFF123456, 0xFF000000, 100, EmptyColor}, // a blend can be black (an empty slot)
    };
    for (const auto& c : cases)
        EXPECT_EQ(MixColor(c.main, c.slot, c.percent), c.want)
            << std::hex << c.main << " " << c.slot << " " << std::dec << c.percent;
}

TEST(MixerBlend, EndsExactAndChannelsBetweenThem) {
    const TAlphaColor colours[] = {0xFF000000, 0xFFFFFFFF, 0xFF7F3A01, 0xFF01FE80, 0xFFC0FFEE};
    for (TAlphaColor m : colours)
        for (TAlphaColor s : colours) {
            // The ends must return the inputs bit for bit. A channel that came out a hair under
            // its whole number would be cut to one less and fail here.
            EXPECT_EQ(BlendAt(m, s, 0, 457), m);
            EXPECT_EQ(BlendAt(m, s, 457, 457), s);
            for (long long p = 0; p <= 100; ++p) {
                const TAlphaColor got = MixColor(m, s, p);
                for (int shift : {0, 8, 16}) {
                    const int c = (got >> shift) & 0xFF;
                    const int a = (m >> shift) & 0xFF, b = (s >> shift) & 0xFF;
                    // The slot's channel may be the smaller or the larger one, so the bounds are
                    // sorted first.
                    EXPECT_GE(c, std::min(a, b)) << p;
                    EXPECT_LE(c, std::max(a, b)) << p;
                }
            }
        }
}

TEST(MixerBlend, BlendUnderPointer) {
    // x = 57.125 over 457 is 12.5 percent, which becomes 12
    EXPECT_EQ(BlendAt(0xFF000000, 0xFFFFFFFF, 57.125f, 457), 0xFF1E1E1E);
    EXPECT_EQ(BlendAt(0xFFFF0000, 0xFF0000FF, 228.5f, 457), 0xFF7F007F);
    EXPECT_EQ(BlendAt(0xFFFF0000, 0xFF0000FF, -12, 457), 0xFFFF0000);
    EXPECT_EQ(BlendAt(0xFFFF0000, 0xFF0000FF, 470, 457), 0xFF0000FF);
    // A width of zero counts as 0 percent, which leaves the main colour.
    EXPECT_EQ(BlendAt(0xFFFF0000, 0xFF0000FF, 100, 0), 0xFFFF0000);
}
