/*
 * Checks the bubble in three ways: the path returned by outline(), the pixels of a rendered image,
 * and where mouse events go when it covers another control. Text is judged by counting dark pixels
 * in chosen rows and columns, so the tests depend on the layout but not on exact glyph shapes. As
 * the outline is dark too, the counts either keep clear of it or are compared with a bubble that
 * has no text.
 */
#include "widgets/Callout.h"

#include "PaintedWidgetProbe.h"

#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using tintaro::Callout;

namespace {

// Counts the presses and moves that reach it.
class Target final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int moves = 0;

protected:
    // Neither handler calls the base class, which would ignore the press and let it travel on to
    // the parent.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

// Covers the whole image, outline included, so the result means something only beside another
// count.
int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += probe::dark(image.pixel(x, y));
    return count;
}

} // namespace

TEST(Callout, LetsThePointerThroughToTheControlBelow) {
    auto window = probe::host({300, 200});
    auto* below = new Target(window.get());
    below->setGeometry(0, 0, 300, 200);
    // Without tracking, a widget gets move events only while a button is held, and the plain move
    // below would not be counted.
    below->setMouseTracking(true);
    // Created after the target under the same parent, so it is stacked above it. It spans 50 to
    // 159 across and 50 to 99 down, which puts the point (80, 70) under the bubble.
    auto* bubble = new Callout(window.get());
    bubble->setGeometry(50, 50, 110, 50);
    bubble->setText(QStringLiteral("Vide"));
    ASSERT_TRUE(probe::showAndWait(*window));

    EXPECT_EQ(window->childAt(QPoint(80, 70)), below);
    QTest::mouseMove(window->windowHandle(), QPoint(80, 70));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(80, 70));
    EXPECT_EQ(below->presses, 1);
    // At least one, because the click may bring a move of its own.
    EXPECT_GE(below->moves, 1);
}

TEST(Callout, DrawsABodyWithAPointerOnTheRight) {
    QWidget parent;
    Callout bubble(&parent);
    bubble.resize(110, 50);
    // The argument matches the height the bubble was resized to. The path is tested first, as pure
    // geometry, then the painted result.
    const QPainterPath outline = bubble.outline(50);
    EXPECT_TRUE(outline.contains(QPointF(50, 25)));
    EXPECT_TRUE(outline.contains(QPointF(105, 9.5))) << "near the pointer's tip";
    EXPECT_FALSE(outline.contains(QPointF(105, 30))) << "beside the body, below the pointer";
    EXPECT_FALSE(outline.contains(QPointF(111, 9.5)));
    // Together with the point at x 111 being outside, this puts the tip within the last pixels of
    // the 110 wide bubble.
    EXPECT_GE(outline.boundingRect().right(), 109);

    const QImage image = probe::render(bubble);
    EXPECT_EQ(image.pixel(10, 25), 0xFFE0E0E0u);
    EXPECT_TRUE(probe::near(image.pixel(104, 9), 0xFFE0E0E0, 8));
    // Beside the body and below the pointer nothing is filled, so even a wide tolerance must not
    // match the body colour.
    EXPECT_FALSE(probe::near(image.pixel(104, 40), 0xFFE0E0E0, 40));
}

TEST(Callout, ShowsItsLinesAndFitsTheShortHeight) {
    QWidget parent;
    Callout bubble(&parent);
    bubble.resize(110, 50);
    bubble.setText(QString());
    // The baseline: with no text, the dark pixels are those of the outline.
    const int outlineOnly = darkPixels(probe::render(bubble));
    bubble.setText(QStringLiteral("#FF7F00\n255, 127, 0\n30°, 100%, 50%"));
    const QImage three = probe::render(bubble);
    EXPECT_GT(darkPixels(three), outlineOnly + 100);
    // Ink on the top, middle and bottom lines, all left of the pointer.
    const auto inkInRows = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 2; x < 95; ++x)
                count += probe::dark(three.pixel(x, y));
        return count;
    };
    EXPECT_GT(inkInRows(3, 15), 10);
    EXPECT_GT(inkInRows(19, 30), 10);
    EXPECT_GT(inkInRows(34, 46), 10);

    bubble.resize(110, 28);
    bubble.setText(QStringLiteral("Vide"));
    const QImage empty = probe::render(bubble);
    EXPECT_EQ(empty.height(), 28);
    EXPECT_TRUE(probe::near(empty.pixel(5, 27), 0xFF000000, 90)) << "bottom outline is drawn";
    // The lower bubble has a shorter outline than the baseline's, hence the loose limit of half
    // that count.
    EXPECT_GT(darkPixels(empty), outlineOnly / 2);
}

