#include "platform/DisplayCheck.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tintaro {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, 0 once it has passed.
int msLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Connects fd to address before deadline; a compositor whose queue of new clients is full is
// asked again.
bool connectBy(int fd, const sockaddr_un& address, Clock::time_point deadline) {
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if ((errno != EAGAIN && errno != EINTR) || msLeft(deadline) == 0)
            return false;
        ::poll(nullptr, 0, 20);
    }
    return true;
}

// Asks the compositor at fd for one round trip of the Wayland protocol and waits for its
// first event until deadline: wl_display (object 1) sync (opcode 0) with a new callback
// (object 2), which it answers with the callback's done event. Words in the host's order.
bool answersRoundTrip(int fd, Clock::time_point deadline) {
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync))
        return false;
    std::uint32_t header[2] = {};
    std::size_t got = 0;
    while (got < sizeof header) {
        pollfd p = {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, msLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false; // silent until the deadline
        const ssize_t n = ::recv(fd, reinterpret_cast<char*>(header) + got, sizeof header - got, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        got += std::size_t(n);
    }
    // An event of the callback or of the display itself, at least a header long.
    return (header[0] == 1 || header[0] == 2) && (header[1] >> 16) >= 8;
}

} // namespace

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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(WaylandAnswerMs);
    const bool ok = connectBy(fd, address, deadline) && answersRoundTrip(fd, deadline);
    ::close(fd);
    return ok;
}

} // namespace tintaro
