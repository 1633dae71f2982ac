#include "X11Support.h"
#include "XClient.h"

#include "platform/PlatformFactory.h"

#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace tintaro {
namespace {

using Key = KeyCapture::Key;

constexpr xcb_keysym_t escapeSym = 0xff1b;
constexpr xcb_keysym_t tabSym = 0xff09;
constexpr xcb_keysym_t returnSym = 0xff0d;
constexpr xcb_keysym_t keypadEnterSym = 0xff8d;
constexpr xcb_keycode_t leftOfOne = 49;

// A focused window of another client, and a capture whose presses are recorded.
class X11Keys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-xvfb";
        ASSERT_TRUE(m_other.connected());
        ASSERT_TRUE(m_other.openFocusedWindow(QRect(850, 450, 200, 150)));
        m_capture = PlatformFactory::createKeyCapture();
        connect(m_capture.get());
    }

    void connect(KeyCapture* capture) {
        QObject::connect(capture, &KeyCapture::keyPressed,
                         [this](Key key) { m_received.push_back(key); });
        QObject::connect(capture, &KeyCapture::sharedKeyPressed,
                         [this](Key key) { m_shared.push_back(key); });
    }

    // Presses keys (an xdotool key name, maybe with modifiers) and waits until the capture
    // has it; then releases it once the capture has given the keyboard back.
    ::testing::AssertionResult pressTaken(const QString& keys, xcb_keycode_t keycode) {
        const std::size_t before = m_received.size();
        if (!xdotool({"keydown", keys}))
            return ::testing::AssertionFailure() << "xdotool keydown failed";
        if (!QTest::qWaitFor([&] { return m_received.size() > before; }, test::LimitMs()))
            return ::testing::AssertionFailure() << "the capture did not get " << qPrintable(keys);
        syncQtConnection();
        if (!xdotool({"keyup", keys}))
            return ::testing::AssertionFailure() << "xdotool keyup failed";
        if (!m_other.waitForKey(false, keycode))
            return ::testing::AssertionFailure()
                   << "the focused window did not get the release of " << qPrintable(keys);
        return ::testing::AssertionSuccess();
    }

    // Every keycode and modifier combination the capture takes.
    std::vector<xcb_keycode_t> ourKeycodes() const {
        return {m_other.keycodeOf(escapeSym),     m_other.keycodeOf(returnSym),
                m_other.keycodeOf(0xff08),        m_other.keycodeOf(tabSym),
                m_other.keycodeOf(0x0020),        leftOfOne,
                m_other.keycodeOf(keypadEnterSym)};
    }
    std::vector<std::uint16_t> combinations() const {
        const std::uint16_t bits[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_LOCK,
                                      m_other.numLockMask()};
        std::vector<std::uint16_t> all;
        for (unsigned subset = 0; subset < 16; ++subset) {
            std::uint16_t modifiers = 0;
            for (unsigned bit = 0; bit < 4; ++bit)
                modifiers |= (subset & (1u << bit)) ? bits[bit] : 0;
            all.push_back(modifiers);
        }
        return all;
    }

    // How many of the capture's key and modifier combinations the other client can grab: X
    // lets it grab only those the capture does not hold. Gives its own grabs back.
    std::size_t grabbableByOtherClient() {
        std::size_t count = 0;
        for (xcb_keycode_t code : ourKeycodes()) {
            for (std::uint16_t modifiers : combinations()) {
                if (m_other.grabKey(code, modifiers)) {
                    m_other.ungrabKey(code, modifiers);
                    ++count;
                }
            }
        }
        return count;
    }
    bool otherClientCanGrabAll() { return grabbableByOtherClient() == ourKeycodes().size() * 16; }

    XClient m_other;
    std::unique_ptr<KeyCapture> m_capture;
    std::vector<Key> m_received;
    std::vector<Key> m_shared;
};

