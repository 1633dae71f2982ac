#pragma once
// Which Qt platform the window runs on, and what picks colours there: decided from the session's
// environment and the platform Qt started on. Pure functions, no Qt.

#include <string_view>

namespace tintaro {

enum class WindowPlatform {
    UserChoice,         // QT_QPA_PLATFORM names another platform: Qt's to check, left as it is
    Wayland,            // a Wayland session: Qt's wayland platform
    X11,                // an X11 session, or xcb asked for: the X display is checked first
    NoDisplay,          // neither a Wayland nor an X display: nothing to show the window on
    WaylandUnreachable, // only a Wayland display, and no compositor answers there
};

struct PlatformChoice {
    WindowPlatform platform = WindowPlatform::NoDisplay;
    // What QT_QPA_PLATFORM is set to before Qt starts; empty leaves it as it is.
    std::string_view qtPlatform;
};

// userPlatform, waylandDisplay, display: QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY, null or
// empty when unset; waylandReachable: a compositor answers at waylandDisplay. A platform set by
// the user wins ("xcb" is checked as an X11 session is); else a Wayland display that answers
// gives wayland (falling back on xcb when an X display is there too and the wayland plugin is
// missing), else an X display gives xcb.
PlatformChoice ChooseWindowPlatform(const char* userPlatform, const char* waylandDisplay,
                                    const char* display, bool waylandReachable);

enum class PickBackend {
    X11,          // the X server's screen and keys
    Wayland,      // a Wayland desktop, natively or through Xwayland: the compositor's own ways
    Unsupported,  // any other platform: no screen or keys to take
};

// qtPlatform: the name of the platform Qt runs on ("xcb", "wayland", "offscreen"...);
// waylandSession: a compositor answers at WAYLAND_DISPLAY or the X server is Xwayland, where the
// root window's pixels cannot be read; xConnection: Qt gives its X connection.
PickBackend ChoosePickBackend(std::string_view qtPlatform, bool waylandSession, bool xConnection);

} // namespace tintaro
