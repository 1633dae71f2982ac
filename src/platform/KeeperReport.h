#pragma once
// How the clipboard's background keeper tells the waiting Tintaro how it went: once, then the
// line closes (later calls do nothing).

#include "platform/ClipboardKeeper.h"

#include <string>

namespace tintaro {

// One line of the keeper's log, stamped with the time and the keeper's process number: what it
// did and why it ended. The log is the file TINTARO_KEEPER_LOG names when the keeper starts
// (appended to, with the keeper's standard error); without it the lines go nowhere.
void KeeperSays(const std::string& line);

class KeeperReport final {
public:
    explicit KeeperReport(int fd);
    void say(ClipboardKeeper::Result result);

private:
    int m_fd;
};

} // namespace tintaro