struct KeyCase {
    const char* name;
    const char* keys; // as xdotool names them
    xcb_keysym_t sym; // of the key itself, without its modifiers
    Key expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class X11KeyTaken : public X11Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(X11KeyTaken, PressGoesToUsAndReleaseToTheFocusedWindow) {
    const KeyCase& c = GetParam();
    const xcb_keycode_t keycode = c.sym ? m_other.keycodeOf(c.sym) : leftOfOne;
    ASSERT_TRUE(m_capture->start()) << m_capture->errorString().toStdString();

    ASSERT_TRUE(pressTaken(QString::fromLatin1(c.keys), keycode));

    EXPECT_EQ(m_received, std::vector<Key>{c.expected});
    EXPECT_TRUE(m_shared.empty());
    const std::vector<XClient::KeyEvent> seen = m_other.keyEvents(keycode);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].press);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, X11KeyTaken,
    ::testing::Values(KeyCase{"Escape", "Escape", escapeSym, Key::Escape},
                      KeyCase{"Return", "Return", 0xff0d, Key::Return},
                      KeyCase{"BackSpace", "BackSpace", 0xff08, Key::Backspace},
                      KeyCase{"Tab", "Tab", tabSym, Key::Tab},
                      KeyCase{"Space", "space", 0x0020, Key::Space},
                      KeyCase{"LeftOfOne", "grave", 0, Key::TwoSuperior},
                      KeyCase{"KeypadEnter", "KP_Enter", keypadEnterSym, Key::Return},
                      KeyCase{"ShiftTab", "shift+Tab", tabSym, Key::Tab},
                      KeyCase{"ControlEscape", "ctrl+Escape", escapeSym, Key::Escape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11Keys, KeysAreTakenWithNumLockOn) {
    ASSERT_TRUE(xdotool({"key", "Num_Lock"}));
    ASSERT_TRUE(m_capture->start());
    const xcb_keycode_t tab = m_other.keycodeOf(tabSym);

    const bool taken = pressTaken("Tab", tab);
    m_capture->stop();
    ASSERT_TRUE(xdotool({"key", "Num_Lock"}));

    ASSERT_TRUE(taken);
    EXPECT_EQ(m_received, std::vector<Key>{Key::Tab});
    const std::vector<XClient::KeyEvent> seen = m_other.keyEvents(tab);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].state & m_other.numLockMask(), 0) << "NumLock was not on";
}

TEST_F(X11Keys, AltTabIsLeftToTheFocusedWindow) {
    ASSERT_TRUE(m_capture->start());
    const xcb_keycode_t tab = m_other.keycodeOf(tabSym);

    ASSERT_TRUE(xdotool({"key", "alt+Tab"}));
    // Events keep their order: once Escape reached us, an Alt+Tab taken would have too.
    ASSERT_TRUE(pressTaken("Escape", m_other.keycodeOf(escapeSym)));

    EXPECT_EQ(m_received, std::vector<Key>{Key::Escape});
    const std::vector<XClient::KeyEvent> seen = m_other.keyEvents(tab);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].press);
    EXPECT_NE(seen[0].state & XCB_MOD_MASK_1, 0);
}

TEST_F(X11Keys, OtherKeysStillReachTheFocusedWindow) {
    ASSERT_TRUE(m_capture->start());
    const xcb_keycode_t a = m_other.keycodeOf('a');

    ASSERT_TRUE(xdotool({"key", "a"}));

    EXPECT_TRUE(m_other.waitForKey(true, a));
    EXPECT_TRUE(m_other.waitForKey(false, a));
}

