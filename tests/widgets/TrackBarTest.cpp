/*
 * Checks a slider's value arithmetic first, then how presses, drags, keys and the wheel turn into
 * values, and last what it paints. Tables hold the cases, and each case gets a fresh TrackBar so
 * that no value or grab carries over. A QSignalSpy on moved separates the two sources of change:
 * values set by the program stay silent, while the user's are reported once per change. Range and
 * step are set before the value, because setValue rounds and limits with what is in force at that
 * moment.
 */
#include "widgets/TrackBar.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tintaro::TrackBar;

namespace {

// The minimum is 0 in all rows. Worked at step 0.5: 0.75 is 1.5 steps and goes to 2, giving 1.0,
// while 1.25 is 2.5 steps and also goes to 2, giving 1.0 again. NaN compares false with
// everything, so it has its own row and must end at the minimum.
struct Rounding {
    double step, max, input, expected;
};

// A value becomes round(v / step) * step, the exact half going to the even multiple,
// then is limited to the range.
const Rounding roundings[] = {
    {0.5, 360, 0.25, 0.0},
    {0.5, 360, 0.75, 1.0},
    {0.5, 360, 1.25, 1.0},
    {0.5, 360, 210.2, 210.0},
    {0.5, 360, 210.75, 211.0},
    {0.5, 360, 211.25, 211.0},
    {0.5, 360, 359.8, 360.0},
    {0.5, 360, 360.25, 360.0},
    {0.5, 360, 400, 360.0},
    {0.5, 100, -0.25, 0.0},
    {0.5, 100, -7, 0.0},
    {1, 255, 12.5, 12.0},
    {1, 255, 127.5, 128.0},
    {1, 255, 254.5, 254.0},
    {1, 255, 255.5, 255.0},
    {1, 255, 1e300, 255.0},
    {1, 255, -std::numeric_limits<double>::infinity(), 0.0},
    {1, 255, std::numeric_limits<double>::quiet_NaN(), 0.0},
};

TEST(TrackBar, ValueIsRoundedToTheStepHalfToEvenAndLimitedAndNotEchoed) {
    for (const Rounding& r : roundings) {
        SCOPED_TRACE(testing::Message() << "step " << r.step << " value " << r.input);
        TrackBar bar;
        bar.setRange(0, r.max);
        bar.setStep(r.step);
        QSignalSpy spy(&bar, &TrackBar::moved);
        bar.setValue(r.input);
        EXPECT_EQ(bar.value(), r.expected);
        // A quarter step is below the half, so it cannot reach the next multiple; at the top,
        // 255.25 comes back to 255.
        bar.setValue(r.expected + r.step / 4); // rounds back to the same multiple
        EXPECT_EQ(bar.value(), r.expected);
        EXPECT_EQ(spy.count(), 0) << "the program's value is not reported";
    }
}

TEST(TrackBar, NewRangeOrStepBringsTheValueBack) {
    TrackBar bar;
    bar.setRange(0, 255);
    bar.setValue(200);
    QSignalSpy spy(&bar, &TrackBar::moved);
    // The held 200 lies above the new maximum and is cut to 100 without another setValue.
    bar.setRange(0, 100);
    EXPECT_EQ(bar.value(), 100.0);
    bar.setStep(0.5);
    bar.setValue(2.5);
    // 2.5 is no multiple of the new step, and as an exact half it goes to the even 2.
    bar.setStep(1);
    EXPECT_EQ(bar.value(), 2.0);
    // The value is divided by the step, so a step that is not above zero is ignored and the 1 set
    // before stays.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        bar.setStep(bad);
    }
    EXPECT_EQ(bar.step(), 1.0);
    // The ends are swapped into 10 to 50, and the held 2, now below the range, rises to 10.
    bar.setRange(50, 10); // either order
    EXPECT_EQ(bar.minimum(), 10.0);
    EXPECT_EQ(bar.maximum(), 50.0);
    EXPECT_EQ(bar.value(), 10.0);
    EXPECT_EQ(spy.count(), 0); // the program's changes, none reported
}

struct Press {
    bool turned;
    double max, step;
    int y; // on a 26 x 252 slider; the thumb's centre travels from 7.5 to 244.5
    double expected;
};

