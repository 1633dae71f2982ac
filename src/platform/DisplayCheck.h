#pragma once
// Whether Tintaro can open the display it is told to use, asked before Qt opens it (Qt
// would abort with a long message, or wait without end on a server that never answers).

namespace tintaro {

// How long a display server has to answer the check, in milliseconds; one that accepts the
// connection and stays silent longer counts as unreachable. An X server may be started only
// when its first client comes (a compositor's Xwayland), which takes seconds on a busy laptop:
// its client can't tell it from a silent socket, so X11 gets the longer bound.
inline constexpr int X11AnswerMs = 15000;
inline constexpr int WaylandAnswerMs = 3000;

enum class DisplayProblem {
    None,         // reachable, and it has the screen named
    Unreachable,  // no server answers at that name (or X11 is not built in)
    NoSuchScreen, // the server has fewer screens than the number named
};

// name: a display name as in DISPLAY (":1", "host:0.2"). A server that does not finish the
// connection's setup within X11AnswerMs is Unreachable.
DisplayProblem CheckX11Display(const char* name);

// True when a Wayland compositor at name (WAYLAND_DISPLAY: a socket name in runtimeDir,
// XDG_RUNTIME_DIR, or an absolute path) accepts a connection and answers a round trip within
// WaylandAnswerMs.
bool CanReachWayland(const char* name, const char* runtimeDir);

// The root window's size in Qt's own X connection: the whole X desktop, in logical units; false
// when Qt does not run on X11.
bool QtX11RootSize(int& width, int& height);

} // namespace tintaro
