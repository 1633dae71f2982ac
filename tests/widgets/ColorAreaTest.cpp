/*
 * Renders the area with each kind of fill and compares pixels with the colours or the picture it
 * was given, then checks the signals it raises for the pointer. Solid colour, gradient colours and
 * picture are held side by side, and the fill kind chooses which one is painted, so switching
 * kinds loses none of them. Pictures are compared exactly, since they are scaled by taking the
 * nearest source pixel without blending. The scaling function is also tested by itself, on images
 * one row high.
 */
#include "widgets/ColorArea.h"

#include "PaintedWidgetProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using tintaro::ColorArea;

namespace {

// Every pixel different from its neighbours, so a shift or a smoothing shows.
QImage patterned(QSize size) {
    // Red and green hold the low bytes of x and y, and blue tells apart the blocks of 256 where
    // these start over. Columns 44 and 300 of the top row both have red 44, but blue 7 and 67. No
    // colour repeats in an image of up to 512 x 512.
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) | (y >> 8) << 1) * 60 + 7));
    return image;
}

} // namespace

TEST(ColorArea, SolidFillKeepsItsColourUnderOtherKinds) {
    ColorArea area;
    area.resize(457, 395);
    area.setFillColor(0xFF336699);
    EXPECT_EQ(probe::render(area).pixel(200, 200), 0xFF336699u);

    area.setGradientStart(0xFFFF0000);
    area.setGradientEnd(0xFF0000FF);
    area.setFillKind(ColorArea::FillKind::Gradient);
    EXPECT_FALSE(probe::near(probe::render(area).pixel(200, 200), 0xFF336699));
    // The gradient replaces what is painted, not the stored fill colour, which is why going back
    // to solid below needs no new colour.
    EXPECT_EQ(area.fillColor(), 0xFF336699u);

    area.setFillKind(ColorArea::FillKind::Solid);
    EXPECT_EQ(probe::render(area).pixel(200, 200), 0xFF336699u);

    // Asked for a picture before one is given: still the fill colour, not a hole.
    area.setFillKind(ColorArea::FillKind::Picture);
    EXPECT_EQ(probe::render(area).pixel(200, 200), 0xFF336699u);
}

TEST(ColorArea, GradientRunsLeftToRightThroughTheMiddle) {
    ColorArea area;
    area.resize(457, 395);
    // Green appears nowhere in a blend from red to blue, so a fill colour showing through would be
    // noticed.
    area.setFillColor(0xFF00FF00);
    area.setGradientStart(0xFFFF0000);
    area.setGradientEnd(0xFF0000FF);
    area.setFillKind(ColorArea::FillKind::Gradient);
    const QImage image = probe::render(area);
    // Rows near the top, in the middle and near the bottom must agree, as the colour changes from
    // left to right alone.
    for (const int y : {20, 197, 390}) {
        SCOPED_TRACE(y);
        EXPECT_TRUE(probe::near(image.pixel(1, y), 0xFFFF0000, 3));
        EXPECT_TRUE(probe::near(image.pixel(456, y), 0xFF0000FF, 3));
        // Column 228 is the middle of 0 to 456, where red and blue are mixed half and half.
        EXPECT_TRUE(probe::near(image.pixel(228, y), 0xFF800080, 3));
    }
}

// With a white fill the black stroke is easy to tell apart. The far ends of both strokes are read
// at the last column and the last row, so a stroke that stops short fails.
TEST(ColorArea, OnlyTopLeftCornerIsRoundedAndOnlyTopAndLeftAreStroked) {
    ColorArea area;
    area.resize(457, 395);
    area.setFillColor(0xFFFFFFFF);
    const QImage image = probe::render(area);
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0) << "the rounded corner is outside";
    EXPECT_EQ(image.pixel(456, 0), 0xFF000000u) << "top stroke reaches the right corner";
    EXPECT_EQ(image.pixel(0, 394), 0xFF000000u) << "left stroke reaches the bottom";
    EXPECT_EQ(image.pixel(456, 200), 0xFFFFFFFFu) << "no stroke on the right";
    EXPECT_EQ(image.pixel(200, 394), 0xFFFFFFFFu) << "no stroke at the bottom";
    EXPECT_EQ(image.pixel(456, 394), 0xFFFFFFFFu) << "square bottom-right corner";
}

