#include "platform/DisplayCheck.h"

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tintaro {

bool CanReachWayland(const char* name, const char* runtimeDir) {
    if (!name || !*name)
        return false;
    std::string path = name;
    if (name[0] != '/') {
        if (!runtimeDir || !*runtimeDir)
            return false;
        path = std::string(runtimeDir) + "/" + name;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace tintaro
