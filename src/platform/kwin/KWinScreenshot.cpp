/*
 * Starts an asynchronous D-Bus call that carries the write end of a pipe, and collects the
 * picture's bytes from the read end on the event loop. The reply with the metadata and the end of
 * the pipe may come in either order; finishIfComplete acts once both are there. The pipe is closed
 * and the timer stopped before captured or failed is emitted, so a slot may start the next capture
 * at once.
 */
#include "platform/kwin/KWinScreenshot.h"

#include "platform/kwin/RawImage.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tintaro::kwin {

QDBusMessage ScreenshotCall(const QString& method, QVariantList arguments, int writeFd) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), method);
    arguments.append(QVariantMap{{QStringLiteral("include-cursor"), false},
                                 {QStringLiteral("native-resolution"), true}});
    arguments.append(QVariant::fromValue(QDBusUnixFileDescriptor(writeFd)));
    message.setArguments(arguments);
    return message;
}

KWinScreenshot::KWinScreenshot(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("KWin did not send the screenshot in time")); });
}

KWinScreenshot::~KWinScreenshot() { closePipe(); }

bool KWinScreenshot::captureWorkspace(int limitMs) {
    return call(QStringLiteral("CaptureWorkspace"), {}, limitMs);
}

bool KWinScreenshot::captureArea(const QRect& area, int limitMs) {
    if (area.isEmpty())
        return false;
    // The D-Bus types follow the C++ ones: the position goes out as signed integers, the size as
    // unsigned.
    return call(QStringLiteral("CaptureArea"),
                {area.x(), area.y(), uint(area.width()), uint(area.height())}, limitMs);
}

bool KWinScreenshot::call(const QString& method, const QVariantList& arguments, int limitMs) {
    if (isRunning() || !m_bus.isConnected() ||
        !(m_bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return false;
    int fds[2];
    // A child process that inherited the write end would keep the pipe from ever ending, hence
    // O_CLOEXEC. The read end must not block, because onReadable reads until nothing is left.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // KWin writes with blocking writes of its own: only our end is non-blocking.
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) & ~O_NONBLOCK);
    const QDBusMessage message = ScreenshotCall(method, arguments, fds[1]);
    // The message holds a duplicate of the write end: ours closes now, so the pipe ends when
    // KWin closes its own.
    close(fds[1]);

    m_readFd = fds[0];
    m_raw.clear();
    m_metadata.clear();
    m_gotReply = false;
    m_pipeClosed = false;
    m_waitingReply = true;
    // The reply's handler keeps this number. If capture 1 is cancelled (2) and another starts (3),
    // the late reply to 1 finds 1 != 3 and is ignored.
    const quint64 generation = ++m_generation;
    m_notifier = new QSocketNotifier(m_readFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KWinScreenshot::onReadable);
    // This timer covers the reply and the picture together; the call's own timeout below ends with
    // the reply, which may come before the last bytes.
    m_limit.start(std::max(limitMs, 1));

    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, std::max(limitMs, 1)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation] {
                watcher->deleteLater();
                if (generation != m_generation || !m_waitingReply)
                    return;
                m_waitingReply = false;
                const QDBusPendingReply<QVariantMap> reply = *watcher;
                if (reply.isError()) {
                    fail(reply.error().name() + QLatin1Char(' ') + reply.error().message());
                    return;
                }
                onReply(reply.value());
            });
    return true;
}

void KWinScreenshot::onReply(const QVariantMap& metadata) {
    m_metadata = metadata;
    m_gotReply = true;
    // A description without a usable size ends the capture here, so onReadable does not compare
    // its count with -1.
    if (RawSize(metadata) < 0) {
        fail(QStringLiteral("KWin described no picture that can be read"));
        return;
    }
    finishIfComplete();
}

void KWinScreenshot::onReadable() {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(m_readFd, buffer, sizeof buffer);
        if (n > 0) {
            // Until the reply is there, only MaxRawBytes bounds the buffer. After it the described
            // size does: with a stride of 400 and a height of 100, byte 40001 fails the capture.
            // Surplus bytes read before the reply are caught by finishIfComplete.
            if (m_raw.size() + n > MaxRawBytes ||
                (m_gotReply && m_raw.size() + n > RawSize(m_metadata))) {
                fail(QStringLiteral("KWin sent more than the picture it described"));
                return;
            }
            m_raw.append(buffer, n);
            continue;
        }
        if (n == 0) {
            m_pipeClosed = true;
            // A pipe at its end stays readable, so the notifier would fire again and again while
            // the reply is awaited.
            if (m_notifier)
                m_notifier->setEnabled(false);
            finishIfComplete();
            return;
        }
        if (errno == EINTR)
            continue;
        // EAGAIN only means that the pipe is empty for now; the notifier calls again when more
        // arrives.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            fail(QStringLiteral("the screenshot's pipe failed"));
        return;
    }
}

void KWinScreenshot::finishIfComplete() {
    if (!m_gotReply || !m_pipeClosed)
        return;
    // Exactly the bytes described: more or fewer is not the picture the reply speaks of.
    const QImage picture =
        m_raw.size() == RawSize(m_metadata) ? ImageFromRaw(m_raw, m_metadata) : QImage();
    closePipe();
    m_limit.stop();
    m_raw.clear();
    if (picture.isNull()) {
        emit failed(QStringLiteral("KWin's picture does not match its description"));
        return;
    }
    emit captured(picture);
}

void KWinScreenshot::fail(const QString& reason) {
    cancel();
    emit failed(reason);
}

void KWinScreenshot::cancel() {
    ++m_generation;
    m_waitingReply = false;
    m_limit.stop();
    closePipe();
    m_raw.clear();
}

void KWinScreenshot::closePipe() {
    if (m_notifier) {
        // This may run inside the notifier's own signal, so its deletion waits for the event loop.
        // It is disabled first, so that it does not watch a descriptor number already closed.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_readFd >= 0) {
        close(m_readFd);
        // isRunning() reads -1 as no pipe, and a second closePipe() then closes nothing.
        m_readFd = -1;
    }
}

} // namespace tintaro::kwin
