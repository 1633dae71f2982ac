#include "core/Contrast.h"

#include <gtest/gtest.h>

using namespace tintaro;

// Published WCAG 2 figures (two decimals) for pairs of colours, and what the bubble's line
// says of them.
TEST(Contrast, PublishedPairs) {
    struct Case {
        TAlphaColor a, b;
        double ratio; // as published, to two decimals
        const char* text;
    } cases[] = {
        {0xFF000000, 0xFFFFFFFF, 21.00, "Contraste 21,0:1 AAA"},
        {0xFFFFFFFF, 0xFFFFFFFF, 1.00, "Contraste 1,0:1"},
        {0xFF777777, 0xFFFFFFFF, 4.48, "Contraste 4,4:1"},    // 4.478: not rounded up to AA
        {0xFF767676, 0xFFFFFFFF, 4.54, "Contraste 4,5:1 AA"}, // the lightest AA grey on white
        {0xFF757575, 0xFFFFFFFF, 4.61, "Contraste 4,6:1 AA"},
        {0xFF595959, 0xFFFFFFFF, 7.00, "Contraste 7,0:1 AAA"}, // 7.005
        {0xFF5A5A5A, 0xFFFFFFFF, 6.90, "Contraste 6,9:1 AA"},
        {0xFF949494, 0xFFFFFFFF, 3.03, "Contraste 3,0:1"},
        {0xFF959595, 0xFFFFFFFF, 3.00, "Contraste 2,9:1"}, // 2.995: not rounded up onto 3
        {0xFF969696, 0xFFFFFFFF, 2.96, "Contraste 2,9:1"},
        {0xFFFF0000, 0xFFFFFFFF, 4.00, "Contraste 4,0:1"}, // 3.998, rounded to the nearest
        {0xFF0000FF, 0xFFFFFFFF, 8.59, "Contraste 8,6:1 AAA"},
        {0xFF008000, 0xFFFFFFFF, 5.14, "Contraste 5,1:1 AA"},
        {0xFFFFFF00, 0xFF000000, 19.56, "Contraste 19,6:1 AAA"},
        {0xFFFF0000, 0xFF000000, 5.25, "Contraste 5,3:1 AA"}, // 5.252
        {0xFF777777, 0xFF000000, 4.69, "Contraste 4,7:1 AA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.a << " on " << c.b);
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
        EXPECT_DOUBLE_EQ(ContrastRatio(c.b, c.a), ContrastRatio(c.a, c.b)) << "either order";
        EXPECT_EQ(ContrastText(ContrastRatio(c.a, c.b)), c.text);
    }
}

TEST(Contrast, RelativeLuminance) {
    struct Case {
        TAlphaColor c;
        double luminance;
    } cases[] = {
        {0xFF000000, 0.0},
        {0xFFFFFFFF, 1.0},
        {0x00FFFFFF, 1.0}, // alpha ignored
        {0xFFFF0000, 0.2126},
        {0xFF00FF00, 0.7152},
        {0xFF0000FF, 0.0722},
        {0xFF0A0A0A, 10 / 255.0 / 12.92},    // below the 0.04045 threshold: linear
        {0xFF0B0B0B, 0.0033465357638991604}, // above it: the 2.4 power
        {0xFF777777, 0.184474994500441},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RelativeLuminance(c.c), c.luminance, 1e-12) << std::hex << c.c;
}

// The level is judged on the exact ratio; the shown tenth is the nearest one, but never
// rounded up onto a threshold that the ratio misses (3, 4.5, 7).
TEST(Contrast, LevelAndShownTenthsAroundTheThresholds) {
    struct Case {
        double ratio;
        ContrastLevel level;
        long long tenths;
    } cases[] = {
        {1.0, ContrastLevel::None, 10},   {4.44, ContrastLevel::None, 44},
        {4.45, ContrastLevel::None, 44},  {4.4999999, ContrastLevel::None, 44},
        {4.5, ContrastLevel::AA, 45},     {4.54, ContrastLevel::AA, 45},
        {4.56, ContrastLevel::AA, 46},    {6.9499, ContrastLevel::AA, 69},
        {6.96, ContrastLevel::AA, 69},    {6.9999999, ContrastLevel::AA, 69},
        {7.0, ContrastLevel::AAA, 70},    {7.04, ContrastLevel::AAA, 70},
        {2.94, ContrastLevel::None, 29},  {2.95, ContrastLevel::None, 29},
        {2.9599, ContrastLevel::None, 29}, {2.9998, ContrastLevel::None, 29},
        {3.0, ContrastLevel::None, 30},   {3.04, ContrastLevel::None, 30},
        {3.998, ContrastLevel::None, 40}, {21.0, ContrastLevel::AAA, 210},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelOf(c.ratio), c.level) << c.ratio;
        EXPECT_EQ(ShownContrastTenths(c.ratio), c.tenths) << c.ratio;
    }
}

// Over every grey on every grey, the text never shows a figure that contradicts its level,
// nor 3,0 for a ratio below 3.
TEST(Contrast, TextAgreesWithItsLevelForEveryGreyPair) {
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            const double ratio =
                ContrastRatio(0xFF000000u | a * 0x010101u, 0xFF000000u | b * 0x010101u);
            const long long tenths = ShownContrastTenths(ratio);
            const ContrastLevel level = LevelOf(ratio);
            ASSERT_EQ(tenths >= 30, ratio >= 3.0) << a << " " << b;
            ASSERT_EQ(tenths >= 45, level != ContrastLevel::None) << a << " " << b;
            ASSERT_EQ(tenths >= 70, level == ContrastLevel::AAA) << a << " " << b;
            ASSERT_LE(std::abs(double(tenths) - ratio * 10), 1.0) << a << " " << b;
        }
}

TEST(Contrast, SlotInfoText) {
    EXPECT_EQ(SlotInfoText(EmptyColor, 0xFFFFFFFF), "Vide");
    EXPECT_EQ(SlotInfoText(0xFF777777, 0xFFFFFFFF),
              "77 77 77\r\n119, 119, 119\r\n0° 0% 47%\r\nContraste 4,4:1");
    EXPECT_EQ(SlotInfoText(0xFFFFFFFF, EmptyColor),
              "FF FF FF\r\n255, 255, 255\r\n0° 0% 100%\r\nContraste 21,0:1 AAA");
}
