#include "platform/ClipboardKeeper.h"

#include "platform/KeeperReport.h"

#if TINTARO_HAVE_XCB
#include "platform/x11/X11ClipboardKeeper.h"
#endif
#if TINTARO_HAVE_WAYLAND
#include "platform/wayland/DataControlKeeper.h"
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintaro {

namespace {

constexpr std::size_t TextLimit = 1 << 20; // far above any colour text

bool WaylandSession() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (platform && *platform)
        return std::strncmp(platform, "wayland", 7) == 0;
    return wayland && *wayland;
}

// The keeper's life, in the background process: the text, then the desktop's clipboard.
[[noreturn]] void RunKeeper(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0 && text.size() < TextLimit) {
            text.append(buffer, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (text.empty()) {
        KeeperSays("fin : aucun texte donné");
        ::_exit(0);
    }
    KeeperSays("texte reçu (" + std::to_string(text.size()) + " octets)");
    KeeperReport report(fd);
    int status = 1;
    if (WaylandSession()) {
#if TINTARO_HAVE_WAYLAND
        status = wayland::KeepSelection(text, report);
#endif
    } else {
#if TINTARO_HAVE_XCB
        status = x11::KeepClipboard(text, report);
#endif
    }
    report.say(ClipboardKeeper::Result::Unavailable); // if nobody said anything yet
    ::_exit(status);
}

// The background process stands apart: its own session, no terminal, no inherited files, no
// working folder. It is named apart too, so that "ps" tells it from Tintaro and that ending
// Tintaro by its name (killall tintaro) leaves the clipboard alone.
void Detach(int fd) {
    ::setsid();
    ::prctl(PR_SET_NAME, "tintaro-keeper", 0, 0, 0);
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // The log, opened before the move to /, so that a relative name means what it meant to
    // the user.
    int log = -1;
    if (const char* name = std::getenv("TINTARO_KEEPER_LOG"); name && *name)
        log = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
    // Holds no folder busy (a removable disk Tintaro was started from stays unmountable).
    [[maybe_unused]] const int moved = ::chdir("/");
    for (int std = 0; std < 3; ++std)
        if (null >= 0)
            ::dup2(std == 2 && log >= 0 ? log : null, std);
    ::dup2(fd, 3);
    ::close_range(4, ~0U, 0);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(sig, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

void KeeperSays(const std::string& line) {
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local = {};
    ::localtime_r(&now.tv_sec, &local);
    char stamp[64];
    std::size_t length = std::strftime(stamp, sizeof stamp, "%F %T", &local);
    length += std::size_t(std::snprintf(stamp + length, sizeof stamp - length,
                                        ".%03ld tintaro-keeper[%d] ", now.tv_nsec / 1000000,
                                        int(::getpid())));
    const std::string out = std::string(stamp, std::min(length, sizeof stamp - 1)) + line + '\n';
    // One write, so that lines of keepers sharing the log never mix.
    [[maybe_unused]] const ssize_t n = ::write(2, out.data(), out.size());
}

KeeperReport::KeeperReport(int fd) : m_fd(fd) {}

void KeeperReport::say(ClipboardKeeper::Result result) {
    if (m_fd < 0)
        return;
    const char byte = char('0' + int(result));
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &byte, 1);
    ::close(m_fd);
    m_fd = -1;
}

ClipboardKeeper::ClipboardKeeper() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        // The first child only starts the keeper and ends, so that nobody waits for the keeper.
        ::close(pair[0]);
        if (::fork() != 0)
            ::_exit(0);
        Detach(pair[1]);
        RunKeeper(3);
    }
    ::close(pair[1]);
    if (child < 0) {
        ::close(pair[0]);
        return;
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_socket = pair[0];
}

ClipboardKeeper::~ClipboardKeeper() {
    if (m_socket >= 0)
        ::close(m_socket);
}

ClipboardKeeper::Result ClipboardKeeper::keep(const std::string& text,
                                              std::chrono::milliseconds limit) {
    if (m_socket < 0 || text.empty())
        return Result::Failed;
    const int fd = m_socket;
    m_socket = -1;
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return Result::Failed;
        }
        sent += std::size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    pollfd p = {fd, POLLIN, 0};
    const auto end = std::chrono::steady_clock::now() + limit;
    char byte = 0;
    ssize_t n = -1;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        const int ready = ::poll(&p, 1, int(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0)
            n = ::read(fd, &byte, 1);
        break;
    }
    ::close(fd);
    if (n != 1)
        return Result::Failed;
    switch (byte - '0') {
    case int(Result::Kept):
        return Result::Kept;
    case int(Result::Unavailable):
        return Result::Unavailable;
    default:
        return Result::Failed;
    }
}

} // namespace tintaro
