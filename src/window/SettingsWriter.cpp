#include "window/SettingsWriter.h"

#include "core/TestEvents.h"

#include <mutex>
#include <optional>
#include <utility>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace tintaro {

using Clock = std::chrono::steady_clock;

struct SettingsWriter::Shared {
    Shared(std::string Path, const Settings& Written, std::chrono::milliseconds Delay)
        : path(std::move(Path)), delay(Delay), latest(Written), written(Written),
          wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (wake >= 0)
            ::close(wake);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    void poke() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake, &one, sizeof one);
    }
    bool writeLatest(bool always = false);
    [[noreturn]] void endOnceWritten(int sig);
    void run();

    const std::string path;
    const std::chrono::milliseconds delay;
    // One writer of the file at a time, in the order the settings came; held for good by the
    // thread that ends the process.
    std::timed_mutex writing;
    std::mutex mutex;   // guards what follows
    Settings latest, written;
    bool held = false;
    std::optional<Clock::time_point> due; // when latest is to be written
    bool stopped = false;                 // the window is gone: nothing more is written
    int signalFd = -1;
    std::function<void()> closeWindow;
    std::chrono::milliseconds grace{};
    int signalled = 0; // the first signal served
    std::optional<Clock::time_point> endAt;
    const int wake; // an eventfd: something above changed
};

bool SettingsWriter::Shared::writeLatest(bool always) {
    const std::lock_guard<std::timed_mutex> write(writing);
    Settings s;
    {
        const std::lock_guard lock(mutex);
        due.reset();
        if (!always && latest == written)
            return true;
        s = latest;
    }
    // A failure is tried again at the next change, and at close, which tells it.
    if (!SaveSettingsFile(path, s))
        return false;
    TestEvent("settings-written");
    const std::lock_guard lock(mutex);
    written = std::move(s);
    return true;
}

namespace {
// The process ends by sig as if it had no handler: the parent sees the signal.
[[noreturn]] void endBy(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

int millisecondsUntil(const std::optional<Clock::time_point>& a,
                      const std::optional<Clock::time_point>& b) {
    std::optional<Clock::time_point> first = a;
    if (b && (!first || *b < *first))
        first = b;
    if (!first)
        return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - Clock::now());
    return int(std::max<long long>(0, left.count()));
}
} // namespace

// A write cut short by the end leaves its temporary file beside the settings: the process ends
// once the write under way (the window's last, at close) is done, or after the grace if it
// hangs, and no other write begins.
void SettingsWriter::Shared::endOnceWritten(int sig) {
    [[maybe_unused]] const bool idle = writing.try_lock_for(grace);
    endBy(sig);
}

void SettingsWriter::Shared::run() {
    for (;;) {
        int timeout, fd;
        {
            const std::lock_guard lock(mutex);
            timeout = millisecondsUntil(held || stopped ? std::nullopt : due, endAt);
            fd = signalFd;
            if (stopped && !signalled)
                return;
        }
        pollfd fds[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count;
            [[maybe_unused]] const auto n = ::read(wake, &count, sizeof count);
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            unsigned char sig = 0;
            const auto n = ::read(fd, &sig, 1);
            if (n == 1 && sig != 0) {
                std::unique_lock lock(mutex);
                if (signalled) { // asked twice: no more waiting
                    lock.unlock();
                    endOnceWritten(sig);
                }
                signalled = sig;
                endAt = Clock::now() + grace;
                lock.unlock();
                writeLatest();
                lock.lock();
                // Under the lock: the window is not destroyed meanwhile.
                if (!stopped && closeWindow)
                    closeWindow();
            } else if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                const std::lock_guard lock(mutex);
                signalFd = -1; // nobody writes there any more
            }
        }
        bool write = false;
        int end = 0;
        {
            const std::lock_guard lock(mutex);
            if (endAt && Clock::now() >= *endAt)
                end = signalled;
            write = !stopped && !held && due && Clock::now() >= *due;
        }
        if (end)
            endOnceWritten(end);
        if (write)
            writeLatest();
    }
}

SettingsWriter::SettingsWriter(std::string path, const Settings& written,
                               std::chrono::milliseconds delay)
    : m_shared(std::make_shared<Shared>(std::move(path), written, delay)),
      m_thread([shared = m_shared] { shared->run(); }) {}

SettingsWriter::~SettingsWriter() {
    bool signalled;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stopped = true;
        m_shared->closeWindow = nullptr;
        signalled = m_shared->signalled != 0;
        // The window closed: what is left of the exit has its own allowance.
        if (signalled)
            m_shared->endAt = Clock::now() + m_shared->grace;
    }
    m_shared->poke();
    // After a signal the thread still ends the process if its exit hangs.
    if (signalled)
        m_thread.detach();
    else
        m_thread.join();
}

void SettingsWriter::hand(const Settings& settings, bool held) {
    {
        const std::lock_guard lock(m_shared->mutex);
        if (!(settings == m_shared->latest)) {
            m_shared->latest = settings;
            m_shared->due = Clock::now() + m_shared->delay;
        }
        m_shared->held = held;
        if (!held && !m_shared->due && !(m_shared->latest == m_shared->written))
            m_shared->due = Clock::now() + m_shared->delay;
    }
    m_shared->poke();
}

bool SettingsWriter::writeNow(bool always) {
    return m_shared->writeLatest(always);
}

void SettingsWriter::serveSignals(int fd, std::function<void()> closeWindow,
                                  std::chrono::milliseconds grace) {
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->signalFd = fd;
        m_shared->closeWindow = std::move(closeWindow);
        m_shared->grace = grace;
    }
    m_shared->poke();
}

} // namespace tintaro
