#pragma once
// Whether Tintaro can open the X display it is told to use, asked before Qt opens it (Qt
// would abort with a long message).

namespace tintaro {

enum class DisplayProblem {
    None,         // reachable, and it has the screen named
    Unreachable,  // no server answers at that name (or X11 is not built in)
    NoSuchScreen, // the server has fewer screens than the number named
};

// name: a display name as in DISPLAY (":1", "host:0.2").
DisplayProblem CheckX11Display(const char* name);

// True when a Wayland compositor accepts a connection at name (WAYLAND_DISPLAY: a socket name in
// runtimeDir, XDG_RUNTIME_DIR, or an absolute path).
bool CanReachWayland(const char* name, const char* runtimeDir);

} // namespace tintaro
