/*
 * Checks the arithmetic between a pointer's logical coordinates, the physical pixels of a scaled
 * output and the pixels of a rotated or mirrored buffer. An OutputPlace carries the logical
 * origin, the scale, the size in pixels and the transform that these functions work from.
 * PixelUnderPointer and OutputHolds go from logical to physical, ShownToBuffer goes from the shown
 * picture to the buffer, and LogicalRegionCovering goes back from a physical zone to logical
 * units. Tables hold worked examples, and loops then check that no pixel is skipped, doubled or
 * left uncovered.
 */
#include "core/OutputPixel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

using namespace tintaro;

namespace {

// The origin is in logical units but w and h are physical pixels of the picture as shown, so the
// logical width is w / scale: 2000 pixels at 1.25 span 1600 units.
OutputPlace Output(double x, double y, double scale, int w, int h,
                   OutputTransform t = OutputTransform::Normal) {
    return {x, y, scale, {w, h}, t};
}

struct PointerCase {
    const char* what;
    OutputPlace output;
    // The pointer is given in the logical space shared by the outputs, while the expected pixel
    // counts from the output's own top-left corner.
    double px, py;
    IPoint pixel;
};

// Logical outputs of 1600 x 1000 at each scale unless said otherwise.
const PointerCase pointerCases[] = {
    {"scale 1, between pixels", Output(0, 0, 1, 1600, 1000), 100.6, 200.7, {100, 200}},
    {"scale 1, last column", Output(0, 0, 1, 1600, 1000), 1599.6, 3.6, {1599, 3}},
    {"scale 1, last row", Output(0, 0, 1, 1600, 1000), 0.1, 999.99, {0, 999}},
    {"scale 1, origin", Output(0, 0, 1, 1600, 1000), 0, 0, {0, 0}},
    {"scale 1, on the far edge", Output(0, 0, 1, 1600, 1000), 1600, 1000, {1599, 999}},
    {"scale 1, before the left edge", Output(0, 0, 1, 1600, 1000), -0.25, 5.5, {0, 5}},
    {"scale 1.25", Output(0, 0, 1.25, 2000, 1250), 101, 103, {126, 128}},
    {"scale 1.25, further in", Output(0, 0, 1.25, 2000, 1250), 257, 131, {321, 163}},
    {"scale 1.25, fractions", Output(0, 0, 1.25, 2000, 1250), 0.79, 0.81, {0, 1}},
    {"scale 1.25, last pixel", Output(0, 0, 1.25, 2000, 1250), 1599.9, 999.9, {1999, 1249}},
    {"scale 1.5", Output(0, 0, 1.5, 2400, 1500), 101, 103, {151, 154}},
    {"scale 1.5, fractions", Output(0, 0, 1.5, 2400, 1500), 100.5, 200.2, {150, 300}},
    {"scale 1.5, last column", Output(0, 0, 1.5, 2400, 1500), 1599.99, 0, {2399, 0}},
    {"scale 1.75", Output(0, 0, 1.75, 2800, 1750), 10.3, 20.6, {18, 36}},
    {"scale 1.75, last pixel", Output(0, 0, 1.75, 2800, 1750), 1599.5, 999.9, {2799, 1749}},
    {"scale 2", Output(0, 0, 2, 3200, 2000), 300, 200, {600, 400}},
    {"scale 2, half a unit", Output(0, 0, 2, 3200, 2000), 300.5, 200.75, {601, 401}},
    {"scale 2, last pixel", Output(0, 0, 2, 3200, 2000), 1599.99, 999.51, {3199, 1999}},
    {"scale 3", Output(0, 0, 3, 1200, 900), 0.34, 0.33, {1, 0}},
    {"scale 3, last pixel", Output(0, 0, 3, 1200, 900), 399.9, 299.9, {1199, 899}},
    {"scale 1.2, not exact in binary", Output(0, 0, 1.2, 1920, 1200), 5, 10, {6, 12}},
    {"second output at 2", Output(1600, 0, 2, 2000, 1600), 1600.25, 10.6, {0, 21}},
    {"second output at 2, bottom", Output(1600, 0, 2, 2000, 1600), 1601, 799.9, {2, 1599}},
    {"left of the origin at 1.5", Output(-1280, -100, 1.5, 1920, 1200), -1279.4, -99.9, {0, 0}},
    {"left of the origin at 1.5, in",
     Output(-1280, -100, 1.5, 1920, 1200),
     -0.1,
     699.9,
     {1919, 1199}},
    {"rotated: the shown picture counts",
     Output(0, 0, 1, 1000, 1600, OutputTransform::Rotate90),
     999.5,
     1599.5,
     {999, 1599}},
    {"not a number", Output(0, 0, 1.5, 2400, 1500), std::nan(""), 5, {0, 0}},
    {"infinite", Output(0, 0, 1.5, 2400, 1500), 5, std::numeric_limits<double>::infinity(), {0, 0}},
    {"empty output", Output(0, 0, 1.5, 0, 0), 5, 5, {0, 0}},
    {"scale zero", Output(0, 0, 0, 100, 100), 5, 5, {0, 0}},
};

// The origin is taken off, the rest is multiplied by the scale and rounded down, then limited to
// the picture: (1600.25 - 1600) * 2 = 0.5 gives column 0, and 10.6 * 2 = 21.2 gives row 21. One
// coordinate that is not finite sends both to 0, as do an empty output and a scale of zero.
TEST(PixelUnderPointer, TakesThePixelThatHoldsThePoint) {
    for (const PointerCase& c : pointerCases) {
        const IPoint got = PixelUnderPointer(c.px, c.py, c.output);
        EXPECT_EQ(got.x, c.pixel.x) << c.what;
        EXPECT_EQ(got.y, c.pixel.y) << c.what;
    }
}

TEST(PixelUnderPointer, EveryPixelOfAFractionalOutputIsReachedOnce) {
    // Walking the logical space in 1/256 steps (wl_fixed), every physical column is hit, in
    // order, and none is skipped or beyond the picture.
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        const int w = int(std::lround(40 * scale));
        // The output starts at 10 rather than 0, so the walk also goes through the subtraction of
        // the origin.
        const OutputPlace o = Output(10, 0, scale, w, w);
        // Starting one before the first column lets the walk enter at column 0.
        int last = -1;
        for (int step = 0; step < 40 * 256; ++step) {
            const int x = PixelUnderPointer(10 + step / 256.0, 0, o).x;
            // A step covers at most 3/256 of a pixel, so the column can stay or go up by one, and
            // a larger jump means a skipped pixel. Asserting stops at the first bad step instead
            // of reporting thousands.
            ASSERT_TRUE(x == last || x == last + 1) << scale << " at step " << step;
            last = x;
        }
        EXPECT_EQ(last, w - 1) << scale;
    }
}

