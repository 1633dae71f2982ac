// Where each screen lies in a screenshot of the whole desktop, and the pixel under the pointer.
#include "platform/portal/ShotGeometry.h"

#include <gtest/gtest.h>

using namespace tintaro::portal;

namespace {

// The picture's size against the desktop's logical size: the portal's scale, or 0 when it
// cannot be this desktop's screenshot.
TEST(ShotGeometry, TheScaleIsThePicturesSizeOverTheDesktops) {
    struct Case {
        QSize picture, desktop;
        double scale;
    };
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, 1.0},
        {{1280, 960}, {640, 480}, 2.0},
        {{1280, 960}, {853, 640}, 1.5}, // its logical width rounded down
        // Logical sizes that are not whole, and the -wlr portal's picture a pixel short: 1600 x
        // 1000 at 1.5, 1366 x 771 at 1.25, a 2256 x 1504 laptop at 1.5, two 1.25 outputs.
        {{1600, 999}, {1066, 666}, 1.5},
        {{1366, 770}, {1092, 616}, 1.25},
        {{2256, 1503}, {1504, 1002}, 1.5},
        {{2732, 770}, {2184, 616}, 1.25},
        {{1600, 999}, {1064, 666}, 0}, // Xwayland's narrower mode is not the desktop's width
        {{1280, 960}, {1024, 768}, 1.25},
        {{3200, 1000}, {1600, 500}, 2.0}, // two outputs side by side
        {{1920, 1080}, {1280, 720}, 1.5},
        {{1, 1}, {1920, 1080}, 0},         // not the desktop's
        {{1920, 540}, {1920, 1080}, 0},    // another shape
        {{1920, 1082}, {1920, 1080}, 0},   // off by more than a pixel at scale 1
        {{1920, 1081}, {1920, 1080}, 1.0}, // a logical unit rounded
        {{400, 225}, {1920, 1080}, 0},     // smaller than a quarter
        {{9600, 5400}, {1920, 1080}, 0},   // larger than four times
        {{0, 0}, {1920, 1080}, 0},
        {{1920, 1080}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width() << "x" << c.picture.height() << " for "
                                        << c.desktop.width() << "x" << c.desktop.height());
        EXPECT_DOUBLE_EQ(ShotScale(c.picture, c.desktop), c.scale);
    }
}

TEST(ShotGeometry, EachScreenHasItsPartAndThePointerItsPixel) {
    // Two screens of 640 x 480 logical units side by side, from (-640, 0), shot at scale 1.5.
    const QSize picture(1920, 720);
    const QRect left(-640, 0, 640, 480), right(0, 0, 640, 480);
    const QRect leftPart = ScreenPart(left, {-640, 0}, 1.5, picture);
    const QRect rightPart = ScreenPart(right, {-640, 0}, 1.5, picture);
    EXPECT_EQ(leftPart, QRect(0, 0, 960, 720));
    EXPECT_EQ(rightPart, QRect(960, 0, 960, 720));
    // A screen past the picture's edge is cut at it.
    EXPECT_EQ(ScreenPart(QRect(0, 0, 700, 500), {-640, 0}, 1.5, picture), QRect(960, 0, 960, 720));

    struct Case {
        QPointF local;
        QPoint pixel; // in the right screen's part
    };
    const Case cases[] = {
        {{0, 0}, {960, 0}},
        {{0.6, 0.7}, {960, 1}}, // floor(0.9), floor(1.05): the pixel that holds the point
        {{100.6, 200.7}, {1110, 301}},
        {{1.0 / 3, 2.0 / 3}, {960, 1}},
        {{639.9, 479.9}, {1919, 719}}, // the last column and row
        {{640, 480}, {1919, 719}},     // kept on the screen
        {{-0.4, -3}, {960, 0}},
        {{1e300, -1e300}, {1919, 0}},
        {{qQNaN(), qInf()}, {960, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x() << "," << c.local.y());
        EXPECT_EQ(PixelUnder(c.local, rightPart, 1.5), c.pixel);
    }
    EXPECT_EQ(PixelUnder({10.5, 3.2}, leftPart, 1.5), QPoint(15, 4));
}

// A Wayland compositor gives the pointer's place rounded to 1/256 of a unit: at a fractional
// scale a pointer on a pixel's edge arrives a little before it, and must keep that pixel, not
// the one before (as GNOME Shell at 1.25 and 1.5 sends it). A place further from the edge than
// half a step keeps its own pixel; at whole scales nothing changes.
TEST(ShotGeometry, APointerRoundedByTheCompositorKeepsThePixelItWasOn) {
    constexpr double step = 1.0 / 256;
    struct Case {
        double scale;
        QPointF local;
        QPoint pixel;
    };
    const Case cases[] = {
        {1.25, {1279.19921875, 799.19921875}, {1599, 999}}, // 1279.2, 799.2: the last pixel
        {1.25, {109.6015625, 168.80078125}, {137, 211}},    // rounded up: no change
        {1.25, {980.3984375, 614.19921875}, {1225, 767}},   // 1225.5, 767.75 inside pixels
        {1.5, {91.33203125, 140.66796875}, {137, 211}},     // 137 / 1.5 rounded down
        {1.5, {91.328125, 140.6640625}, {136, 210}},        // a step before: the pixel before
        {1.5, {1119.5, 119.93359375}, {1679, 179}},
        {2.0, {68.49609375, 105.5}, {136, 211}},
        {1.0, {136.99609375, 211.0}, {136, 211}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << ": " << c.local.x() << "," << c.local.y());
        const QRect part(0, 0, int(1280 * c.scale), int(800 * c.scale));
        EXPECT_EQ(PixelUnder(c.local, part, c.scale, step), c.pixel);
    }
    // Without the step the place is taken as exact (the window system gives whole units).
    EXPECT_EQ(PixelUnder({1279.19921875, 799.19921875}, QRect(0, 0, 1600, 1000), 1.25),
              QPoint(1598, 998));
}

} // namespace
