/*
 * Runs the fake screen and the fake key capture on their own, with no form around them. A picture
 * whose pixels encode their coordinates goes into the screen, so a grabbed pixel shows by its
 * colour where it was read. The key capture must be started before a press counts, and a signal
 * spy checks which presses reached a receiver.
 */
#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace tintaro {
namespace {

// Every pixel tells its own coordinates, and the picture is half transparent.
QImage coordinatePicture(int width, int height) {
    // Red holds x and green holds y in 8 bits each, so coordinates above 255 would wrap and no
    // longer be unique.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x, y, 7, 128));
    }
    return picture;
}

struct GrabCase {
    // Also the suffix of the generated test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    QRect rect;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrabCase; otherwise failures print raw bytes.
void PrintTo(const GrabCase& c, std::ostream* os) {
    *os << c.name;
}

class FakeScreenGrab : public ::testing::TestWithParam<GrabCase> {};

TEST_P(FakeScreenGrab, ReadsTheRectangleOrRefusesIt) {
    const GrabCase& c = GetParam();
    FakeScreenSource screen(coordinatePicture(40, 30));
    screen.setDesktopSize({50, 30}); // columns 40..49 lie beyond the picture

    const QImage image = screen.grab(c.rect);

    // A refused rectangle is recorded too, so this comes before the split on validity.
    ASSERT_EQ(screen.grabs(), QList<QRect>{c.rect});
    if (!c.valid) {
        EXPECT_TRUE(image.isNull());
        return;
    }
    ASSERT_EQ(image.size(), c.rect.size());
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int sx = c.rect.x() + x, sy = c.rect.y() + y;
            // qRgb is opaque: source pixel (3, 4) with alpha 128 must come back as 0xFF030407, its
            // channels not blended. In BottomRightCorner, columns 35 to 39 come from the picture
            // and 40 to 49 are black.
            const QRgb want = sx < 40 ? qRgb(sx, sy, 7) : qRgb(0, 0, 0);
            ASSERT_EQ(image.pixel(x, y), want) << "at " << sx << "," << sy;
        }
    }
}

// The limits are exact: 17 + 13 = 30 rows just fits, 18 + 13 = 31 is refused whole rather than
// clipped.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FakeScreenGrab,
    ::testing::Values(GrabCase{"TopLeftCorner", QRect(0, 0, 15, 13), true},
                      GrabCase{"BottomRightCorner", QRect(35, 17, 15, 13), true},
                      GrabCase{"OnePixel", QRect(49, 29, 1, 1), true},
                      GrabCase{"WholeDesktop", QRect(0, 0, 50, 30), true},
                      GrabCase{"BeyondTheLeftEdge", QRect(-1, 0, 15, 13), false},
                      GrabCase{"BeyondTheBottomEdge", QRect(0, 18, 15, 13), false},
                      GrabCase{"Empty", QRect(3, 3, 0, 5), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FakeScreenSource, ReportsWhatTheTestSets) {
    FakeScreenSource screen(coordinatePicture(20, 10));
    EXPECT_EQ(screen.desktopSize(), QSize(20, 10));
    EXPECT_EQ(screen.scale(), 1.0);

    screen.setScale(1.25);
    screen.setPointerPosition({12.5, 3.0});
    screen.setPicture(coordinatePicture(8, 6));
    // The new picture resets the desktop size, while the scale and pointer set before it stay.
    EXPECT_EQ(screen.desktopSize(), QSize(8, 6));
    EXPECT_EQ(screen.pointerPosition(), QPointF(12.5, 3.0));
    EXPECT_EQ(screen.scale(), 1.25);
}

TEST(FakeScreenSource, UnreadableScreenGivesNullImagesUntilReadableAgain) {
    FakeScreenSource screen(coordinatePicture(20, 10));
    screen.setReadable(false);
    EXPECT_TRUE(screen.grab(QRect(0, 0, 4, 4)).isNull());
    screen.setReadable(true);
    EXPECT_EQ(screen.grab(QRect(2, 3, 4, 4)).pixel(0, 0), qRgb(2, 3, 7));
    // The unreadable grab counts as well.
    EXPECT_EQ(screen.grabs().size(), 2);
}

using Key = KeyCapture::Key;

TEST(FakeKeyCapture, DeliversPressesOnlyWhileActive) {
    FakeKeyCapture keys;
    QSignalSpy spy(&keys, &KeyCapture::keyPressed);

    EXPECT_FALSE(keys.press(Key::Escape));
    ASSERT_TRUE(keys.start());
    EXPECT_TRUE(keys.isActive());
    EXPECT_TRUE(keys.errorString().isEmpty());
    EXPECT_TRUE(keys.press(Key::Tab));
    EXPECT_TRUE(keys.press(Key::TwoSuperior));
    keys.stop();
    // A repeated stop must do no harm.
    keys.stop();
    EXPECT_FALSE(keys.isActive());
    EXPECT_FALSE(keys.press(Key::Return));

    // The presses before the start and after the stop emitted nothing, nor were they kept for
    // later.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<Key>(), Key::Tab);
    EXPECT_EQ(spy.at(1).at(0).value<Key>(), Key::TwoSuperior);
}

TEST(FakeKeyCapture, FailedStartTakesNothingUntilAllowedAgain) {
    FakeKeyCapture keys;
    QSignalSpy spy(&keys, &KeyCapture::keyPressed);
    keys.setStartFailure(QStringLiteral("touche prise"));

    EXPECT_FALSE(keys.start());
    EXPECT_FALSE(keys.isActive());
    EXPECT_EQ(keys.errorString(), QStringLiteral("touche prise"));
    EXPECT_FALSE(keys.press(Key::Space));

    keys.setStartFailure({});
    EXPECT_TRUE(keys.start());
    EXPECT_TRUE(keys.errorString().isEmpty());
    EXPECT_TRUE(keys.press(Key::Space));
    EXPECT_EQ(spy.count(), 1);
    // The failed start is counted too.
    EXPECT_EQ(keys.startCount(), 2);
}

TEST(FakeKeyCapture, ReceiverMayStopTheCaptureFromThePress) {
    FakeKeyCapture keys;
    // The connection is direct, so the capture stops inside press(), which must still report the
    // key as delivered.
    QObject::connect(&keys, &KeyCapture::keyPressed, &keys, [&keys] { keys.stop(); });
    ASSERT_TRUE(keys.start());

    EXPECT_TRUE(keys.press(Key::Return));
    EXPECT_FALSE(keys.isActive());
    EXPECT_FALSE(keys.press(Key::Return));
}

} // namespace
} // namespace tintaro
