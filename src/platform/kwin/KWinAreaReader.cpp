#include "platform/kwin/KWinAreaReader.h"

#include "platform/kwin/KWinScreenshot.h"
#include "platform/kwin/RawImage.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tintaro::kwin {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            close(fd);
    }
};

} // namespace

KWinAreaReader::KWinAreaReader(const QDBusConnection& bus) : m_bus(bus) {}

std::unique_ptr<KWinAreaReader> KWinAreaReader::ifTrusted(const QDBusConnection& bus,
                                                          const QRect& probe, int limitMs) {
    auto reader = std::make_unique<KWinAreaReader>(bus);
    if (reader->read(probe, limitMs).isNull())
        return nullptr;
    return reader;
}

QImage KWinAreaReader::read(const QRect& area, int limitMs) {
    if (area.isEmpty() || limitMs <= 0 || !m_bus.isConnected() ||
        !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return {};
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    Descriptor ours{fds[0]};
    // KWin writes with blocking writes of its own: only our end is non-blocking.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
    const QDBusMessage message = ScreenshotCall(
        QStringLiteral("CaptureArea"),
        {area.x(), area.y(), uint(area.width()), uint(area.height())}, fds[1]);
    close(fds[1]);

    QElapsedTimer clock;
    clock.start();
    const QDBusPendingCall call = m_bus.asyncCall(message, limitMs);
    // The call keeps a copy of the pipe's write end as long as it lives, so the pipe does not
    // end here: the picture is complete once it holds the bytes the reply describes. The reply
    // comes on the bus's own thread, the picture through the pipe, read as it fills (whichever
    // comes first), until both are in or the limit has passed.
    QByteArray raw;
    QVariantMap metadata;
    qint64 expected = -1;
    bool ended = false;
    for (;;) {
        if (expected < 0 && call.isFinished()) {
            const QDBusPendingReply<QVariantMap> reply = call;
            if (reply.isError())
                return {};
            metadata = reply.value();
            expected = RawSize(metadata);
            if (expected < 0 || raw.size() > expected)
                return {};
        }
        if (expected >= 0 && raw.size() == expected)
            return ImageFromRaw(raw, metadata);
        const int left = limitMs - int(clock.elapsed());
        if (left <= 0)
            return {};
        if (ended) { // all the bytes are in, the reply not yet
            poll(nullptr, 0, std::min(left, 1));
            continue;
        }
        pollfd p{ours.fd, POLLIN, 0};
        // Until the reply is in, the pipe is watched in short turns so that the reply is seen.
        const int r = poll(&p, 1, expected < 0 ? std::min(left, 2) : left);
        if (r < 0 && errno != EINTR)
            return {};
        if (r <= 0)
            continue;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(ours.fd, buffer, sizeof buffer);
            if (n > 0) {
                if (raw.size() + n > MaxRawBytes || (expected >= 0 && raw.size() + n > expected))
                    return {};
                raw.append(buffer, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                // KWin closed its end, or the pipe failed: what came is all there is.
                if (expected >= 0)
                    return raw.size() == expected ? ImageFromRaw(raw, metadata) : QImage();
                ended = true;
            }
            break;
        }
    }
}

} // namespace tintaro::kwin
