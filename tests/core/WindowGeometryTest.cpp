#include "core/WindowGeometry.h"

#include <gtest/gtest.h>

using namespace tintaro;

TEST(WindowGeometry, AdjustSizeKeepsRatioAndMinimum) {
    struct Case {
        SizeF in, want;
    } cases[] = {
        {{1000, 200}, {320, 256}}, // both replaced, not just the height
        {{319, 300}, {320, 256}},  {{320, 256}, {320, 256}}, {{480, 384}, {480, 384}},
        {{400, 322}, {400, 322}}, // |102400 - 103040| = 640: within the tolerance
        {{400, 323}, {402, 322}}, // 960 > 640: area kept, ratio restored
        {{1000, 400}, {707, 566}}, {{-5, 1e9}, {320, 256}},
    };
    for (const auto& c : cases) {
        const SizeF got = AdjustSize(c.in);
        EXPECT_EQ(got.w, c.want.w) << c.in.w << "x" << c.in.h;
        EXPECT_EQ(got.h, c.want.h) << c.in.w << "x" << c.in.h;
    }
}

TEST(WindowGeometry, AdjustedSizesAreStable) {
    for (int w = 300; w < 2000; w += 7)
        for (int h = 200; h < 1600; h += 11) {
            const SizeF once = AdjustSize({double(w), double(h)});
            EXPECT_EQ(AdjustSize(once), once) << w << "x" << h;
        }
}

TEST(WindowGeometry, StartPlace) {
    struct Case {
        const char* what;
        long long width;
        std::optional<long long> left, top;
        double sw, sh;
        WindowPlace want;
    } cases[] = {
        {"first start", 0, {}, {}, 1920, 1080, {480, 270, 480, 384}},
        {"saved place", 600, 10, -20, 1920, 1080, {10, -20, 600, 480}},
        {"saved width, no edges", 600, {}, {}, 1920, 1080, {7, 8, 600, 480}},
        {"width 319 ignored", 319, 10, 10, 1920, 1080, {480, 270, 480, 384}},
        {"width of the screen ignored", 1920, 10, 10, 1920, 1080, {480, 270, 480, 384}},
        {"narrow screen", 0, {}, {}, 1024, 768, {256, 192, 256, 204}},
        {"negative width", -600, 10, 10, 1920, 1080, {480, 270, 480, 384}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartPlace(c.width, c.left, c.top, 7, 8, c.sw, c.sh), c.want) << c.what;
    // the narrow screen's quarter width goes through the size rule to the minimum
    EXPECT_EQ(AdjustSize({256, 204}), (SizeF{320, 256}));
}

TEST(WindowGeometry, EdgesToSaveKeepTheStoredPlaceWhereItCannotBeRead) {
    const WindowEdges none;
    struct Case {
        bool known;
        int left, top;
        WindowEdges stored, want;
    } cases[] = {
        {true, 120, 80, {300, 200}, {120, 80}},
        {true, 0, 0, {300, 200}, {0, 0}},
        {true, -50, 2000, none, {-50, 2000}},
        // Wayland: Qt says 0, 0 wherever the window is.
        {false, 0, 0, {300, 200}, {300, 200}},
        {false, 0, 0, {-1200, 40}, {-1200, 40}},
        {false, 0, 0, none, none},
        {false, 0, 0, {{}, 7}, {{}, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.known << " " << c.left << "," << c.top);
        EXPECT_EQ(EdgesToSave(c.known, c.left, c.top, c.stored), c.want);
    }
}
