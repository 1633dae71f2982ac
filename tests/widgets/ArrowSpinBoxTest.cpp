/*
 * Drives the spin box through its setters, simulated mouse clicks and keys, and checks both the
 * value held and the stepped signal. The rule running through the tests is that a value set by the
 * program changes the box silently, while a step made by the user is reported with the new value.
 * Rounding, limiting to the range and the repeat of a held button are covered as well.
 */
#include "widgets/ArrowSpinBox.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using tintaro::ArrowSpinBox;

namespace {

// Points inside the upper and the lower arrow, in the box's own coordinates. They suit the size
// hint, so tests that click resize the box to it first.
const QPoint upper(10, 5);
const QPoint lower(10, 30);

struct Set {
    int max;
    double input;
    int expected;
};

// Half to even, then limited to 0..max; a whole number equal to the one held (0 here) raises
// nothing.
const Set sets[] = {
    {255, 0.4, 0},     {255, 0.5, 0},     {255, 1.5, 2},
    {255, 2.5, 2},     {255, 254.5, 254}, {255, 255.5, 255},
    {255, 300, 255},   {255, -5, 0},      {100, 127, 100},
    {360, 359.5, 360}, {255, 1e300, 255}, {255, std::numeric_limits<double>::quiet_NaN(), 0},
};

TEST(ArrowSpinBox, SetValueRoundsHalfToEvenAndClampsWithoutEcho) {
    for (const Set& s : sets) {
        SCOPED_TRACE(testing::Message() << "max " << s.max << " value " << s.input);
        ArrowSpinBox box;
        box.setMaximum(s.max);
        QSignalSpy spy(&box, &ArrowSpinBox::stepped);
        box.setValue(s.input);
        EXPECT_EQ(box.value(), s.expected);
        // Both values round back to the one held: for an expected 2, 2.4 and 1.6 each give 2.
        box.setValue(s.expected + 0.4);
        box.setValue(s.expected - 0.4);
        EXPECT_EQ(box.value(), s.expected) << "same whole number again";
        EXPECT_EQ(spy.count(), 0) << "the program's value is not reported";
    }
}

// The first click finds the box at 0 and reports nothing, the upper clicks give 1, 2, 3 and then
// stop, the left click below gives 2, and the right button is ignored.
TEST(ArrowSpinBox, ClicksStepByOneWithinTheRange) {
    ArrowSpinBox box;
    box.resize(box.sizeHint());
    box.setMaximum(3);
    QSignalSpy spy(&box, &ArrowSpinBox::stepped);
    QTest::mouseClick(&box, Qt::LeftButton, {}, lower); // already at 0
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(&box, Qt::LeftButton, {}, upper); // the fourth stops at 3
    }
    QTest::mouseClick(&box, Qt::LeftButton, {}, lower);
    QTest::mouseClick(&box, Qt::RightButton, {}, lower);
    QList<int> seen;
    for (const QList<QVariant>& call : spy) {
        seen << call.at(0).toInt();
    }
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 2}));

    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.value(), 1);
    // A page step is larger than the room left, so it stops at the maximum of 3. It is still a
    // single report, which with the Down key makes 4 + 2 = 6.
    QTest::keyClick(&box, Qt::Key_PageUp);
    EXPECT_EQ(box.value(), 3);
    EXPECT_EQ(spy.count(), 6);
}

TEST(ArrowSpinBox, LoweredMaximumClampsSilently) {
    ArrowSpinBox box;
    box.setMaximum(360);
    box.setValue(200);
    QSignalSpy spy(&box, &ArrowSpinBox::stepped);
    box.setMaximum(255); // still within
    EXPECT_EQ(box.value(), 200);
    box.setMaximum(100);
    EXPECT_EQ(box.value(), 100);
    box.setMaximum(255); // raising it again leaves the value
    EXPECT_EQ(box.value(), 100);
    // A negative maximum is taken as 0, which pulls the value down with it.
    box.setMaximum(-3);
    EXPECT_EQ(box.maximum(), 0);
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ArrowSpinBox, HeldButtonRepeatsWhileThePointerStaysOnIt) {
    ArrowSpinBox box;
    box.resize(box.sizeHint());
    box.setMaximum(1000);
    // Small delays let several repeats fit into the waits below, so a repeat that failed to stop
    // would show.
    box.setAutoRepeatDelays(20, 5);

    QTest::mousePress(&box, Qt::LeftButton, {}, upper);
    EXPECT_EQ(box.value(), 1) << "the press itself steps once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.value() >= 5; }, 5000));

    QTest::mouseMove(&box, lower); // off the held button: repeats pause
    // Read after the move, since the number of repeats that ran during the wait is not known
    // beforehand.
    const int paused = box.value();
    QTest::qWait(60);
    EXPECT_EQ(box.value(), paused);

    QTest::mouseMove(&box, upper);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.value() >= paused + 3; }, 5000));

    QTest::mouseRelease(&box, Qt::LeftButton, {}, upper);
    const int released = box.value();
    QTest::qWait(60);
    EXPECT_EQ(box.value(), released);

    QTest::mousePress(&box, Qt::LeftButton, {}, lower);
    // The value was at least 5 at the pause and rose by 3 or more afterwards, so there is room for
    // three steps down before 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.value() <= released - 3; }, 5000));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, lower);
}

} // namespace
