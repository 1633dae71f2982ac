/*
 * Checks how a zone of screen pixels around the pointer is enlarged into the magnifier picture,
 * and which screen pixel the picture's centre then samples. A pointer becomes a zone corner, the
 * corner becomes a layout of one copied rectangle and up to four black bands, and the renderer
 * paints that layout from a grab of the screen. Synthetic screens store each pixel's own
 * coordinates as its colour, so a colour read from the picture names the pixel it came from.
 * Expected rectangles are written out for a few positions, while sweeps over many positions check
 * the general rules.
 */
#include "core/CaptureLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace tintaro {
// Readable failures for the geometry types.
void PrintTo(const IPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
// GoogleTest finds PrintTo through the argument's namespace, so these overloads must stay in
// tintaro and not move into the unnamed namespace below.
void PrintTo(const IRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
void PrintTo(const RectF& r, std::ostream* os) {
    // Nine significant digits tell any two different floats apart; with the stream's default six,
    // a failed comparison could print two equal-looking rectangles.
    os->precision(9);
    *os << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
void PrintTo(const CaptureLayout& l, std::ostream* os) {
    *os << "pickPos ";
    PrintTo(l.pickPos, os);
    for (auto [name, r] : {std::pair{" source ", l.source},
                           {" dest ", l.dest},
                           {" left ", l.left},
                           {" right ", l.right},
                           {" top ", l.top},
                           {" bottom ", l.bottom}}) {
        *os << name;
        PrintTo(r, os);
    }
}
} // namespace tintaro

using namespace tintaro;

namespace {

constexpr ISize Screen{200, 150};
// The rectangles written out below hold for a picture of 457 x 395, whose drawn area of 456 x 394
// starts at (1, 1).
constexpr ISize Pic = MagnifierSize;

// Every screen pixel tells its own coordinates, and none is black.
std::uint32_t Encode(int x, int y) {
    // Twelve bits hold x + 1 and twelve hold y + 1, so coordinates up to 4094 stay distinct. Pixel
    // (3, 100) becomes 0xFF065004, and the added 1 keeps (0, 0) from being black.
    return 0xFF000000u | std::uint32_t(y + 1) << 12 | std::uint32_t(x + 1);
}

// A pixel array with its geometry; the stride counts pixels, not bytes. buffer() and view() point
// into the vector, so they hold only while the Picture lives and its vector is not reallocated.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int width, height, stride;
    Picture(int w, int h, int stride, std::uint32_t fill)
        : pixels(std::size_t(stride) * h, fill), width(w), height(h), stride(stride) {}
    PixelBuffer buffer() { return {pixels.data(), width, height, stride}; }
    PixelView view() const { return {pixels.data(), width, height, stride}; }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * stride + x]; }
};

// Builds the part of the screen whose top left pixel is (x0, y0), as a grab would deliver it:
// index 0 holds the colour of (x0, y0), not of (0, 0).
Picture SyntheticScreen(int x0, int y0, int w, int h) {
    Picture p(w, h, w, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels[std::size_t(y) * w + x] = Encode(x0 + x, y0 + y);
    return p;
}

// Lays out a zone in the standard picture. The layout also takes the centre frame's width and
// height, which depend on the zone's cell size, so they are computed here for each zone.
CaptureLayout Layout(IPoint zonePos, ZoneSize zone, ISize screen = Screen) {
    const RectF frame = CenterFrame(float(Pic.w), float(Pic.h), zone);
    return LayoutCapture(zonePos, zone, screen, Pic, frame.w, frame.h);
}

// Built once on the first call and shared by the tests, which only read it.
const Picture& WholeScreen() {
    static const Picture screen = SyntheticScreen(0, 0, Screen.w, Screen.h);
    return screen;
}

// What the magnifier shows for the pointer's pixel, rendered as the window does: from a grab
// of the zone's visible part only.
TAlphaColor SampleUnder(IPoint pointer, ZoneSize zone) {
    const CaptureLayout layout = Layout(ZoneOrigin(pointer, zone), zone);
    const IRect& s = layout.source;
    // A zone wholly off the screen has an empty source, so the grab is 0 x 0 and the renderer has
    // no pixel to read.
    const Picture grab = SyntheticScreen(s.x, s.y, s.w, s.h);
    // The fill has alpha 0x12 and encoded pixels have 0xFF, so a centre left unpainted cannot pass
    // for a screen pixel.
    Picture pic(Pic.w, Pic.h, Pic.w, 0x12345678u);
    // The grab's index 0 is screen pixel (s.x, s.y); without this origin the renderer would look
    // for the zone at the wrong place in the grab.
    RenderMagnifier(layout, grab.view(), {s.x, s.y}, pic.buffer());
    return SampleMagnifier(pic.view());
}

} // namespace

