// The real program sampling a square on a real X server: a desktop that holds a black and
// white dither, a gradient and a uniform patch; the colour kept for a square of 1, 5 and 11
// pixels against the test's own mean in linear light; + and - during a session, which change
// the square, are kept as the option and reach no other window.
#include "X11Support.h"
#include "XClient.h"

#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using tintaro::test::EventedProgram;
using tintaro::test::LimitMs;

// The desktop: a one-pixel dither left, a gradient and a uniform patch right; grey elsewhere,
// under the window, which shows at the screen's middle.
QRgb Desktop(int x, int y) {
    if (x < 400)
        return (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    if (x >= 1200 && x < 1600)
        return qRgb((x * 3) % 256, (y * 5) % 256, 0x40);
    if (x >= 1600)
        return qRgb(0x3C, 0x8D, 0xBC);
    return qRgb(0x80, 0x80, 0x80);
}

// The test's own mean: each channel's sRGB value turned to light by the standard's formula,
// averaged over the n x n square, turned back and rounded; as "#rrggbb", as css-hex prints.
QByteArray ReferenceMean(int cx, int cy, int n) {
    const auto light = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto encoded = [](double l) {
        const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
        return int(std::floor(c * 255 + 0.5));
    };
    double sum[3] = {0, 0, 0};
    for (int y = cy - n / 2; y <= cy + n / 2; ++y)
        for (int x = cx - n / 2; x <= cx + n / 2; ++x) {
            const QRgb c = Desktop(x, y);
            sum[0] += light(qRed(c));
            sum[1] += light(qGreen(c));
            sum[2] += light(qBlue(c));
        }
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", encoded(sum[0] / (n * n)),
                  encoded(sum[1] / (n * n)), encoded(sum[2] / (n * n)));
    return QByteArray(text);
}

class AreaSample : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyProgramApart(m_dir, m_exe, m_env));
        ASSERT_TRUE(m_client.connected());
        ASSERT_TRUE(m_client.paintRoot(Desktop));
        m_client.sync();
    }

    // A pick at (x, y) kept with Return, its colour printed as css-hex.
    QByteArray pickAt(int x, int y, const QStringList& sample) {
        EXPECT_TRUE(xdotool({"mousemove", QString::number(x), QString::number(y)}));
        EventedProgram tintaro;
        tintaro.start(m_exe, QStringList{"--pick", "--format", "css-hex"} + sample, m_env);
        if (!tintaro.waitForNext("pick-start"))
            return "(no session)";
        EXPECT_TRUE(xdotool({"key", "Return"}));
        if (!tintaro.waitForFinished(LimitMs()))
            return "(no end)";
        return tintaro.readAllStandardOutput().trimmed();
    }

    QTemporaryDir m_dir;
    QString m_exe;
    QProcessEnvironment m_env;
    XClient m_client;
};

TEST_F(AreaSample, ReturnKeepsTheSquaresMeanInLinearLight) {
    struct Case {
        const char* what;
        int x, y;
    } places[] = {
        {"the dither, on a white pixel", 101, 100},
        {"the dither, on a black pixel", 100, 100},
        {"the gradient", 1400, 800},
        {"the uniform patch", 1700, 200},
    };
    for (const Case& p : places)
        for (int n : {1, 5, 11}) {
            SCOPED_TRACE(testing::Message() << p.what << ", " << n << " x " << n);
            EXPECT_EQ(pickAt(p.x, p.y, {"--sample", QString::number(n)}),
                      ReferenceMean(p.x, p.y, n));
        }
    // The dither's mean is the grey the eye sees, not the encoded values' #808080.
    EXPECT_EQ(ReferenceMean(101, 100, 11), "#bcbcbc");
    EXPECT_EQ(ReferenceMean(1700, 200, 11), "#3c8dbc");
}

// Keypad + and -, and + and - of the main keyboard (Shift and = for + on this layout), change
// the square during a session, at once; the size reached is kept as the option; none of them
// reaches the window that has the keyboard, which still gets the other keys.
TEST_F(AreaSample, PlusAndMinusChangeTheSquareAndReachNoOtherWindow) {
    ASSERT_TRUE(xdotool({"mousemove", "101", "100"}));
    EventedProgram tintaro;
    tintaro.start(m_exe, {"--pick", "--format", "css-hex"}, m_env);
    ASSERT_TRUE(tintaro.waitForNext("pick-start"));
    ASSERT_TRUE(xdotool({"key", "KP_Add"}));
    ASSERT_TRUE(tintaro.waitForNext("pick-sample 3"));
    // Another program's window takes the keyboard, after the program's own has been shown and
    // has taken it as it maps.
    ASSERT_TRUE(m_client.openFocusedWindow(QRect(1650, 700, 200, 200)));
    struct Step {
        const char* key;
        const char* event;
    } steps[] = {
        {"plus", "pick-sample 5"},        {"KP_Subtract", "pick-sample 3"},
        {"minus", "pick-sample 1"},       {"KP_Add", "pick-sample 3"},
        {"KP_Add", "pick-sample 5"},      {"KP_Add", "pick-sample 7"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        ASSERT_TRUE(xdotool({"key", s.key}));
        ASSERT_TRUE(tintaro.waitForNext(s.event));
    }
    // The = key without Shift is not the program's: it reaches the focused window.
    const xcb_keycode_t equal = m_client.keycodeOf(0x003d);
    ASSERT_TRUE(xdotool({"key", "equal"}));
    EXPECT_TRUE(m_client.waitForKey(true, equal));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(tintaro.waitForFinished(LimitMs()));
    EXPECT_EQ(tintaro.exitCode(), 0);
    EXPECT_EQ(tintaro.readAllStandardOutput().trimmed(), ReferenceMean(101, 100, 7));
    // No press of them reached it (their releases do, as for the session's other keys: the
    // keyboard is given back at each press); = reached it for itself, never with Shift.
    for (xcb_keysym_t sym : {0xffab, 0xffad, 0x002d}) // KP_Add, KP_Subtract, minus
        for (const XClient::KeyEvent& e : m_client.keyEvents(m_client.keycodeOf(sym)))
            EXPECT_FALSE(e.press) << std::hex << sym;
    for (const XClient::KeyEvent& e : m_client.keyEvents(equal))
        EXPECT_FALSE(e.press && (e.state & XCB_MOD_MASK_SHIFT));
    QFile ini(m_dir.filePath(QStringLiteral("tintaro.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Sample=7\n"));
    // The next pick starts with it.
    EXPECT_EQ(pickAt(1400, 800, {}), ReferenceMean(1400, 800, 7));
}

} // namespace
