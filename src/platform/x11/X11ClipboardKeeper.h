#pragma once
// The clipboard keeper's X11 side: the text goes to the clipboard manager when one runs (ICCCM
// CLIPBOARD_MANAGER, SAVE_TARGETS); otherwise this process owns CLIPBOARD and gives the text as
// UTF8_STRING, STRING (Latin-1) or TEXT until another client takes the clipboard.

#include <string>

namespace tintaro {
class KeeperReport;
}

namespace tintaro::x11 {

// Connects to DISPLAY, reports once how it went, and returns when the text is no longer this
// process's to give: a manager took it, another client took the clipboard, or the server went
// away. The process's exit status: 0, or 1 when the clipboard could not be set.
int KeepClipboard(const std::string& text, KeeperReport& report);

} // namespace tintaro::x11
