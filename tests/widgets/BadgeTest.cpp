/*
 * Renders the badge to an image and reads single pixels or counts dark ones, to check its rounded
 * corners, its number and its scaling. The last test puts a badge on a colour area in a shown
 * window and checks which of the two receives a double click. Apart from the fill colour, the
 * pixel checks use tolerances or minimum counts, as text and curved edges are smoothed.
 */
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"

#include "PaintedWidgetProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tintaro::Badge;
using tintaro::Corner;
using tintaro::Corners;

namespace {

// Both ends are included, because QRect's right() and bottom() name the last column and row inside
// it. The box must lie within the image.
int darkPixelsIn(const QImage& image, QRect box) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += probe::dark(image.pixel(x, y));
    return count;
}

} // namespace

TEST(Badge, RoundsOnlyTheChosenCorners) {
    struct Case {
        Corners rounded;
        bool topLeft, topRight, bottomLeft, bottomRight; // true: cut away
    };
    const Case cases[] = {
        {{Corner::TopLeft, Corner::BottomRight}, true, false, false, true},
        {Corner::BottomLeft, false, false, true, false},
        {{}, false, false, false, false},
    };
    for (const Case& c : cases) {
        Badge badge;
        badge.setRoundedCorners(c.rounded);
        const QImage image = probe::render(badge);
        ASSERT_EQ(image.size(), QSize(26, 26));
        // A pixel the badge leaves unpainted stays fully transparent in the rendered image, which
        // is how a cut corner is told from a square one.
        const auto cut = [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 0; };
        SCOPED_TRACE(int(c.rounded));
        EXPECT_EQ(cut(0, 0), c.topLeft);
        EXPECT_EQ(cut(25, 0), c.topRight);
        EXPECT_EQ(cut(0, 25), c.bottomLeft);
        EXPECT_EQ(cut(25, 25), c.bottomRight);
        // A square corner carries the black stroke.
        if (!c.topRight) {
            EXPECT_TRUE(probe::near(image.pixel(25, 0), 0xFF000000, 40));
        }
    }
}

TEST(Badge, ShowsItsNumberCentredAndNothingForZero) {
    Badge badge;
    // Columns 6 to 19 and rows 3 to 22, clear of the stroke at the edge, so dark pixels here
    // belong to the number.
    const QRect middle(6, 3, 14, 20);
    EXPECT_EQ(probe::render(badge).pixel(13, 13), 0xFFE0E0E0u);
    EXPECT_EQ(darkPixelsIn(probe::render(badge), middle), 0);

    badge.setNumber(8);
    const QImage eight = probe::render(badge);
    EXPECT_GT(darkPixelsIn(eight, middle), 15);
    // Centred: as much ink left of the middle as right of it, within a few pixels.
    const int leftInk = darkPixelsIn(eight, QRect(1, 1, 12, 24));
    const int rightInk = darkPixelsIn(eight, QRect(13, 1, 12, 24));
    EXPECT_LT(std::abs(leftInk - rightInk), 1 + (leftInk + rightInk) / 4);

    badge.setNumber(0);
    EXPECT_EQ(darkPixelsIn(probe::render(badge), middle), 0);
}

TEST(Badge, FollowsItsSizeWhenScaled) {
    Badge badge;
    badge.resize(52, 52);
    badge.setNumber(4);
    const QImage image = probe::render(badge);
    // No corners were chosen, so this also shows the default: top left and bottom right are
    // rounded, and the rounding grows with the badge.
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(49, 49)), 0);
    EXPECT_EQ(image.pixel(10, 44), 0xFFE0E0E0u);
    // The box is the middle used at 26 x 26 with every number doubled, and the minimum goes from
    // 15 to 60 because the area is four times as large.
    EXPECT_GT(darkPixelsIn(image, QRect(12, 6, 28, 40)), 60);
}

TEST(Badge, TakesDoubleClicksAwayFromTheAreaBelow) {
    auto window = probe::host({600, 500});
    auto* area = new tintaro::ColorArea(window.get());
    area->setGeometry(0, 0, 457, 395);
    auto* badge = new Badge(area);
    badge->move(431, 0);
    QSignalSpy badgeClicks(badge, &Badge::doubleClicked);
    QSignalSpy areaClicks(area, &tintaro::ColorArea::doubleClicked);
    ASSERT_TRUE(probe::showAndWait(*window));

    // Sent to the window rather than to a widget, so Qt itself picks the receiver. The badge
    // starts at x 431 and is 26 wide, so 444 falls on it and 400 on the bare area.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(444, 12));
    EXPECT_EQ(badgeClicks.count(), 1);
    EXPECT_EQ(areaClicks.count(), 0);

    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(400, 12));
    EXPECT_EQ(badgeClicks.count(), 1);
    EXPECT_EQ(areaClicks.count(), 1);
}
