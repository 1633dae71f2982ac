// Tintaro killed in the middle of a pick session: X drops its key grabs with its connection,
// so the six keys reach the focused window again at once.
#include "X11Support.h"
#include "XClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

constexpr xcb_keycode_t leftOfOne = 49;

std::vector<xcb_keycode_t> sixKeys(const XClient& x) {
    return {x.keycodeOf(0xff1b), x.keycodeOf(0xff0d), x.keycodeOf(0xff08),
            x.keycodeOf(0xff09), x.keycodeOf(0x0020), leftOfOne};
}

// How many of the six keys, with every combination of Shift, Control, Lock and NumLock, x can
// grab now; it gives them back at once.
int grabbable(XClient& x) {
    const std::uint16_t bits[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_LOCK,
                                  x.numLockMask()};
    int count = 0;
    for (xcb_keycode_t code : sixKeys(x))
        for (unsigned subset = 0; subset < 16; ++subset) {
            std::uint16_t modifiers = 0;
            for (unsigned bit = 0; bit < 4; ++bit)
                modifiers |= (subset & (1u << bit)) ? bits[bit] : 0;
            if (x.grabKey(code, modifiers)) {
                x.ungrabKey(code, modifiers);
                ++count;
            }
        }
    return count;
}

} // namespace

TEST(KilledProgram, KeysComeBackWhenTintaroDiesDuringASession) {
    XClient other;
    ASSERT_TRUE(other.connected());
    // A copy of the program in a folder of its own: it starts on the default place, a quarter
    // of the 1920 x 1080 screen in, 480 x 384.
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("tintaro"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TINTARO_EXE), exe));
    tintaro::test::EventedProgram tintaro;
    tintaro.start(exe, {});
    ASSERT_TRUE(tintaro.waitForStarted());
    // Drawn and shown where it is clicked.
    ASSERT_TRUE(tintaro.waitForNext("first-paint"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return xdotool({"search", "--onlyvisible", "--name", "^Tintaro$"});
        },
        tintaro::test::LimitMs()));

    // The pick button: design (13, 28) 38 x 38 in 588 units, at 480 / 588.
    const int x = 480 + (13 + 19) * 480 / 588, y = 270 + (28 + 19) * 384 / 468;
    ASSERT_TRUE(xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"}));
    ASSERT_TRUE(tintaro.waitForNext("pick-start"));
    ASSERT_EQ(grabbable(other), 0) << "the session did not take the six keys";
    ASSERT_TRUE(xdotool({"mousemove", "1500", "900"}));

    ::kill(tintaro.processId(), SIGKILL);
    ASSERT_TRUE(tintaro.waitForFinished(tintaro::test::LimitMs()));
    // Every key and combination is free again, and a key press reaches the focused window.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grabbable(other) == 6 * 16; }, tintaro::test::LimitMs()));
    ASSERT_TRUE(other.openFocusedWindow(QRect(100, 100, 200, 100)));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(other.waitForKey(true, other.keycodeOf(0xff1b)));
}
