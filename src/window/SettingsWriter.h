#pragma once
// The settings file written off the GUI thread. The window hands over the settings each time
// they change (a cheap copy of its state); a thread of the writer's own writes them a while
// after the last change, and at once when a termination signal arrives. So a GUI thread held
// by the display server (a stopped X server blocks every round trip and every flush once the
// socket is full) neither loses a recent change nor delays the exit.

#include "core/Settings.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace tintaro {

class SettingsWriter final {
public:
    // path: the settings file, as bytes; written: what it holds now; delay: how long after
    // the last change a change is written.
    SettingsWriter(std::string path, const Settings& written, std::chrono::milliseconds delay);
    // Stops the thread without writing; after a signal it lives on until the process ends.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // The settings as they stand: written `delay` after the last hand-over that changed them,
    // unless held (a pick session changes them ten times a second), then once released.
    void hand(const Settings& settings, bool held);
    // Writes the last settings handed now, held or not; unless always, only when the file does
    // not hold them yet. False when they could not be written.
    bool writeNow(bool always = false);
    // Reads signal numbers (one byte each) from fd, on the writer's thread. At the first, the
    // last settings are written at once, then closeWindow is called there (it must post the
    // close to the GUI thread). When the process still runs `grace` later, or at a second
    // signal, it ends by that signal as if it had no handler. fd stays the caller's.
    void serveSignals(int fd, std::function<void()> closeWindow, std::chrono::milliseconds grace);

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace tintaro
