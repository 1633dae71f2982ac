#pragma once
// Leaves a text in the desktop's clipboard after Tintaro has ended. A small background process,
// forked when the object is made (before Qt starts a thread), waits for the text; once given
// it, it hands the text to the desktop's clipboard manager, or owns the clipboard itself until
// another program takes it. It holds no window beyond the one a selection needs, no settings
// and no socket, and its standard streams are /dev/null, but for standard error on the file
// TINTARO_KEEPER_LOG names, where it tells what it did (KeeperSays).

#include <chrono>
#include <string>
#include <sys/types.h>

namespace tintaro {

class ClipboardKeeper final {
public:
    enum class Result {
        Kept,        // the clipboard holds the text (a clipboard manager took it, or the keeper)
        Unavailable, // this desktop offers no way to keep it; the caller may set it itself
        Failed,      // the clipboard could not be set, or the keeper did not answer in time
    };

    // Forks the keeper; call it while the process has a single thread.
    ClipboardKeeper();
    // Without a text given, the keeper ends.
    ~ClipboardKeeper();
    ClipboardKeeper(const ClipboardKeeper&) = delete;
    ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

    // Gives the keeper text and waits at most limit for it to say how it went. Once only.
    Result keep(const std::string& text, std::chrono::milliseconds limit);

private:
    int m_socket = -1;
};

} // namespace tintaro
