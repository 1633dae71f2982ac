/*
 * Checks what the screen source made by PlatformFactory reads from the X root window: its size,
 * its scale, the pointer and the pixels. A separate X client first paints the root with a colour
 * computed from each pixel's coordinates, so a grab is compared with the formula and needs no
 * reference image. SetUp stops a test when Qt is not on xcb or the painting failed, and the
 * expected numbers hold only for a root of 1920 by 1080.
 */
#include "X11Support.h"
#include "XClient.h"

#include "platform/PlatformFactory.h"

#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

namespace tintaro {
namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

// Every pixel of the root tells its coordinates: x and y low bytes in red and green, their high
// bits in blue.
QRgb patternAt(int x, int y) {
    // At (1919, 1079), that is 0x77f and 0x437, red is 0x7f, green 0x37 and blue 0x74. No two
    // pixels share a colour as long as both coordinates stay below 4096.
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

class X11Screen : public ::testing::Test {
protected:
    // Runs once for each suite built on this fixture, so X11ScreenGrab connects and paints again.
    static void SetUpTestSuite() {
        s_painter = std::make_unique<XClient>();
        s_painted = s_painter->connected() && s_painter->paintRoot(patternAt);
    }
    static void TearDownTestSuite() { s_painter.reset(); }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-xvfb";
        ASSERT_TRUE(s_painted) << "could not paint the root window";
        ASSERT_TRUE(PlatformFactory::isX11());
        m_screen = PlatformFactory::createScreenSource();
    }

    static inline std::unique_ptr<XClient> s_painter;
    static inline bool s_painted = false;
    std::unique_ptr<ScreenSource> m_screen;
};

TEST_F(X11Screen, DesktopIsTheWholeRootWindow) {
    EXPECT_EQ(m_screen->desktopSize(), QSize(screenWidth, screenHeight));
    EXPECT_EQ(m_screen->scale(), 1.0);
}

TEST_F(X11Screen, PointerIsReadInScreenPixels) {
    const QPoint positions[] = {{0, 0}, {1919, 1079}, {1, 1078}, {1500, 3}, {960, 540}};
    for (const QPoint& p : positions) {
        // xdotool moves the pointer from its own connection, so the position is polled until it
        // matches.
        ASSERT_TRUE(xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_screen->pointerPosition() == QPointF(p); }))
            << "pointer at " << p.x() << "," << p.y() << ", read "
            << m_screen->pointerPosition().x() << "," << m_screen->pointerPosition().y();
    }
}

struct GrabCase {
    const char* name;
    QRect rect;
};

void PrintTo(const GrabCase& c, std::ostream* os) {
    *os << c.name;
}

class X11ScreenGrab : public X11Screen, public ::testing::WithParamInterface<GrabCase> {};

TEST_P(X11ScreenGrab, ReadsEveryPixelOfTheRectangle) {
    const QRect rect = GetParam().rect;
    const QImage image = m_screen->grab(rect);

    ASSERT_EQ(image.size(), rect.size());
    // In this format QImage::pixel gives an opaque alpha, as qRgb does in patternAt, so whole
    // values can be compared.
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QRgb want = patternAt(rect.x() + x, rect.y() + y);
            // The order of the && matters: only a mismatch is counted, and only the first five are
            // printed, while the total is checked below.
            if (image.pixel(x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "screen pixel " << rect.x() + x << "," << rect.y() + y << ": got "
                              << std::hex << image.pixel(x, y) << ", want " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The corner cases end exactly on the border, as 1905 + 15 = 1920 and 1067 + 13 = 1080, so a
// bounds check that is one too strict fails here.
INSTANTIATE_TEST_SUITE_P(Rectangles, X11ScreenGrab,
                         ::testing::Values(GrabCase{"TopLeftCorner", QRect(0, 0, 15, 13)},
                                           GrabCase{"TopRightCorner", QRect(1905, 0, 15, 13)},
                                           GrabCase{"BottomLeftCorner", QRect(0, 1067, 15, 13)},
                                           GrabCase{"BottomRightCorner", QRect(1891, 1055, 29, 25)},
                                           GrabCase{"TopEdge", QRect(950, 0, 29, 25)},
                                           GrabCase{"LeftEdge", QRect(0, 530, 8, 13)},
                                           GrabCase{"LastPixel", QRect(1919, 1079, 1, 1)},
                                           GrabCase{"BottomRow", QRect(0, 1079, 1920, 1)},
                                           GrabCase{"WholeScreen", QRect(0, 0, 1920, 1080)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Screen, RectangleLeavingTheScreenGivesANullImage) {
    // Several cases miss by a single pixel, as 1906 + 15 = 1921 and 1068 + 13 = 1081; others lie
    // wholly outside or are empty.
    const QRect refused[] = {QRect(1906, 0, 15, 13),  QRect(-1, 0, 15, 13), QRect(0, 1068, 15, 13),
                             QRect(-20, -20, 10, 10), QRect(1920, 0, 1, 1), QRect(5, 5, 0, 0),
                             QRect(0, 0, 1921, 1080)};
    for (const QRect& rect : refused) {
        EXPECT_TRUE(m_screen->grab(rect).isNull())
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }
    // The connection is still sound afterwards.
    const QImage image = m_screen->grab(QRect(7, 9, 2, 2));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(1, 1), patternAt(8, 10));
}

} // namespace
} // namespace tintaro