TEST(OutputHolds, TellsWhichOfTwoOutputsHasThePointer) {
    // 1600 x 1000 at scale 1, and beside it 1000 x 800 logical at scale 2.
    const OutputPlace a = Output(0, 0, 1, 1600, 1000);
    // The two outputs touch at x = 1600. Each holds its left and top edge but not its right and
    // bottom one, so 1600 belongs to this output alone, and 2600 or y = 800 to neither.
    // PixelUnderPointer, by contrast, draws such points in to the last pixel.
    const OutputPlace b = Output(1600, 0, 2, 2000, 1600);
    const struct {
        double x, y;
        bool inA, inB;
    } cases[] = {
        {1599.9, 5, true, false},  {1600, 5, false, true},    {2599.99, 799.99, false, true},
        {1600, 800, false, false}, {2600, 0, false, false},   {0, 999.99, true, false},
        {-0.01, 0, false, false},  {1700, 900, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputHolds(c.x, c.y, a), c.inA) << c.x << "," << c.y;
        EXPECT_EQ(OutputHolds(c.x, c.y, b), c.inB) << c.x << "," << c.y;
    }
}

TEST(ShownToBuffer, TurnsTheCornersOfEveryTransform) {
    // A picture shown 4 wide and 3 high: its top-left and top-right pixels in the buffer.
    const ISize shown{4, 3};
    const struct {
        OutputTransform t;
        // The quarter turns swap width and height, so 4 by 3 becomes 3 by 4; half turns and plain
        // flips keep the size.
        ISize buffer;
        IPoint topLeft, topRight;
    } cases[] = {
        {OutputTransform::Normal, {4, 3}, {0, 0}, {3, 0}},
        {OutputTransform::Rotate90, {3, 4}, {0, 3}, {0, 0}},
        {OutputTransform::Rotate180, {4, 3}, {3, 2}, {0, 2}},
        {OutputTransform::Rotate270, {3, 4}, {2, 0}, {2, 3}},
        {OutputTransform::Flipped, {4, 3}, {3, 0}, {0, 0}},
        {OutputTransform::Flipped90, {3, 4}, {0, 0}, {0, 3}},
        {OutputTransform::Flipped180, {4, 3}, {0, 2}, {3, 2}},
        {OutputTransform::Flipped270, {3, 4}, {2, 3}, {2, 0}},
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.t);
        EXPECT_EQ(BufferSize(shown, c.t), c.buffer) << n;
        EXPECT_EQ(ShownToBuffer({0, 0}, shown, c.t), c.topLeft) << n;
        // One corner would not tell the transforms apart: Normal and Flipped90 both send the
        // top-left pixel to 0, 0. The second corner shows which way the top row runs.
        EXPECT_EQ(ShownToBuffer({3, 0}, shown, c.t), c.topRight) << n;

        // The whole picture lands on the whole buffer, each pixel once.
        std::set<std::pair<int, int>> seen;
        for (int y = 0; y < shown.h; ++y)
            for (int x = 0; x < shown.w; ++x) {
                const IPoint b = ShownToBuffer({x, y}, shown, c.t);
                EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x < c.buffer.w && b.y < c.buffer.h) << n;
                seen.insert({b.x, b.y});
            }
        // Twelve different points, all inside a buffer of twelve pixels, mean that none is hit
        // twice and none is left out.
        EXPECT_EQ(int(seen.size()), shown.w * shown.h) << n;

        // A rectangle turns into the rectangle of its pixels.
        const IRect r{1, 1, 3, 2};
        // The rectangle lies off centre, so a slip in the offset shows. With Rotate90 a pixel x, y
        // lands on y, 3 - x, so columns 1 to 3 and rows 1 to 2 become the rectangle at 1, 0 that
        // is 2 wide and 3 high.
        const IRect br = ShownRectToBuffer(r, shown, c.t);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const IPoint b = ShownToBuffer({x, y}, shown, c.t);
                EXPECT_TRUE(b.x >= br.x && b.y >= br.y && b.x < br.x + br.w && b.y < br.y + br.h)
                    << n;
            }
        // Holding all the pixels while having the same area leaves no room for a spare row or
        // column.
        EXPECT_EQ(br.w * br.h, r.w * r.h) << n;
    }
    EXPECT_EQ(OutputTransformOf(3), OutputTransform::Rotate270);
    // A number that matches no transform, above or below the range, falls back to Normal.
    EXPECT_EQ(OutputTransformOf(8), OutputTransform::Normal);
    EXPECT_EQ(OutputTransformOf(-1), OutputTransform::Normal);
}