TEST(CaptureLayout, CenterFrameWithTheFormsSizes) {
    // A cell is 456 / 15 = 30.4 wide, and a two-pixel border on each side makes the frame 34.4.
    // Centred on 1 + 456 / 2 = 229, it starts at 229 - 17.2 = 211.8. The height follows alike: 394
    // / 13 + 4 = 34.3077.
    EXPECT_EQ(CenterFrame(457, 395, SmallZone), (RectF{211.8f, 180.84616f, 34.4f, 34.307693f}));
    EXPECT_EQ(CenterFrame(457, 395, LargeZone), (RectF{219.13792f, 188.12f, 19.724138f, 19.76f}));
}

// The zone corner is the physical pointer less half the zone in whole pixels: 7 and 6 for 15 x 13,
// 14 and 12 for 29 x 25. So 100.5 at scale 1.5 is 150.75, rounds to 151 and gives column 144.
TEST(CaptureLayout, PhysicalPointerAndZoneCorner) {
    struct Case {
        float x, y, scale;
        ZoneSize zone;
        IPoint want;
    } cases[] = {
        {10.0f, 0, 1.25f, SmallZone, {5, -6}},         // 12.5 goes to the even 12
        {100.5f, 200.2f, 1.5f, SmallZone, {144, 294}}, // (151, 300)
        {0, 0, 1, LargeZone, {-14, -12}},
        {1919, 1079, 1, SmallZone, {1912, 1073}},
        {-3.5f, 2.5f, 1, SmallZone, {-11, -4}}, // -4 and 2, halves to even
        {3e12f, -3e12f, 2, SmallZone, {(1 << 30) - 7, -(1 << 30) - 6}},
    };
    // The huge coordinates of the last case must stop at 2^30 in either direction, which leaves
    // room in an int for the subtraction in ZoneOrigin.
    for (const auto& c : cases) {
        const IPoint pointer{ToPhysical(c.x, c.scale), ToPhysical(c.y, c.scale)};
        EXPECT_EQ(ZoneOrigin(pointer, c.zone), c.want) << c.x << ", " << c.y << " x " << c.scale;
    }
}

