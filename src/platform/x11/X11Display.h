#pragma once

#include <xcb/xcb.h>

namespace tintaro::x11 {

// Qt's own X connection and the root window of its screen.
struct Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
};

// The display Qt runs on; a null connection when Qt does not run on xcb.
Display qtDisplay();

// Connects to the display name; true when the server answers within X11AnswerMs and has
// the screen it names, screenMissing true when it answers but lacks that screen. Forks: call it
// while the process has one thread.
bool canOpen(const char* name, bool& screenMissing);

// True when the server is Xwayland (it has the XWAYLAND extension, or, before Xwayland had it, its
// outputs are named XWAYLAND<n>): its root window gives no pixels of the Wayland desktop.
bool isXwayland(xcb_connection_t* connection);

// The screen of root in the connection's setup, or null.
xcb_screen_t* screenOf(xcb_connection_t* connection, xcb_window_t root);

} // namespace tintaro::x11
