#pragma once

#include "Waits.h"

#include <QRect>
#include <QRgb>

#include <xcb/xcb.h>

#include <functional>
#include <vector>

// A second X client beside the program under test: it owns a small window that can take the
// keyboard focus and records the key events that window receives, holds grabs of its own, and
// paints the root window. It can also hold the whole keyboard, as a program's open menu does.
class XClient {
public:
    struct KeyEvent {
        bool press;
        xcb_keycode_t keycode;
        std::uint16_t state;
    };

    XClient();
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool connected() const { return m_connection && !xcb_connection_has_error(m_connection); }
    xcb_window_t root() const { return m_root; }

    xcb_keycode_t keycodeOf(xcb_keysym_t sym) const;
    // The modifier bit NumLock sets on this server.
    std::uint16_t numLockMask() const;

    // Maps a window at geometry, gives it the keyboard focus and waits until it has it.
    bool openFocusedWindow(const QRect& geometry);
    void closeWindow();

    // Waits until the window has received this key event; every event read is recorded.
    bool waitForKey(bool press, xcb_keycode_t keycode, int timeoutMs = tintaro::test::LimitMs());
    std::vector<KeyEvent> keyEvents(xcb_keycode_t keycode) const;
    void forgetKeys() { m_keys.clear(); }

    // A checked passive grab on the root window; false when the server refuses it.
    bool grabKey(xcb_keycode_t keycode, std::uint16_t modifiers);
    void ungrabKey(xcb_keycode_t keycode, std::uint16_t modifiers);
    // An active grab of the whole keyboard for the window, as an open menu takes; false when
    // the server refuses it.
    bool grabKeyboard();
    void ungrabKeyboard();

    // Fills the root window's background with colour(x, y) for every pixel of the screen.
    bool paintRoot(const std::function<QRgb(int, int)>& colour);

    // Waits until the server has handled every request sent so far.
    void sync() const;

private:
    bool readEvents(int timeoutMs);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    bool m_mapped = false;
    bool m_focused = false;
    std::vector<KeyEvent> m_keys;
};
