// The window's pick session on a real X server: the colour taken from a known picture on the
// root window, and the six keys taken from the focused window of another client and given back.
#include "TestForm.h"
#include "X11Support.h"
#include "XClient.h"

#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"

#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tintaro::TAlphaColor;
using tintaro::test::LimitMs;
using tintaro::test::TestForm;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr TAlphaColor before = 0xFF123456; // the main colour before each session
const QRect otherWindow(850, 450, 200, 150);

// Every pixel of the root has its own colour.
QRgb rootAt(int x, int y) {
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8));
}

class X11Pick : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_painter = std::make_unique<XClient>();
        s_painted = s_painter->connected() && s_painter->paintRoot(rootAt);
    }
    static void TearDownTestSuite() { s_painter.reset(); }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-xvfb";
        ASSERT_TRUE(s_painted) << "could not paint the root window";
        m_form = &m_window.open(QPoint(400, 300));
        m_form->SetMainColor(before, true);
        ASSERT_TRUE(m_other.connected());
        ASSERT_TRUE(m_other.openFocusedWindow(otherWindow));
    }

    void TearDown() override {
        if (m_form && m_form->state().pick.running)
            m_form->editor().cbPick->click();
    }

    static bool pointAt(int x, int y) {
        return xdotool({"mousemove", QString::number(x), QString::number(y)});
    }

    // Presses a key on the desktop, waits until the session has acted on it, then lets the
    // key go.
    ::testing::AssertionResult pressActed(const char* key, const std::function<bool()>& acted) {
        if (!xdotool({"keydown", QString::fromLatin1(key)}))
            return ::testing::AssertionFailure() << "xdotool failed";
        const bool done = QTest::qWaitFor(acted, LimitMs());
        syncQtConnection();
        if (!xdotool({"keyup", QString::fromLatin1(key)}))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!done)
            return ::testing::AssertionFailure() << "the session did not act on " << key;
        return ::testing::AssertionSuccess();
    }

    // A press of Tab reaches the focused window: nothing of ours holds the keys any more.
    bool tabReachesTheFocusedWindow() {
        return xdotool({"key", "Tab"}) && m_other.waitForKey(true, m_other.keycodeOf(0xff09));
    }

    static inline std::unique_ptr<XClient> s_painter;
    static inline bool s_painted = false;
    TestForm m_window{TestForm::Platform::Real};
    XClient m_other;
    TTintaroMain* m_form = nullptr;
};

TEST_F(X11Pick, TheColourTakenIsThePixelUnderThePointer) {
    const int r = screenWidth - 1, b = screenHeight - 1;
    const QPoint points[] = {{0, 0},     {r, 0},      {0, b},    {r, b},   {960, 0},
                             {0, 540},   {r, 540},    {960, b},  {1, 1},   {r - 1, b - 1},
                             {300, 200}, {1700, 900}, {7, 1000}, {1913, 6}};
    m_form->editor().cbPick->click();
    ASSERT_TRUE(m_form->state().pick.running)
        << m_window.errorBoxes().join(QLatin1Char('\n')).toStdString();
    for (const QPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        ASSERT_TRUE(pointAt(p.x(), p.y()));
        m_form->tPickTimer();
        EXPECT_EQ(m_form->mainColor(), rootAt(p.x(), p.y()) | 0xFF000000u);
    }
}

// Each key pressed while another client's window has the focus: the session acts on it, that
// window sees only the release, and once the session is over the keys are its own again.
TEST_F(X11Pick, TheSixKeysReachTheSessionAndComeBackAfterIt) {
    struct Case {
        const char* key;
        xcb_keysym_t sym; // 0: keycode 49, left of the digit 1
        bool ends;
    };
    const Case cases[] = {{"Escape", 0xff1b, true},    {"Return", 0xff0d, true},
                          {"BackSpace", 0xff08, true}, {"Tab", 0xff09, false},
                          {"grave", 0, false},         {"space", 0x0020, false}};
    const QPoint at(300, 200);
    const TAlphaColor sampled = rootAt(at.x(), at.y()) | 0xFF000000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        ASSERT_TRUE(pointAt(at.x(), at.y()));
        m_form->editor().cbPick->click();
        ASSERT_TRUE(m_form->state().pick.running)
            << m_window.errorBoxes().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->mainColor() == sampled; }, LimitMs()));
        const std::string key = c.key;
        const std::function<bool()> acted = [&]() -> bool {
            if (key == "Escape")
                return !m_form->state().pick.running && m_form->mainColor() == before;
            if (key == "Return")
                return !m_form->state().pick.running;
            if (key == "BackSpace" || key == "grave")
                return m_form->palette().Palette[1]->color() == sampled &&
                       m_form->state().pick.running == (key == "grave");
            if (key == "Tab")
                return m_form->state().pick.saveMainColor == sampled;
            return m_form->state().pick.fixedPick;
        };
        ASSERT_TRUE(pressActed(c.key, acted));
        const xcb_keycode_t code = c.sym ? m_other.keycodeOf(c.sym) : xcb_keycode_t(49);
        ASSERT_TRUE(m_other.waitForKey(false, code));
        for (const XClient::KeyEvent& e : m_other.keyEvents(code))
            EXPECT_FALSE(e.press) << "the focused window got the press";
        if (!c.ends)
            m_form->editor().cbPick->click(); // the button ends it
        EXPECT_FALSE(m_form->state().pick.running);
        EXPECT_TRUE(tabReachesTheFocusedWindow());
    }
}