// A band is as wide as its missing cells, rounded to whole pixels. With the pointer on (0, 0), 7
// of 15 columns are missing: 7 * 30.4 = 212.8, so the left band takes 213 and the copy starts at
// 214 with the other 243. Left and right bands have the full height and own the corners; top and
// bottom bands span only the width between them.
TEST(CaptureLayout, ZoneAgainstTheScreenEdges) {
    const IRect none{};
    // pickPos is the zone corner with negative coordinates raised to 0. A corner past the right or
    // bottom edge is kept as it is, as (10, 150) on the 200 x 150 screen shows.
    struct Case {
        const char* what;
        IPoint zonePos;
        ZoneSize zone;
        ISize screen;
        CaptureLayout want;
    } cases[] = {
        // clang-format off
        // what, zone corner, zone, screen, {pickPos, source, dest, left, right, top, bottom}
        {"pointer on (0, 0), 15 x 13", {-7, -6}, SmallZone, Screen,
         {{0, 0}, {0, 0, 8, 7}, {214, 183, 243, 212},
          {1, 1, 213, 394}, none, {214, 1, 243, 182}, none}},
        {"pointer on (0, 0), 29 x 25", {-14, -12}, LargeZone, Screen,
         {{0, 0}, {0, 0, 15, 13}, {221, 190, 236, 205},
          {1, 1, 220, 394}, none, {221, 1, 236, 189}, none}},
        {"pointer on the last pixel, 15 x 13", {1912, 1073}, SmallZone, {1920, 1080},
         {{1912, 1073}, {1912, 1073, 8, 7}, {1, 1, 243, 212},
          none, {244, 1, 213, 394}, none, {1, 213, 243, 182}}},
        {"pointer on the last pixel, 29 x 25", {1905, 1067}, LargeZone, {1920, 1080},
         {{1905, 1067}, {1905, 1067, 15, 13}, {1, 1, 236, 205},
          none, {237, 1, 220, 394}, none, {1, 206, 236, 189}}},
        {"pointer on (3, 100): 4 columns missing", {-4, 94}, SmallZone, Screen,
         {{0, 94}, {0, 94, 11, 13}, {123, 1, 334, 394}, {1, 1, 122, 394}, none, none, none}},
        {"that zone frozen: starts at column 0 without a band", {0, 94}, SmallZone, Screen,
         {{0, 94}, {0, 94, 15, 13}, {1, 1, 456, 394}, none, none, none, none}},
        {"frozen zone switched to 29 x 25 keeps its corner", {0, 94}, LargeZone, Screen,
         {{0, 94}, {0, 94, 29, 25}, {1, 1, 456, 394}, none, none, none, none}},
        {"wholly on the screen", {50, 60}, LargeZone, Screen,
         {{50, 60}, {50, 60, 29, 25}, {1, 1, 456, 394}, none, none, none, none}},
        {"top edge only: the top band spans the whole width", {90, -1}, SmallZone, Screen,
         {{90, 0}, {90, 0, 15, 12}, {1, 31, 456, 364}, none, none, {1, 1, 456, 30}, none}},
        {"wholly beyond the left edge: all black, corner stored as 0", {-40, 10}, SmallZone, Screen,
         {{0, 10}, none, none, {1, 1, 456, 394}, none, none, none}},
        {"wholly below the bottom edge", {10, 150}, SmallZone, Screen,
         {{10, 150}, none, none, none, none, none, {1, 1, 456, 394}}},
        {"exactly one column left on the right", {199, 10}, SmallZone, Screen,
         {{199, 10}, {199, 10, 1, 13}, {1, 1, 30, 394}, none, {31, 1, 426, 394}, none, none}},
        {"screen narrower and lower than the zone loses every side", {-2, -1}, SmallZone, {10, 8},
         {{0, 0}, {0, 0, 10, 8}, {62, 31, 304, 243},
          {1, 1, 61, 394}, {366, 1, 91, 394}, {62, 1, 304, 30}, {62, 274, 304, 121}}},
        {"no screen at all", {-7, -6}, SmallZone, {0, 0},
         {{0, 0}, none, none, {1, 1, 213, 394}, {214, 1, 243, 394}, none, none}},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(Layout(c.zonePos, c.zone, c.screen), c.want) << c.what;
}

TEST(CaptureLayout, CopyAndBandsTileThePictureExactly) {
    // The sweep starts with the zone wholly beyond the left and top edges and ends with it wholly
    // beyond the right and bottom ones. The 10 x 8 and 1 x 1 screens let a zone lose opposite
    // sides at once.
    for (ZoneSize zone : {SmallZone, LargeZone})
        for (ISize screen : {Screen, ISize{10, 8}, ISize{1, 1}})
            for (int zx = -45; zx < screen.w + 15; zx += 3)
                for (int zy = -40; zy < screen.h + 15; zy += 4) {
                    const CaptureLayout l = Layout({zx, zy}, zone, screen);
                    const IRect parts[] = {l.dest, l.left, l.right, l.top, l.bottom};
                    long long area = 0;
                    for (int i = 0; i < 5; ++i) {
                        const IRect& a = parts[i];
                        if (a.empty())
                            continue;
                        area += (long long)a.w * a.h;
                        // Column 0 and row 0 of the picture belong to no part, so the smallest
                        // allowed position is 1.
                        ASSERT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w <= Pic.w &&
                                    a.y + a.h <= Pic.h)
                            << i << " at " << zx << ", " << zy << " on " << screen.w;
                        for (int j = 0; j < i; ++j) {
                            const IRect& b = parts[j];
                            // Two rectangles meet when each starts before the other ends, on both
                            // axes. Ends are exclusive, so parts that merely touch do not count.
                            ASSERT_FALSE(!b.empty() && a.x < b.x + b.w && b.x < a.x + a.w &&
                                         a.y < b.y + b.h && b.y < a.y + a.h)
                                << i << " meets " << j << " at " << zx << ", " << zy;
                        }
                    }
                    // inside, not overlapping, and as large as the drawn area: they tile it
                    ASSERT_EQ(area, (long long)(Pic.w - 1) * (Pic.h - 1)) << zx << ", " << zy;
                    // A frozen zone is laid out again from pickPos, so a negative value here would
                    // bring a band back.
                    ASSERT_GE(l.pickPos.x, 0);
                    ASSERT_GE(l.pickPos.y, 0);
                    // A zone without a screen pixel must have neither a source nor a copy; one
                    // without the other would leave the enlargement undefined.
                    ASSERT_EQ(l.source.empty(), l.dest.empty());
                    if (!l.source.empty()) {
                        // The source is exactly what gets grabbed, so it may not reach past the
                        // screen on any side.
                        ASSERT_GE(l.source.x, 0);
                        ASSERT_GE(l.source.y, 0);
                        ASSERT_LE(l.source.x + l.source.w, screen.w);
                        ASSERT_LE(l.source.y + l.source.h, screen.h);
                    }
                }
}