// At y 67 the pointer is 59.5 / 237 = 0.251 of the way down: 64.02 of 255 gives 64, and turned 255
// - 64.02 gives 191. At y 126 it is exactly half way, 127.5, which goes to the even 128. Rows 2
// and 250 lie beyond the thumb's travel and give the ends.
const Press presses[] = {
    {false, 255, 1, 2, 0},       {false, 255, 1, 250, 255},   {false, 255, 1, 126, 128},
    {false, 255, 1, 67, 64},     {true, 255, 1, 2, 255},      {true, 255, 1, 250, 0},
    {true, 255, 1, 67, 191},     {false, 360, 0.5, 126, 180}, {true, 360, 0.5, 67, 269.5},
    {false, 360, 0.5, 67, 90.5}, {true, 100, 0.5, 185, 25.0},
};

TEST(TrackBar, PressOnTheTrackJumpsToThePointer) {
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << (p.turned ? "turned " : "") << p.max << " y " << p.y);
        TrackBar bar;
        bar.resize(bar.sizeHint());
        bar.setRange(0, p.max);
        bar.setStep(p.step);
        bar.setTurned(p.turned);
        // Both values put the thumb's centre near y 114, at least 11 pixels from each y in the
        // table. A press on the thumb itself would grab it without a jump.
        bar.setValue(p.turned ? 0.55 * p.max : 0.45 * p.max); // thumb mid-way, off the pointer
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(13, p.y));
        EXPECT_EQ(bar.value(), p.expected);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(13, p.y));
        EXPECT_EQ(bar.value(), p.expected);
    }
}

TEST(TrackBar, DragNotifiesEveryChangeAndStopsAtRelease) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        TrackBar bar;
        bar.resize(26, 504); // twice the design height: positions scale with the widget
        bar.setRange(0, 255);
        bar.setTurned(turned);
        QSignalSpy spy(&bar, &TrackBar::moved);
        // The middle of the track is 127.5 in either direction, so both runs start by reporting
        // 128.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(13, 252));
        QTest::mouseMove(&bar, QPoint(13, 3));
        QTest::mouseMove(&bar, QPoint(13, 4)); // the same value: no notification
        // Below the widget's bottom edge the drag still holds, and the value stops at the end of
        // the range.
        QTest::mouseMove(&bar, QPoint(13, 600));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(13, 600));
        QTest::mouseMove(&bar, QPoint(13, 252));
        const QList<double> expected =
            turned ? QList<double>{128, 255, 0} : QList<double>{128, 0, 255};
        QList<double> seen;
        for (const QList<QVariant>& call : spy) {
            seen << call.at(0).toDouble();
        }
        EXPECT_EQ(seen, expected);
    }
}

TEST(TrackBar, GrabbingTheThumbDoesNotJump) {
    TrackBar bar;
    bar.resize(bar.sizeHint());
    bar.setRange(0, 255);
    bar.setValue(128); // thumb centre at 7.5 + 237 * 128 / 255 = 126.46
    QSignalSpy spy(&bar, &TrackBar::moved);
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(13, 130));
    EXPECT_EQ(spy.count(), 0);
    // The press was 3.54 pixels below the thumb's centre, and the drag keeps that offset: 93 * 255
    // / 237 = 100.06, and 128 - 100.06 rounds to 28. Centring the thumb on the pointer would give
    // 32 instead.
    QTest::mouseMove(&bar, QPoint(13, 130 - 93)); // 93 pixels up: 100 values
    EXPECT_EQ(bar.value(), 28.0);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(13, 130 - 93));
}