TEST(ColorArea, PictureMapsPixelForPixelAtDesignSize) {
    ColorArea area;
    area.resize(457, 395);
    const QImage picture = patterned({457, 395});
    area.setPicture(picture);
    area.setFillKind(ColorArea::FillKind::Picture);
    const QImage image = probe::render(area);
    // Mismatches are counted and checked once, as a shift by one pixel would otherwise print a
    // failure for nearly every one of some 180,000 pixels.
    int wrong = 0;
    // Row 0 and column 0 lie under the stroke; the corner is cut.
    for (int y = 1; y < 395; ++y)
        for (int x = 1; x < 457; ++x)
            if ((x >= 12 || y >= 12) && image.pixel(x, y) != picture.pixel(x, y))
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(ColorArea, PictureFollowsTheAreaWhenScaled) {
    ColorArea area;
    // Exactly twice the picture each way, so source pixel (x, y) fills a 2 x 2 block starting at
    // (2x, 2y). The checks read two opposite corners of that block, and (456, 394) reaches the
    // last pixel of the area.
    area.resize(914, 790);
    const QImage picture = patterned({457, 395});
    area.setPicture(picture);
    area.setFillKind(ColorArea::FillKind::Picture);
    QImage image = probe::render(area);
    for (const QPoint p : {QPoint(5, 5), QPoint(100, 17), QPoint(228, 197), QPoint(456, 394)}) {
        SCOPED_TRACE(p.x());
        EXPECT_EQ(image.pixel(2 * p.x(), 2 * p.y()), picture.pixel(p));
        EXPECT_EQ(image.pixel(2 * p.x() + 1, 2 * p.y() + 1), picture.pixel(p));
    }

    // Back at design size the mapping is one to one again.
    area.resize(457, 395);
    // A copy still stretched for the larger size would show source pixel (150, 150) at (300, 300).
    image = probe::render(area);
    EXPECT_EQ(image.pixel(300, 300), picture.pixel(300, 300));
    EXPECT_EQ(image.pixel(301, 300), picture.pixel(301, 300));
}

// Target column x takes source column x * source / target, rounded down. For 3 to 7, column 3
// gives 9 / 7, so 1, and column 5 gives 15 / 7, so 2. For 5 to 2, column 1 gives 5 / 2, so 2.
TEST(ColorArea, NearestNeighbourTakesTheFlooredSourceColumn) {
    struct Case {
        int source, target;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {3, 7, {0, 0, 0, 1, 1, 2, 2}},
        {5, 2, {0, 2}},
        {4, 4, {0, 1, 2, 3}},
        {15, 16, {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
    };
    for (const Case& c : cases) {
        // Packs both widths into one number for the failure message: 3 to 7 shows as 307, 15 to 16
        // as 1516.
        SCOPED_TRACE(c.source * 100 + c.target);
        QImage source(c.source, 1, QImage::Format_ARGB32);
        for (int x = 0; x < c.source; ++x)
            source.setPixel(x, 0, qRgb(x * 10, 0, 0));
        // The source has one row and the target three, so each target row must repeat it. Red
        // divided by 10 tells which source column a pixel came from.
        const QImage out = ColorArea::scaledNearest(source, QSize(c.target, 3));
        ASSERT_EQ(out.size(), QSize(c.target, 3));
        for (int x = 0; x < c.target; ++x)
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(qRed(out.pixel(x, y)), c.columns[std::size_t(x)] * 10) << x;
    }
    // A null source or a target with no width gives a null image instead of a failure.
    EXPECT_TRUE(ColorArea::scaledNearest(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(
        ColorArea::scaledNearest(QImage(1, 1, QImage::Format_ARGB32), QSize(0, 4)).isNull());
}

TEST(ColorArea, ReportsPointerMovesEnterLeaveAndDoubleClicks) {
    auto window = probe::host({600, 500});
    auto* area = new ColorArea(window.get());
    area->setGeometry(50, 40, 457, 395);
    QSignalSpy moved(area, &ColorArea::mouseMoved);
    QSignalSpy entered(area, &ColorArea::entered);
    QSignalSpy left(area, &ColorArea::left);
    QSignalSpy doubled(area, &ColorArea::doubleClicked);
    ASSERT_TRUE(probe::showAndWait(*window));

    // Starts outside the area, so that the next move crosses its edge and counts as entering.
    QTest::mouseMove(window->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window->windowHandle(), QPoint(50 + 100, 40 + 30));
    EXPECT_EQ(entered.count(), 1);
    ASSERT_GE(moved.count(), 1);
    // Positions are reported from the area's own corner: the window point (150, 70) less the
    // area's (50, 40) is (100, 30). The last report is read because more than one move may arrive.
    EXPECT_EQ(moved.last().at(0).toPointF(), QPointF(100, 30));
    // The second argument matches the area's width, which lets a receiver relate the position to
    // it.
    EXPECT_EQ(moved.last().at(1).toReal(), 457.0);

    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(50 + 200, 40 + 200));
    EXPECT_EQ(doubled.count(), 1);

    QTest::mouseMove(window->windowHandle(), QPoint(20, 20));
    EXPECT_EQ(left.count(), 1);
}