TEST(CaptureLayout, SampledPixelIsThePointersOwn) {
    const int w = Screen.w, h = Screen.h;
    for (ZoneSize zone : {SmallZone, LargeZone}) {
        std::vector<IPoint> pointers = {{w / 2, h / 2}, {0, 0},         {w - 1, 0},
                                        {0, h - 1},     {w - 1, h - 1}, {1, 1},
                                        {w - 2, h - 2}, {7, 6},         {14, 12}};
        // From 17 pixels off each edge (wholly off for both zones) to 16 inside it.
        for (int e = -17; e <= 16; ++e)
            pointers.insert(pointers.end(), {{e, h / 2},
                                             {w - 1 - e, h / 2},
                                             {w / 2, e},
                                             {w / 2, h - 1 - e},
                                             {e, e},
                                             {w - 1 - e, h - 1 - e},
                                             {w - 1 - e, e}});
        for (IPoint p : pointers) {
            // A pointer off the screen can still have screen pixels in its zone: at column -5 the
            // 15 x 13 zone covers -12 to 2. The centre then lies in a band, so the sample must be
            // EmptyColor and not the nearest visible pixel.
            const bool onScreen = p.x >= 0 && p.x < w && p.y >= 0 && p.y < h;
            EXPECT_EQ(SampleUnder(p, zone), onScreen ? Encode(p.x, p.y) : EmptyColor)
                << "pointer (" << p.x << ", " << p.y << "), zone " << zone.cols;
            // The pixel an area's sample centres on is the same one.
            EXPECT_EQ(SampledScreenPixel(Layout(ZoneOrigin(p, zone), zone), Pic),
                      onScreen ? std::optional(p) : std::nullopt)
                << "pointer (" << p.x << ", " << p.y << "), zone " << zone.cols;
        }
    }
}

TEST(CaptureLayout, FrozenZoneSamplesFromItsCorner) {
    // Space on (3, 100): the tick before the freeze stored column 0 as the corner.
    Picture pic(Pic.w, Pic.h, Pic.w, 0);
    // The pointer's zone starts at column -4, so four columns are missing and pickPos becomes (0,
    // 94). The centre still shows the pointer, because the band takes the place of the missing
    // columns.
    const CaptureLayout before = Layout(ZoneOrigin({3, 100}, SmallZone), SmallZone);
    RenderMagnifier(before, WholeScreen().view(), {0, 0}, pic.buffer());
    EXPECT_EQ(SampleMagnifier(pic.view()), Encode(3, 100));
    EXPECT_EQ(pic.at(122, 197), MagnifierBlack); // the 122-pixel band for 4 columns
    EXPECT_EQ(pic.at(123, 197), Encode(0, 100));
    RenderMagnifier(Layout(before.pickPos, SmallZone), WholeScreen().view(), {0, 0}, pic.buffer());
    // Laid out from column 0, the zone has no band and its centre is column 0 + 7, row 94 + 6.
    // Freezing near an edge therefore moves the sample from (3, 100) to (7, 100).
    EXPECT_EQ(SampleMagnifier(pic.view()), Encode(7, 100));
    EXPECT_EQ(SampledScreenPixel(Layout(before.pickPos, SmallZone), Pic), (IPoint{7, 100}));
    EXPECT_EQ(pic.at(1, 197), Encode(0, 100));
}

