/*
 * Checks the pure rules that decide a window's size and place: the 5:4 size rule with its 320 x
 * 256 minimum, the place at start, the edges worth saving, and the fit onto the screens present.
 * Apart from one sweep over many sizes, the tests run tables of inputs with the results worked out
 * by hand. AdjustSize ties them together, since places from KeepOnScreens must already satisfy it.
 * The tests share no state, so their order does not matter.
 */
#include "core/WindowGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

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
    // The results are whole numbers held in doubles, so exact comparison works. For 1000 x 400 the
    // area is 400000, the width is sqrt(400000 * 5 / 4) = 707.1, giving 707, and the height is
    // sqrt(400000 * 4 / 5) = 565.7, giving 566.
    for (const auto& c : cases) {
        const SizeF got = AdjustSize(c.in);
        EXPECT_EQ(got.w, c.want.w) << c.in.w << "x" << c.in.h;
        EXPECT_EQ(got.h, c.want.h) << c.in.w << "x" << c.in.h;
    }
}

// Rounding must not make a second pass change the size again. Half a pixel in each direction
// shifts the ratio check by at most 128 + 160 = 288, inside the tolerance of 640. The sweep starts
// below both minimums, so replaced sizes are covered too.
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
    // 7 and 8 are the edges used when a width is accepted but none were saved. A rejected width
    // drops the saved edges as well: the place becomes a quarter of the screen in from the left
    // and top, and a quarter of its width wide, so 1920 x 1080 gives 480, 270.
    for (const auto& c : cases)
        EXPECT_EQ(StartPlace(c.width, c.left, c.top, 7, 8, c.sw, c.sh), c.want) << c.what;
    // the narrow screen's quarter width goes through the size rule to the minimum
    EXPECT_EQ(AdjustSize({256, 204}), (SizeF{320, 256}));
}

TEST(WindowGeometry, EdgesToSaveKeepTheStoredPlaceWhereItCannotBeRead) {
    const WindowEdges none;
    struct Case {
        // Tells a real 0, 0 from an unreadable one: when true the edges read replace the stored
        // ones, when false the stored ones come back unchanged, even if only one is set.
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

TEST(WindowGeometry, KeepOnScreens) {
    const WindowPlace hd{0, 0, 1920, 1080};
    const WindowPlace halfHd{0, 0, 960, 540}; // 1920 x 1080 pixels at scale 2
    const WindowPlace rightOfHd{1920, 0, 1920, 1080};
    const WindowPlace smallRight{1920, 0, 1280, 720};
    const WindowPlace leftOfHd{-1280, 0, 1280, 1024};
    const WindowPlace underPanel{0, 32, 1920, 1048}; // a panel along the top
    // Adding a width of 600 to this left edge exceeds the int range, so the far edges cannot be
    // computed in plain int.
    constexpr int Far = std::numeric_limits<int>::max() - 10;
    struct Case {
        const char* what;
        // Order matters where overlaps tie: "half on each" covers 300 x 180 of both screens and
        // lands on the first listed. In "across a gap" the second wins, 480 x 220 against 120 x
        // 480.
        std::vector<WindowPlace> screens;
        // The size is fitted before the place: 800 x 640 on a 960 x 540 screen shrinks to 675 x
        // 540, and only then does the left edge move to 960 - 675 = 285.
        WindowPlace window, want;
    } cases[] = {
        {"fits", {hd}, {100, 50, 600, 480}, {100, 50, 600, 480}},
        {"fits to the last pixel", {hd}, {1320, 600, 600, 480}, {1320, 600, 600, 480}},
        {"saved at scale 1, bottom off", {halfHd}, {480, 270, 480, 384}, {480, 156, 480, 384}},
        {"left and top off", {hd}, {-300, -5, 600, 480}, {0, 0, 600, 480}},
        {"right off", {hd}, {1500, 10, 600, 480}, {1320, 10, 600, 480}},
        {"under the panel", {underPanel}, {100, 0, 600, 480}, {100, 32, 600, 480}},
        {"on no screen: the nearest", {hd}, {5000, 50, 600, 480}, {1320, 50, 600, 480}},
        {"above every screen", {hd}, {100, -900, 600, 480}, {100, 0, 600, 480}},
        {"nearest of two", {hd, leftOfHd}, {-3000, 100, 600, 480}, {-1280, 100, 600, 480}},
        {"far out", {hd}, {Far, -Far, 600, 480}, {1320, 0, 600, 480}},
        // All of it is shown, on two monitors: the user put it there.
        {"across two screens", {hd, rightOfHd}, {1800, 100, 600, 480}, {1800, 100, 600, 480}},
        // Below the shorter screen a corner is out of reach: onto the screen it overlaps most.
        {"across a gap", {hd, smallRight}, {1800, 500, 600, 480}, {1920, 240, 600, 480}},
        {"half on each, bottom off", {hd, rightOfHd}, {1620, 900, 600, 480}, {1320, 600, 600, 480}},
        {"taller than the screen", {hd}, {100, 0, 1600, 1280}, {100, 0, 1350, 1080}},
        {"larger than the screen", {halfHd}, {500, 100, 800, 640}, {285, 0, 675, 540}},
        {"wider than a portrait screen",
         {{0, 0, 800, 1280}},
         {-50, 0, 1000, 800},
         {0, 0, 800, 640}},
        {"a screen below the minimum", {{0, 0, 300, 200}}, {50, 50, 600, 480}, {0, 0, 320, 256}},
        {"an empty screen is none", {{0, 0, 0, 0}, hd}, {100, 50, 600, 480}, {100, 50, 600, 480}},
        {"no screen", {}, {5000, 50, 600, 480}, {5000, 50, 600, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace got = KeepOnScreens(c.window, c.screens);
        EXPECT_EQ(got, c.want);
        // The size rule leaves the size as it is.
        const SizeF size{double(got.width), double(got.height)};
        EXPECT_EQ(AdjustSize(size), size);
    }
}