TEST_F(X11Keys, EndingTheCaptureGivesEveryKeyBack) {
    const xcb_keycode_t tab = m_other.keycodeOf(tabSym);
    enum class End { Stop, StopTwice, Destroy };
    for (End end : {End::Stop, End::StopTwice, End::Destroy}) {
        SCOPED_TRACE(int(end));
        if (!m_capture) {
            m_capture = PlatformFactory::createKeyCapture();
            connect(m_capture.get());
        }
        ASSERT_TRUE(m_capture->start());
        ASSERT_TRUE(m_capture->isActive());
        EXPECT_EQ(grabbableByOtherClient(), 0u) << "some combination is not held";

        if (end == End::Destroy) {
            m_capture.reset();
        } else {
            m_capture->stop();
            if (end == End::StopTwice)
                m_capture->stop();
            EXPECT_FALSE(m_capture->isActive());
        }

        EXPECT_TRUE(otherClientCanGrabAll());
    }
    m_other.closeWindow();
    ASSERT_TRUE(m_other.openFocusedWindow(QRect(850, 450, 200, 150)));
    ASSERT_TRUE(xdotool({"key", "Tab"}));
    EXPECT_TRUE(m_other.waitForKey(true, tab));
    EXPECT_TRUE(m_received.empty());
}

struct HeldCase {
    const char* name;
    xcb_keysym_t sym; // 0 for the key left of the digit 1
    std::uint16_t modifiers;
    const char* reason;
};

void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class X11KeyHeldElsewhere : public X11Keys, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(X11KeyHeldElsewhere, StartFailsAndTakesNothing) {
    const HeldCase& c = GetParam();
    const xcb_keycode_t keycode = c.sym ? m_other.keycodeOf(c.sym) : leftOfOne;
    const std::uint16_t modifiers = c.modifiers == 0xffff ? m_other.numLockMask() : c.modifiers;
    ASSERT_TRUE(m_other.grabKey(keycode, modifiers));

    EXPECT_FALSE(m_capture->start());
    EXPECT_FALSE(m_capture->isActive());
    EXPECT_EQ(m_capture->errorString(), QString::fromUtf8(c.reason));

    m_other.ungrabKey(keycode, modifiers);
    EXPECT_TRUE(otherClientCanGrabAll());
    // Once the other client lets the key go, the capture starts.
    EXPECT_TRUE(m_capture->start()) << m_capture->errorString().toStdString();
    EXPECT_TRUE(m_capture->errorString().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, X11KeyHeldElsewhere,
    ::testing::Values(
        HeldCase{"TabWithControlShift", tabSym, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT,
                 "Une autre application s'est réservé la touche Tab : la capture du clavier "
                 "est impossible."},
        HeldCase{"LeftOfOneAlone", 0, 0,
                 "Une autre application s'est réservé la touche ² : la capture du clavier est "
                 "impossible."},
        HeldCase{"EscapeWithNumLock", escapeSym, 0xffff,
                 "Une autre application s'est réservé la touche Échap : la capture du clavier "
                 "est impossible."}),
    [](const auto& info) { return std::string(info.param.name); });

// While another client holds the whole keyboard no passive grab fires, and the server gives
// that client every key: each press is still told, once, as shared; never as taken as well.
TEST_F(X11Keys, KeysSeenWhileAnotherClientHoldsTheKeyboardAreToldOnceAsShared) {
    struct Press {
        const char* keys;
        xcb_keysym_t sym; // 0: the key left of the digit 1
        Key expected;
    };
    const Press presses[] = {
        {"Return", returnSym, Key::Return},
        {"Escape", escapeSym, Key::Escape},
        {"BackSpace", 0xff08, Key::Backspace},
        {"Tab", tabSym, Key::Tab},
        {"grave", 0, Key::TwoSuperior},
        {"space", 0x0020, Key::Space},
        {"KP_Enter", keypadEnterSym, Key::Return},
        {"shift+Tab", tabSym, Key::Tab},
        {"ctrl+Escape", escapeSym, Key::Escape},
    };
    ASSERT_TRUE(m_capture->start());
    ASSERT_TRUE(m_other.grabKeyboard());
    std::vector<Key> expected;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.keys);
        const xcb_keycode_t code = p.sym ? m_other.keycodeOf(p.sym) : leftOfOne;
        ASSERT_TRUE(xdotool({"key", p.keys}));
        expected.push_back(p.expected);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return m_shared.size() >= expected.size(); }, test::LimitMs()));
        // X11 cannot keep the key from the client that holds the keyboard.
        EXPECT_TRUE(m_other.waitForKey(true, code));
    }
    // Alt+Tab is not one of ours, held keyboard or not.
    ASSERT_TRUE(xdotool({"key", "alt+Tab"}));
    m_other.forgetKeys(); // the last Escape's release below shows every earlier event read
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    expected.push_back(Key::Escape);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_shared.size() >= expected.size(); }, test::LimitMs()));
    // Every key event is out; once Qt has caught up, a key told twice would have been.
    EXPECT_TRUE(m_other.waitForKey(false, m_other.keycodeOf(escapeSym)));
    ASSERT_TRUE(qtCaughtUp());
    EXPECT_EQ(m_shared, expected);
    EXPECT_TRUE(m_received.empty());

    // Once the other client lets the keyboard go, the keys are taken again, and told once.
    m_other.ungrabKeyboard();
    m_other.forgetKeys();
    m_shared.clear();
    const xcb_keycode_t tab = m_other.keycodeOf(tabSym);
    ASSERT_TRUE(pressTaken("Tab", tab));
    ASSERT_TRUE(pressTaken("KP_Enter", m_other.keycodeOf(keypadEnterSym)));
    ASSERT_TRUE(qtCaughtUp());
    EXPECT_EQ(m_received, (std::vector<Key>{Key::Tab, Key::Return}));
    EXPECT_TRUE(m_shared.empty());
    for (const XClient::KeyEvent& e : m_other.keyEvents(tab))
        EXPECT_FALSE(e.press) << "the focused window got a taken press";
}