TEST(TrackBar, KeysAndWheelMoveTheThumbOnScreen) {
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned);
        TrackBar bar;
        bar.setRange(0, 255);
        bar.setTurned(turned);
        bar.setValue(100);
        QSignalSpy spy(&bar, &TrackBar::moved);
        const double down = turned ? -1 : 1; // a move down the screen in value
        QTest::keyClick(&bar, Qt::Key_Down);
        EXPECT_EQ(bar.value(), 100 + down);
        QTest::keyClick(&bar, Qt::Key_Up);
        // A page is ten steps, counted from 100 because Up has just undone Down.
        QTest::keyClick(&bar, Qt::Key_PageDown);
        EXPECT_EQ(bar.value(), 100 + 10 * down);

        // An angle delta of 120 is one wheel notch, and a positive one moves the thumb one step up
        // the screen: 110 to 109, or 90 to 91 when turned.
        QWheelEvent away(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&bar, &away);
        EXPECT_EQ(bar.value(), 100 + 9 * down);

        QTest::keyClick(&bar, Qt::Key_Home);
        EXPECT_EQ(bar.value(), turned ? 255.0 : 0.0);
        QTest::keyClick(&bar, Qt::Key_End);
        EXPECT_EQ(bar.value(), turned ? 0.0 : 255.0);
        // Down, Up, PageDown, the wheel, Home and End make the six.
        EXPECT_EQ(spy.count(), 6) << "each key and the wheel reported as the user's move";
        QTest::keyClick(&bar, Qt::Key_End); // already there
        EXPECT_EQ(spy.count(), 6);
    }
}

struct Shade {
    TrackBar::Kind kind;
    bool turned;
    double at; // along the thumb's travel on screen, 0 top, 1 bottom
    QRgb expected;
};

const Shade shades[] = {
    {TrackBar::Kind::Red, false, 0, 0xFF2424},
    {TrackBar::Kind::Red, false, 1, 0xA02020},
    {TrackBar::Kind::Red, true, 0, 0xA02020},
    {TrackBar::Kind::Green, false, 0, 0x6FFC6E},
    {TrackBar::Kind::Blue, false, 1, 0x1038A0},
    {TrackBar::Kind::Hue, false, 0, 0xFF0000},
    {TrackBar::Kind::Hue, false, 1.0 / 3, 0x00FF00},
    {TrackBar::Kind::Hue, true, 1.0 / 3, 0x0000FF},
    {TrackBar::Kind::Hue, true, 1, 0xFF0000},
    {TrackBar::Kind::BlackWhite, true, 0, 0xFFFFFF},
    {TrackBar::Kind::BlackWhite, true, 1, 0x000000},
    {TrackBar::Kind::BlackWhite, false, 0.5, 0x808080},
    {TrackBar::Kind::Alpha, true, 0, 0x000000},
};

TEST(TrackBar, TrackShowsTheColourOfTheValueAtEachPlace) {
    for (const Shade& s : shades) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(s.kind) << (s.turned ? " turned " : " ") << s.at);
        TrackBar bar(s.kind);
        bar.resize(bar.sizeHint());
        bar.setTurned(s.turned);
        bar.setRange(0, 100);
        // Turned 25 and unturned 75 both centre the thumb near y 185, away from the sampled rows
        // 7, 86, 126 and 244.
        bar.setValue(s.turned ? 25 : 75); // the thumb out of the way, three quarters down
        const QImage image = bar.grab().toImage();
        const QRgb pixel = image.pixel(13, static_cast<int>(7.5 + s.at * 237));
        // The expected colours leave the top byte zero, so alpha is not compared. The tolerance
        // covers the cut to a whole pixel row: on the hue track one row changes a channel by about
        // 6.5, and half a row is lost at most here.
        for (const int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((pixel >> shift) & 0xFF),
                        static_cast<int>((s.expected >> shift) & 0xFF), 6)
                << "channel at bit " << shift;
        }
    }
}

// A listener may set the slider again from inside the notification (a spin box snapping it to
// a whole number): the value it sets wins and is not reported back.
TEST(TrackBar, ValueSetFromInsideTheNotificationWins) {
    TrackBar bar;
    bar.setRange(0, 360);
    bar.setStep(0.5);
    bar.setTurned(true);
    bar.setValue(211);
    QList<double> seen;
    QObject::connect(&bar, &TrackBar::moved, [&](double v) {
        seen << v;
        // The inner setValue must not emit, or 212 would appear in seen as well. The key handler
        // must also not write its own 211.5 back once the listener returns.
        if (v == 211.5) {
            bar.setValue(212);
        }
    });
    QTest::keyClick(&bar, Qt::Key_Up); // turned: up is half a degree more
    EXPECT_EQ(bar.value(), 212.0);
    EXPECT_EQ(seen, (QList<double>{211.5}));
}

} // namespace