// The frame of an N x N sample holds exactly the N x N cells around the pointer's: the first
// picture column and row wholly inside its two-pixel border show the square's first screen column
// and row, the ones just outside show the next ones out; the far sides alike.
TEST(CaptureLayout, SampleFrameHoldsTheSquaresCells) {
    const IPoint p{Screen.w / 2, Screen.h / 2};
    for (ZoneSize zone : {SmallZone, LargeZone}) {
        const CaptureLayout layout = Layout(ZoneOrigin(p, zone), zone);
        Picture pic(Pic.w, Pic.h, Pic.w, 0);
        RenderMagnifier(layout, WholeScreen().view(), {0, 0}, pic.buffer());
        // A sample of one pixel must get the very frame that marks the pointer's pixel.
        EXPECT_EQ(SampleFrame(float(Pic.w), float(Pic.h), zone, 1),
                  CenterFrame(float(Pic.w), float(Pic.h), zone));
        for (int n : {1, 3, 5, 7, 9, 11}) {
            const RectF f = SampleFrame(float(Pic.w), float(Pic.h), zone, n);
            const int side = n / 2;
            // The in values are the first and last picture columns wholly inside the border, the
            // out values lie in the border itself, past the cell's edge. For 15 columns and n = 1
            // the frame runs from 211.8 to 246.2: inL is 214, inR 244, outL 212 and outR 246,
            // while the pointer's cell covers 213.8 to 244.2.
            const int inL = int(std::ceil(f.x + 2)), inR = int(std::ceil(f.x + f.w - 2)) - 1;
            const int outL = int(std::floor(f.x + 1)), outR = int(std::ceil(f.x + f.w - 1));
            const int inT = int(std::ceil(f.y + 2)), inB = int(std::ceil(f.y + f.h - 2)) - 1;
            const int outT = int(std::floor(f.y + 1)), outB = int(std::ceil(f.y + f.h - 1));
            // The horizontal checks read the middle row and the vertical ones the middle column;
            // both run through the pointer's cell, so only one coordinate changes in each check.
            const int mx = Pic.w / 2, my = Pic.h / 2;
            EXPECT_EQ(pic.at(inL, my), Encode(p.x - side, p.y)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(inR, my), Encode(p.x + side, p.y)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(outL, my), Encode(p.x - side - 1, p.y)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(outR, my), Encode(p.x + side + 1, p.y)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(mx, inT), Encode(p.x, p.y - side)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(mx, inB), Encode(p.x, p.y + side)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(mx, outT), Encode(p.x, p.y - side - 1)) << zone.cols << " n " << n;
            EXPECT_EQ(pic.at(mx, outB), Encode(p.x, p.y + side + 1)) << zone.cols << " n " << n;
        }
    }
}

// The enlargement, one division per pixel, as plainly as it can be said.
std::uint32_t Expected(const CaptureLayout& l, const Picture& screen, IPoint origin, int x, int y) {
    const IRect &s = l.source, &d = l.dest;
    // This covers the bands as well as the picture's row 0 and column 0, which lie outside the
    // copy.
    if (s.empty() || x < d.x || x >= d.x + d.w || y < d.y || y >= d.y + d.h)
        return MagnifierBlack;
    // Multiplying before dividing keeps the fraction until the end, and the division then rounds
    // down. For a 15-column zone at 50, picture column 214 gives 213 * 15 / 456 = 7, screen column
    // 57. Subtracting the origin turns that into an index into the grab.
    const long long sx = s.x + (long long)(x - d.x) * s.w / d.w - origin.x;
    const long long sy = s.y + (long long)(y - d.y) * s.h / d.h - origin.y;
    // A grab may hold less than the source; the pixels it lacks are black, not taken from its
    // edge.
    if (sx < 0 || sx >= screen.width || sy < 0 || sy >= screen.height)
        return MagnifierBlack;
    return screen.at(int(sx), int(sy));
}