TEST_F(X11Pick, AKeyHeldByAnotherClientGivesTheErrorAndNoSession) {
    const xcb_keycode_t space = m_other.keycodeOf(0x0020);
    ASSERT_TRUE(m_other.grabKey(space, 0));
    m_form->editor().cbPick->click();
    m_other.ungrabKey(space, 0);
    ASSERT_EQ(m_window.errorBoxes().size(), 1);
    EXPECT_TRUE(m_window.errorBoxes()[0].startsWith(QStringLiteral("Echec de l'assertion")));
    EXPECT_FALSE(m_form->state().pick.running);
    EXPECT_EQ(m_form->mainColor(), before);
    EXPECT_TRUE(tabReachesTheFocusedWindow()); // nothing was left taken
}

// The keypad's Enter ends the session keeping the sampled colour, with each combination of
// Shift, Control, Lock and NumLock that the other keys are taken with.
TEST_F(X11Pick, KeypadEnterEndsTheSessionWithEveryModifierCombination) {
    const QPoint at(300, 200);
    const TAlphaColor sampled = rootAt(at.x(), at.y()) | 0xFF000000u;
    const xcb_keycode_t keypadEnter = m_other.keycodeOf(0xff8d);
    ASSERT_NE(keypadEnter, 0);
    for (unsigned subset = 0; subset < 16; ++subset) {
        const bool shift = subset & 1, control = subset & 2, lock = subset & 4, num = subset & 8;
        SCOPED_TRACE(testing::Message() << "shift " << shift << " control " << control << " lock "
                                        << lock << " numlock " << num);
        SetUp();
        ASSERT_TRUE(pointAt(at.x(), at.y()));
        m_form->editor().cbPick->click();
        ASSERT_TRUE(m_form->state().pick.running);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->mainColor() == sampled; }, LimitMs()));
        const auto toggleLocks = [&] {
            return (!lock || xdotool({"key", "Caps_Lock"})) &&
                   (!num || xdotool({"key", "Num_Lock"}));
        };
        ASSERT_TRUE(toggleLocks());
        // Held around the whole press and release, so that the release shows them too.
        const QString held = QStringList{shift ? "shift" : "", control ? "ctrl" : ""}
                                 .filter(QRegularExpression("."))
                                 .join(QLatin1Char('+'));
        const bool down = held.isEmpty() || xdotool({"keydown", held});
        const bool acted =
            down && pressActed("KP_Enter", [&] {
                return !m_form->state().pick.running && m_form->mainColor() == sampled;
            });
        const bool released = m_other.waitForKey(false, keypadEnter);
        const bool up = held.isEmpty() || xdotool({"keyup", held});
        ASSERT_TRUE(toggleLocks()); // off again before anything can stop the test
        ASSERT_TRUE(down && up);
        ASSERT_TRUE(released);
        EXPECT_TRUE(acted);
        const std::uint16_t wanted =
            (shift ? XCB_MOD_MASK_SHIFT : 0) | (control ? XCB_MOD_MASK_CONTROL : 0) |
            (lock ? XCB_MOD_MASK_LOCK : 0) | (num ? m_other.numLockMask() : 0);
        for (const XClient::KeyEvent& e : m_other.keyEvents(keypadEnter)) {
            EXPECT_FALSE(e.press) << "the focused window got the press";
            EXPECT_EQ(e.state & 0xff, wanted) << "the combination was not the one asked for";
        }
    }
}

const QString sharedNotice = QStringLiteral("Un autre programme a aussi reçu la touche");

