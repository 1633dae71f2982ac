#include "widgets/TitleBarButton.h"

#include "PaintedWidgetProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tintaro::TitleBarButton;
using Glyph = TitleBarButton::Glyph;

TEST(TitleBarButton, DrawsItsOwnGlyph) {
    struct Case {
        Glyph glyph;
        QPoint ink;   // on the glyph
        QPoint blank; // clear of it
    };
    const Case cases[] = {
        {Glyph::Close, {14, 10}, {14, 13}},   // the crossing of the two strokes
        {Glyph::Minimize, {14, 12}, {14, 8}}, // the bar near the bottom
        {Glyph::Help, {14, 13}, {11, 12}},    // the dot under the hook
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.glyph));
        TitleBarButton button(c.glyph);
        const QImage image = probe::render(button);
        ASSERT_EQ(image.size(), QSize(28, 18));
        EXPECT_TRUE(probe::dark(image.pixel(c.ink)));
        EXPECT_LT(qAlpha(image.pixel(c.blank)), 60);
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "transparent at rest";
    }
    // Each glyph has ink where the others have none.
    TitleBarButton minimize(Glyph::Minimize);
    EXPECT_FALSE(probe::dark(probe::render(minimize).pixel(14, 10)));
}

TEST(TitleBarButton, HoverFillIsSetByItsOwner) {
    const QRgb fills[] = {0xFFC40000, 0xE0E0E0E0, 0x00000000};
    TitleBarButton button(Glyph::Close);
    for (const QRgb fill : fills) {
        button.setFillColor(fill);
        const QImage image = probe::render(button);
        EXPECT_TRUE(probe::near(image.pixel(2, 2), fill, 1)) << std::hex << fill;
        EXPECT_TRUE(probe::near(image.pixel(26, 16), fill, 1)) << std::hex << fill;
        EXPECT_TRUE(probe::dark(image.pixel(14, 10)));
    }
}

TEST(TitleBarButton, ReportsClicksEnterAndLeave) {
    auto window = probe::host({100, 40});
    auto* button = new TitleBarButton(Glyph::Minimize, window.get());
    button->move(40, 1);
    QSignalSpy clicked(button, &TitleBarButton::clicked);
    QSignalSpy entered(button, &TitleBarButton::entered);
    QSignalSpy left(button, &TitleBarButton::left);
    ASSERT_TRUE(probe::showAndWait(*window));
    QWindow* handle = window->windowHandle();

    QTest::mouseMove(handle, QPoint(5, 5));
    QTest::mouseMove(handle, QPoint(50, 10));
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 0);
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(clicked.count(), 1);

    // Pressed on it, released elsewhere: no click. A right click is no click either.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(90, 30));
    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(50, 10));
    EXPECT_EQ(clicked.count(), 1);

    // Every enter is paired with a leave once the pointer is away.
    QTest::mouseMove(handle, QPoint(5, 30));
    EXPECT_GE(left.count(), 1);
    EXPECT_EQ(left.count(), entered.count());
}
