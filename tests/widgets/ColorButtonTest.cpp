/*
 * Renders swatches into images to check their colour, outline and number, then drives swatches in
 * a shown window with simulated input and counts the signals they send. The painting tests never
 * show the button, because probe::render draws it straight into an image. The input tests place
 * the button in a host window, attach their spies, and only then show it. Mouse events go to the
 * window handle, so their points are window coordinates, while image pixels count from the
 * button's own corner.
 */
#include "widgets/ColorButton.h"

#include "PaintedWidgetProbe.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tintaro::ColorButton;

namespace {

// Pixels in the number's place, top-left of the swatch, that stand out from the swatch.
int numberInk(const QImage& image, QRgb swatch) {
    // Covers columns 1 to 12 and rows 1 to 19, 228 pixels in all, leaving out row and column 0,
    // where the outline runs. A pixel counts once any channel, alpha included, is more than 60
    // away from the swatch.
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
    // The size is asserted first because the fixed positions below, such as column 37 as the right
    // edge, hold only for a 38 x 38 image.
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
    // Tag 0 means no number. The light and dark swatches check that the number stands out on both,
    // so one fixed ink colour would not pass.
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
        // The threshold of ten tolerates a few stray pixels in the untagged case, yet a drawn
        // digit must exceed it.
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

    // Starts outside the button, so that the next move crosses its edge and counts as exactly one
    // enter.
    QTest::mouseMove(handle, QPoint(5, 5));
    QTest::mouseMove(handle, QPoint(60, 40));
    EXPECT_EQ(entered.count(), 1);

    QTest::mouseDClick(handle, Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(menu.count(), 0);

    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(60, 40));
    // Stops here if no signal came, since first() on an empty spy is invalid.
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.first().at(0).toPoint(), window->mapToGlobal(QPoint(60, 40)));
    EXPECT_EQ(doubled.count(), 1);

    QTest::mouseMove(handle, QPoint(110, 70));
    EXPECT_EQ(left.count(), 1);
}

// From the keyboard: Enter, keypad Enter and Space act as a double-click, the Menu key and
// Shift+F10 ask for the menu under the swatch, the arrows, Home and End for a neighbour; other
// keys and other modifiers do none of it. A click does not take the focus.
TEST(ColorButton, KeysActAsThePointerDoes) {
    auto window = probe::host({120, 80});
    auto* button = new ColorButton(window.get());
    button->setGeometry(40, 20, 31, 31);
    QSignalSpy doubled(button, &ColorButton::doubleClicked);
    QSignalSpy menu(button, &ColorButton::menuRequested);
    QSignalSpy step(button, &ColorButton::stepRequested);
    auto* other = new QWidget(window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(100, 60, 10, 10);
    ASSERT_TRUE(probe::showAndWait(*window));
    // A widget reports focus only while its window is active, so the hasFocus() checks depend on
    // this wait.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
    // The point lies inside the button, which spans x 40 to 70 and y 20 to 50. Focus was put on
    // the other widget first, so a button that took it on click would be noticed.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_TRUE(other->hasFocus());
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int doubled, menu;
        int step; // 0: none
    };
    const Case cases[] = {
        {Qt::Key_Return, {}, 1, 0, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 1, 0, 0},
        {Qt::Key_Space, {}, 1, 0, 0},
        {Qt::Key_Menu, {}, 0, 1, 0},
        {Qt::Key_F10, Qt::ShiftModifier, 0, 1, 0},
        {Qt::Key_Left, {}, 0, 0, -1},
        {Qt::Key_Up, {}, 0, 0, -1},
        {Qt::Key_Right, {}, 0, 0, 1},
        {Qt::Key_Down, {}, 0, 0, 1},
        {Qt::Key_Home, {}, 0, 0, -ColorButton::FarStep},
        {Qt::Key_End, {}, 0, 0, ColorButton::FarStep},
        {Qt::Key_F10, {}, 0, 0, 0},
        {Qt::Key_Return, Qt::ControlModifier, 0, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 0, 0, 0},
        {Qt::Key_A, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(int(c.key) | int(c.mods)).toString().toStdString());
        // The spies live across all cases, so they are emptied before each key to make the counts
        // and first() refer to that key alone.
        doubled.clear();
        menu.clear();
        step.clear();
        QTest::keyClick(button, c.key, c.mods);
        EXPECT_EQ(doubled.count(), c.doubled);
        ASSERT_EQ(menu.count(), c.menu);
        if (c.menu) {
            // The expected point is the button's left edge and the first row below it: y 20 plus
            // height 31 gives 51 in the window.
            EXPECT_EQ(menu.first().at(0).toPoint(), window->mapToGlobal(QPoint(40, 20 + 31)));
        }
        // Home and End must send one signal carrying the whole FarStep, not a run of single steps.
        ASSERT_EQ(step.count(), c.step ? 1 : 0);
        if (c.step) {
            EXPECT_EQ(step.first().at(0).toInt(), c.step);
        }
    }
}