TEST(Callout, ShrinksALineTooWideForTheBody) {
    QWidget parent;
    Callout bubble(&parent);
    bubble.resize(110, 50);
    bubble.setText(QStringLiteral("#FFFFFF\n255, 255, 255\n360°, 100%, 100%"));
    const QImage image = probe::render(bubble);
    // Every line fits: a clear column stays on each side of the text inside the outline,
    // where a cut line would run to the edge.
    int atEdges = 0;
    // Columns 2 and 94 lie just inside the body's left and right edges. The first and last three
    // rows are skipped because the outline runs across them.
    for (int y = 3; y < 47; ++y)
        atEdges +=
            (probe::dark(image.pixel(2, y)) ? 1 : 0) + (probe::dark(image.pixel(94, y)) ? 1 : 0);
    EXPECT_EQ(atEdges, 0);
}

TEST(Callout, ShrinksOnlyTheLineTooWide) {
    QWidget parent;
    Callout bubble(&parent);
    // Higher than in the other tests, to make room for four lines.
    bubble.resize(110, 64);
    // The ink's width on the rows of the top line.
    const auto topLineWidth = [&](const QString& text) {
        bubble.setText(text);
        const QImage image = probe::render(bubble);
        // Start values that any dark pixel replaces. Without ink the width comes out negative, -1
        // - 110 = -111, which the check for more than 30 below catches.
        int left = image.width(), right = -1;
        for (int y = 3; y < 17; ++y)
            for (int x = 2; x < 95; ++x)
                if (probe::dark(image.pixel(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    // Ends in a line break, so the text appended by each call becomes the fourth line.
    const QString colour = QStringLiteral("00 00 FF\n0, 0, 255\n240\u00B0 100% 50%\n");
    const int beside = topLineWidth(colour + QStringLiteral("Contraste"));
    EXPECT_GT(beside, 30);
    // The long fourth line has to shrink, and the top line must keep its width to the pixel. A
    // single scale applied to the whole text would make it narrower.
    EXPECT_EQ(topLineWidth(colour + QStringLiteral("Contraste 21,0:1 AAA wider still")), beside);
}

// With the pointer on top the body hangs below it, the tip where the owner asked (kept clear
// of the rounded corners), the text below the pointer.
TEST(Callout, DrawsAPointerOnTheTopWhereAsked) {
    QWidget parent;
    Callout bubble(&parent);
    bubble.resize(110, 41);
    // The second argument is where the tip should be, counted from the left edge.
    bubble.setPointer(Callout::Side::Top, 19);
    const QPainterPath outline = bubble.outline(41);
    EXPECT_TRUE(outline.contains(QPointF(19, 3))) << "near the tip";
    EXPECT_FALSE(outline.contains(QPointF(40, 3))) << "beside the pointer, above the body";
    EXPECT_TRUE(outline.contains(QPointF(105, 20))) << "the body takes the whole width";
    EXPECT_FALSE(outline.contains(QPointF(105, 9.5))) << "no pointer left on the right";
    EXPECT_LE(outline.boundingRect().top(), 1);

    bubble.setText(QStringLiteral("Vide"));
    const QImage image = probe::render(bubble);
    EXPECT_EQ(image.pixel(95, 20), 0xFFE0E0E0u) << "the body, right of the text";
    EXPECT_TRUE(probe::near(image.pixel(19, 4), 0xFFE0E0E0, 8)) << "inside the pointer";
    EXPECT_FALSE(probe::near(image.pixel(60, 4), 0xFFE0E0E0, 40)) << "beside the pointer";
    // The text in the body, none of it in the pointer's rows (the body's outline aside).
    int above = 0, below = 0;
    // Columns 30 to 79 keep clear of the pointer around x 19. Rows 12 to 14 are left out for the
    // body's upper outline, and the loop stops at row 38, before the lower one.
    for (int y = 0; y < 39; ++y)
        for (int x = 30; x < 80; ++x)
            if (y < 12 || y > 14)
                (y < 12 ? above : below) += probe::dark(image.pixel(x, y));
    EXPECT_EQ(above, 0);
    EXPECT_GT(below, 10);

    // A tip asked for at the very edge stays clear of the rounded corner.
    bubble.setPointer(Callout::Side::Top, 0);
    // Asked for at 0, the tip is moved right far enough for (10, 3) to lie inside the pointer, and
    // no part of the path sticks out on the left.
    const QPainterPath edge = bubble.outline(41);
    EXPECT_TRUE(edge.contains(QPointF(10, 3)));
    EXPECT_GE(edge.boundingRect().left(), 0);
}
