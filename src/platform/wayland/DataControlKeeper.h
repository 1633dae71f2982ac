#pragma once
// The clipboard keeper's Wayland side: where the compositor offers data control (wlroots
// compositors, KWin), this process sets the seat's selection with no surface and no focus, and
// gives the text to whoever pastes until another client sets or empties the selection.

#include <string>

namespace tintaro {
class KeeperReport;
}

namespace tintaro::wayland {

// Connects to WAYLAND_DISPLAY and reports once: Unavailable without data control or a seat,
// Failed when the selection could not be set, Kept once it is. Returns when another client
// set or emptied the selection or the compositor went away, having said which in the log;
// the process's exit status.
int KeepSelection(const std::string& text, KeeperReport& report);

} // namespace tintaro::wayland
