#pragma once
// How the clipboard's background keeper tells the waiting Tintaro how it went: once, then the
// line closes (later calls do nothing).

#include "platform/ClipboardKeeper.h"

namespace tintaro {

class KeeperReport final {
public:
    explicit KeeperReport(int fd);
    void say(ClipboardKeeper::Result result);

private:
    int m_fd;
};

} // namespace tintaro
