#include "widgets/ColorButton.h"

#include "PaintedWidgetProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tintaro::ColorButton;

namespace {

// Pixels in the number's place, top-left of the swatch, that stand out from the swatch.
int numberInk(const QImage& image, QRgb swatch) {
    int count = 0;
    for (int y = 1; y < 20; ++y)
        for (int x = 1; x < 13; ++x)
            count += !probe::near(image.pixel(x, y), swatch, 60) ? 1 : 0;
    return count;
}

} // namespace

TEST(ColorButton, ShowsItsColourInsideAGreyRoundedOutline) {
    ColorButton button;
    button.setColor(0xFF2080C0);
    const QImage image = probe::render(button);
    ASSERT_EQ(image.size(), QSize(38, 38));
    EXPECT_EQ(image.pixel(25, 25), 0xFF2080C0u);
    EXPECT_EQ(image.pixel(19, 0), 0xFF808080u);
    EXPECT_EQ(image.pixel(37, 19), 0xFF808080u);
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 200) << "rounded corner";
    EXPECT_EQ(button.color(), 0xFF2080C0u);
}

TEST(ColorButton, ShowsItsTagOverTheUpperLeftCorner) {
    struct Case {
        QRgb colour;
        int tag;
        bool shown;
    };
    const Case cases[] = {
        {0xFFFFFF80, 0, false},
        {0xFFFFFF80, 7, true},
        {0xFF000000, 3, true}, // an empty, black slot still shows its number
        {0xFF202060, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ColorButton button;
        button.setColor(c.colour);
        button.setTag(c.tag);
        const QImage image = probe::render(button);
        EXPECT_EQ(numberInk(image, c.colour) > 10, c.shown);
        // Nowhere else: the lower right stays plain.
        EXPECT_EQ(image.pixel(28, 28), c.colour);
    }
}

TEST(ColorButton, ReportsDoubleClickMenuEnterAndLeave) {
    auto window = probe::host({120, 80});
    auto* button = new ColorButton(window.get());
    button->move(40, 20);
    button->setTag(4);
    QSignalSpy doubled(button, &ColorButton::doubleClicked);
    QSignalSpy menu(button, &ColorButton::menuRequested);
    QSignalSpy entered(button, &ColorButton::entered);
    QSignalSpy left(button, &ColorButton::left);
    ASSERT_TRUE(probe::showAndWait(*window));
    QWindow* handle = window->windowHandle();

    QTest::mouseMove(handle, QPoint(5, 5));
    QTest::mouseMove(handle, QPoint(60, 40));
    EXPECT_EQ(entered.count(), 1);

    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(menu.count(), 0);

    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(60, 40));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.first().at(0).toPoint(), window->mapToGlobal(QPoint(60, 40)));
    EXPECT_EQ(doubled.count(), 1);

    QTest::mouseMove(handle, QPoint(110, 70));
    EXPECT_EQ(left.count(), 1);
}