TEST(LogicalRegionCovering, AsksForWholePixelsAroundTheZone) {
    const struct {
        const char* what;
        OutputPlace output;
        // physical and covered are in pixels, logical is in units. At 1.25 four units make five
        // pixels, so edges go outwards to multiples of four: pixels 119 to 134 are units 95.2 to
        // 107.2, widened to 92 to 108, which cover pixels 115 to 135.
        IRect physical, logical, covered;
    } cases[] = {
        {"scale 1",
         Output(0, 0, 1, 1600, 1000),
         {93, 194, 15, 13},
         {93, 194, 15, 13},
         {93, 194, 15, 13}},
        {"scale 1.25",
         Output(0, 0, 1.25, 2000, 1250),
         {119, 121, 15, 13},
         {92, 96, 16, 12},
         {115, 120, 20, 15}},
        {"scale 1.5",
         Output(0, 0, 1.5, 2400, 1500),
         {144, 294, 15, 13},
         {96, 196, 10, 10},
         {144, 294, 15, 15}},
        {"scale 1.25, last corner",
         Output(0, 0, 1.25, 2000, 1250),
         {1990, 1240, 10, 10},
         {1592, 992, 8, 8},
         {1990, 1240, 10, 10}},
        {"scale 3", Output(0, 0, 3, 1200, 900), {10, 10, 15, 13}, {3, 3, 6, 5}, {9, 9, 18, 15}},
        {"scale 2, from the corner",
         Output(0, 0, 2, 3200, 2000),
         {0, 0, 8, 7},
         {0, 0, 4, 4},
         {0, 0, 8, 8}},
        {"empty zone", Output(0, 0, 2, 3200, 2000), {5, 5, 0, 3}, {}, {}},
    };
    for (const auto& c : cases) {
        const IRect logical = LogicalRegionCovering(c.physical, c.output);
        EXPECT_EQ(logical, c.logical) << c.what;
        // Turning the region back into pixels shows what would really be covered, which may be
        // more than the zone. An empty zone stays empty both ways.
        EXPECT_EQ(PhysicalOfRegion(logical, c.output), c.covered) << c.what;
    }
}

TEST(LogicalRegionCovering, CoversEveryZoneOnWholePixels) {
    // Whatever the zone's place, the region covers it, stays on the output, and its edges are
    // whole physical pixels wherever the scale has a short period.
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0}) {
        // 120 and 88 are multiples of four, the longest period among these scales, so the far
        // edges of the output fall on whole pixels too and widening need not leave it.
        const int w = int(std::lround(120 * scale)), h = int(std::lround(88 * scale));
        const OutputPlace o = Output(0, 0, scale, w, h);
        // Stepping x by 2 still meets every position within the periods of 3, 5 and 7 pixels that
        // the scales 1.5, 1.25 and 1.75 have.
        for (int y = 0; y + 13 <= h; y += 3)
            for (int x = 0; x + 15 <= w; x += 2) {
                const IRect zone{x, y, 15, 13};
                const IRect l = LogicalRegionCovering(zone, o);
                const IRect p = PhysicalOfRegion(l, o);
                ASSERT_TRUE(p.x <= x && p.y <= y && p.x + p.w >= x + 15 && p.y + p.h >= y + 13)
                    << scale << " at " << x << "," << y;
                ASSERT_TRUE(l.x >= 0 && l.y >= 0 && l.x + l.w <= 120 && l.y + l.h <= 88) << scale;
                const double left = l.x * scale, right = (l.x + l.w) * scale;
                // These scales are exact in binary, so the products are exact as well and can be
                // compared with their floor without a tolerance.
                ASSERT_EQ(left, std::floor(left)) << scale;
                ASSERT_EQ(right, std::floor(right)) << scale;
            }
    }
}

} // namespace