// While another client holds the whole keyboard (an open menu, say), the server gives it every
// key and no grab of ours fires; X11 cannot keep the key from it. The session still acts on
// each of the keys, and the message line says that another program got it too.
TEST_F(X11Pick, KeysReachTheSessionWhileAnotherClientHoldsTheKeyboard) {
    struct Case {
        const char* key;
        xcb_keysym_t sym; // 0: keycode 49, left of the digit 1
    };
    const Case cases[] = {{"Return", 0xff0d},  {"Escape", 0xff1b}, {"BackSpace", 0xff08},
                          {"Tab", 0xff09},     {"grave", 0},       {"space", 0x0020},
                          {"KP_Enter", 0xff8d}};
    const QPoint at(300, 200);
    const TAlphaColor sampled = rootAt(at.x(), at.y()) | 0xFF000000u;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        ASSERT_TRUE(pointAt(at.x(), at.y()));
        m_form->editor().cbPick->click();
        ASSERT_TRUE(m_form->state().pick.running);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->mainColor() == sampled; }, LimitMs()));
        ASSERT_TRUE(m_other.grabKeyboard());
        const std::string key = c.key;
        const std::function<bool()> acted = [&]() -> bool {
            if (m_form->message() != sharedNotice)
                return false;
            if (key == "Escape")
                return !m_form->state().pick.running && m_form->mainColor() == before;
            if (key == "Return" || key == "KP_Enter")
                return !m_form->state().pick.running && m_form->mainColor() == sampled;
            if (key == "BackSpace" || key == "grave")
                return m_form->palette().Palette[1]->color() == sampled &&
                       m_form->state().pick.running == (key == "grave");
            if (key == "Tab")
                return m_form->state().pick.saveMainColor == sampled;
            return m_form->state().pick.fixedPick;
        };
        const bool done = pressActed(c.key, acted);
        const xcb_keycode_t code = c.sym ? m_other.keycodeOf(c.sym) : xcb_keycode_t(49);
        EXPECT_TRUE(m_other.waitForKey(true, code)) << "the holder of the keyboard got no press";
        m_other.ungrabKeyboard();
        EXPECT_TRUE(done);
        if (m_form->state().pick.running)
            m_form->editor().cbPick->click();
        EXPECT_TRUE(tabReachesTheFocusedWindow());
    }
}

// The notice stays while the session samples new colours; once the other client lets the
// keyboard go, keys are taken again, acted on once, and the notice goes.
TEST_F(X11Pick, KeysAreTakenAgainOnceTheKeyboardIsLetGo) {
    const QPoint at(300, 200), next(310, 207);
    const TAlphaColor sampled = rootAt(at.x(), at.y()) | 0xFF000000u;
    const TAlphaColor sampledNext = rootAt(next.x(), next.y()) | 0xFF000000u;
    ASSERT_TRUE(pointAt(at.x(), at.y()));
    m_form->editor().cbPick->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_form->mainColor() == sampled; }, LimitMs()));
    ASSERT_TRUE(m_other.grabKeyboard());
    const bool tab =
        pressActed("Tab", [&] { return m_form->state().pick.saveMainColor == sampled; });
    ASSERT_TRUE(pointAt(next.x(), next.y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_form->mainColor() == sampledNext; }, LimitMs()));
    m_other.ungrabKeyboard();
    ASSERT_TRUE(tab);
    EXPECT_EQ(m_form->message(), sharedNotice);

    const xcb_keycode_t space = m_other.keycodeOf(0x0020);
    ASSERT_TRUE(pressActed("space", [&] { return m_form->state().pick.fixedPick; }));
    EXPECT_TRUE(m_form->message().isEmpty());
    ASSERT_TRUE(m_other.waitForKey(false, space));
    for (const XClient::KeyEvent& e : m_other.keyEvents(space))
        EXPECT_FALSE(e.press) << "the focused window got the press";
    // Acted on once: a second toggle would have unfrozen the zone. Once Qt has handled every
    // event of the key, a second report of it would wait for the next tick, or be acted on.
    ASSERT_TRUE(qtCaughtUp());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_form->state().pick.key == tintaro::PickKey::None; },
                                LimitMs()));
    EXPECT_TRUE(m_form->state().pick.fixedPick);
    EXPECT_TRUE(m_form->state().pick.running);

    ASSERT_TRUE(pressActed("Escape", [&] { return !m_form->state().pick.running; }));
    EXPECT_EQ(m_form->mainColor(), sampled); // the colour kept by Tab
    EXPECT_TRUE(m_form->message().isEmpty());
}

} // namespace