// The raw key events are asked for only while the capture runs; what Qt's connection had
// selected on the root before is left as it was.
TEST_F(X11Keys, RawKeyEventsAreSelectedOnlyWhileTheCaptureRuns) {
    xcb_connection_t* c = qtConnection();
    const xcb_window_t root = m_other.root();
    // Every device's mask on the root for Qt's connection, as (device, first word).
    const auto selected = [&] {
        std::vector<std::pair<int, std::uint32_t>> masks;
        auto* reply = xcb_input_xi_get_selected_events_reply(
            c, xcb_input_xi_get_selected_events(c, root), nullptr);
        if (!reply)
            return masks;
        for (auto it = xcb_input_xi_get_selected_events_masks_iterator(reply); it.rem;
             xcb_input_event_mask_next(&it)) {
            const std::uint32_t word = xcb_input_event_mask_mask_length(it.data) > 0
                                           ? xcb_input_event_mask_mask(it.data)[0]
                                           : 0;
            if (word != 0)
                masks.emplace_back(it.data->deviceid, word);
        }
        std::free(reply);
        return masks;
    };
    const std::vector<std::pair<int, std::uint32_t>> before = selected();
    constexpr std::uint32_t raw =
        XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;

    ASSERT_TRUE(m_capture->start());
    std::vector<std::pair<int, std::uint32_t>> during = selected();
    const auto master = std::find_if(during.begin(), during.end(), [](const auto& m) {
        return m.first == XCB_INPUT_DEVICE_ALL_MASTER;
    });
    ASSERT_NE(master, during.end());
    EXPECT_EQ(master->second & raw, raw);
    master->second &= ~raw;
    if (master->second == 0)
        during.erase(master);
    EXPECT_EQ(during, before) << "another selection changed";

    m_capture->stop();
    EXPECT_EQ(selected(), before);

    // Stopped, it tells nothing of a key that another client's keyboard grab takes.
    ASSERT_TRUE(m_other.grabKeyboard());
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(m_other.waitForKey(true, m_other.keycodeOf(returnSym)));
    EXPECT_TRUE(m_other.waitForKey(false, m_other.keycodeOf(returnSym)));
    ASSERT_TRUE(qtCaughtUp());
    EXPECT_TRUE(m_shared.empty());
    EXPECT_TRUE(m_received.empty());
}

} // namespace
} // namespace tintaro