TEST(CaptureLayout, RenderFollowsTheMappingAndTouchesNothingElse) {
    const std::uint32_t padding = 0x5A5A5A5Au;
    // The layout and the picture size are separate on purpose: a picture smaller than its layout
    // must show the layout's top left part, cut off and not scaled down.
    struct Case {
        const char* what;
        CaptureLayout layout;
        Picture screen;
        IPoint origin;
        ISize picture;
    } cases[] = {
        {"grabbed zone, wholly on screen",
         Layout({50, 60}, SmallZone),
         SyntheticScreen(50, 60, 15, 13),
         {50, 60},
         Pic},
        {"grabbed visible part at a corner",
         Layout({-14, -12}, LargeZone),
         SyntheticScreen(0, 0, 15, 13),
         {0, 0},
         Pic},
        {"grabbed part at the far corner",
         Layout({190, 140}, LargeZone),
         SyntheticScreen(190, 140, 10, 10),
         {190, 140},
         Pic},
        {"screen buffer lacks part of the source",
         Layout({50, 60}, LargeZone),
         SyntheticScreen(60, 65, 10, 10),
         {60, 65},
         Pic},
        {"all black", Layout({-40, 10}, SmallZone), SyntheticScreen(0, 0, 4, 4), {0, 0}, Pic},
        {"picture smaller than the layout",
         Layout({50, 60}, SmallZone),
         SyntheticScreen(0, 0, 200, 150),
         {0, 0},
         {100, 250}},
        {"odd picture, no shrink or stretch by whole steps",
         LayoutCapture({3, 4}, {7, 5}, Screen, {100, 61}, 17.7f, 15.3f),
         SyntheticScreen(0, 0, 200, 150),
         {0, 0},
         {100, 61}},
    };
    for (auto& c : cases) {
        const int stride = c.picture.w + 3; // padding after each row must stay as it is
        // The padding value fills the visible pixels too, so one that the renderer skips is found
        // as well as one written past the row's end.
        Picture pic(c.picture.w, c.picture.h, stride, padding);
        RenderMagnifier(c.layout, c.screen.view(), c.origin, pic.buffer());
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < stride; ++x) {
                const std::uint32_t want =
                    x < pic.width ? Expected(c.layout, c.screen, c.origin, x, y) : padding;
                // Only the first mismatch in row order is remembered, and the rest are counted. A
                // check per pixel could print some 180,000 failures for one wrong layout.
                if (pic.at(x, y) != want && wrong++ == 0)
                    firstX = x, firstY = y;
            }
        EXPECT_EQ(wrong, 0) << c.what << ": first at (" << firstX << ", " << firstY << ")";
    }
}

TEST(CaptureLayout, BadBuffersAreSafe) {
    const CaptureLayout l = Layout({50, 60}, SmallZone);
    Picture pic(Pic.w, Pic.h, Pic.w, 7);
    RenderMagnifier(l, {}, {0, 0}, pic.buffer()); // no screen: black
    EXPECT_EQ(SampleMagnifier(pic.view()), MagnifierBlack);
    // The call above painted this picture, so the fill is renewed; otherwise the next check could
    // not tell an untouched picture from a painted one.
    pic.pixels.assign(pic.pixels.size(), 7);
    RenderMagnifier(l, WholeScreen().view(), {0, 0}, {pic.pixels.data(), 10, 10, 5});
    EXPECT_EQ(pic.at(0, 0), 7u); // a stride below the width draws nothing
    // A view without pixels has no centre to read and yields EmptyColor.
    EXPECT_EQ(SampleMagnifier({}), EmptyColor);
    RenderMagnifier(l, WholeScreen().view(), {0, 0}, {}); // nothing to draw into
}
