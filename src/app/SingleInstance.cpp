#include "app/SingleInstance.h"

#include "picker/PickController.h"
#include "window/TintaroMain.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tintaro {

namespace {

constexpr int ConnectMs = 2000;     // an instance that listens answers its socket at once
constexpr int AnswerMs = 10000;     // and acknowledges a request at once, even a pick, once
                                    // its window is built (longer on a loaded machine)
constexpr int RequestMs = 5000;     // a caller sends its one line at once
constexpr qint64 RequestLimit = 64; // longer than any request
constexpr int MaxClients = 32;      // callers held at once; more wait in the socket's queue
constexpr int RetryMs = 200;        // after an accept that failed for want of resources
// The first byte of an answer: the colour kept (it follows), kept and put in the clipboard (it
// follows), none (given up), no pick possible, or a pick under way (the answer comes when it
// ends).
constexpr char Kept = '0', Copied = 'c', None = '1', Refused = '3', Accepted = '+';

// Whether the clipboard this Tintaro sets for a caller is sure to take: on X11 any client may
// own it; a Wayland compositor takes it only from the client with the keyboard's focus, which
// the pick's overlay may have held instead (the caller's own keeper then sets it).
bool ClipboardTakesWithoutFocus() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void say(const QByteArray& line) {
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fputc('\n', stderr);
}

// True when the process at the other end of the connected socket fd runs as this user.
bool peerIsThisUser(int fd) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// What is wrong with path as this user's own folder, empty when nothing: a real folder (not a
// link) of this user's that others cannot write to, nor, when closed, read or enter.
QByteArray folderProblem(const QByteArray& path, bool closed) {
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return "est inaccessible";
    if (!S_ISDIR(st.st_mode))
        return "n'est pas un dossier";
    if (st.st_uid != ::geteuid())
        return "appartient à un autre utilisateur";
    if (st.st_mode & (closed ? 077 : 022))
        return "est ouvert à d'autres utilisateurs";
    return {};
}

} // namespace

InstanceFolder FindInstanceFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && folderProblem(runtime, false).isEmpty())
        return {QFile::decodeName(runtime), {}};
    // No runtime folder of the user's: a folder of our own in the shared temporary one, where
    // another user may have put anything under the name first.
    QByteArray base = qgetenv("TMPDIR");
    if (!base.startsWith('/'))
        base = "/tmp";
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    const QByteArray folder = base + "/tintaro-" + QByteArray::number(qulonglong(::geteuid()));
    ::mkdir(folder.constData(), 0700); // or it is there already: checked below either way
    const QByteArray problem = folderProblem(folder, true);
    if (problem.isEmpty())
        return {QFile::decodeName(folder), {}};
    return {{},
            "Tintaro : le dossier « " + folder + " » " + problem +
                " ; ce Tintaro tourne seul, sans échanger avec un autre Tintaro."};
}

QString InstanceSocketPath(const QString& folder, const std::string& settingsPath) {
    const QString absolute = QFileInfo(QString::fromLocal8Bit(settingsPath)).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QFile::encodeName(absolute));
    return folder + QStringLiteral("/tintaro-") +
           QString::fromLatin1(hash.result().toHex().left(24));
}

void RaiseWindow(TTintaroMain& window) {
    if (window.isMinimized())
        window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

void PickForCaller(TTintaroMain& window, CopyForm form, int sample,
                   std::function<void(ExitStatus status, std::string text)> done) {
    RaiseWindow(window);
    PickController& pick = window.pickController();
    if (!pick.running()) {
        pick.setNextSample(sample);
        window.cbPickClick();
    }
    if (!pick.running()) { // refused: the window has said why
        done(ExitCannotPick, {});
        return;
    }
    QObject::connect(
        &pick, &PickController::ended, &window,
        [&window, form, done = std::move(done)](PickController::Outcome outcome) {
            if (outcome != PickController::Outcome::Kept) {
                done(outcome == PickController::Outcome::Failed ? ExitCannotPick : ExitCancelled,
                     {});
                return;
            }
            done(ExitKept, PickedText(window.mainColor(), form, window.state().clipboard));
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

SingleInstance::SingleInstance(const std::string& settingsPath, QObject* parent)
    : QObject(parent), m_settingsPath(settingsPath) {}

SingleInstance::~SingleInstance() {
    delete m_notifier;
    m_notifier = nullptr;
    stopListening();
}

std::optional<int> SingleInstance::handOver(const CommandLine& request) {
    const InstanceFolder folder = FindInstanceFolder();
    if (folder.path.isEmpty()) {
        say(folder.refusal);
        return std::nullopt;
    }
    m_path = InstanceSocketPath(folder.path, m_settingsPath);
    // Two starts at once: one listens, the other reaches it.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(ConnectMs);
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(ConnectMs)) {
        if (locked)
            lock.unlock();
        if (!peerIsThisUser(int(socket.socketDescriptor()))) {
            say("Tintaro : un programme d'un autre utilisateur écoute sur « " +
                QFile::encodeName(m_path) + " » ; ce Tintaro tourne seul, sans lui parler.");
            return std::nullopt;
        }
        socket.write(QByteArray::fromStdString(RequestText(request)));
        QByteArray reply;
        // A running Tintaro acknowledges at once; a pick's answer then comes when it ends,
        // however long the user takes.
        bool accepted = false;
        const QDeadlineTimer deadline(AnswerMs);
        for (;;) {
            reply += socket.readAll();
            if (!accepted && reply.startsWith(Accepted)) {
                accepted = true;
                reply.remove(0, 1);
            }
            if (socket.state() != QLocalSocket::ConnectedState ||
                (!accepted && deadline.hasExpired()))
                break;
            socket.waitForReadyRead(accepted ? -1 : int(deadline.remainingTime()));
        }
        reply += socket.readAll();
        if (reply.isEmpty() || (!accepted && socket.state() == QLocalSocket::ConnectedState)) {
            std::fputs("Tintaro : le Tintaro déjà lancé n'a pas répondu.\n", stderr);
            return ExitCannotPick;
        }
        if (reply.front() != Kept && reply.front() != Copied)
            return reply.front() == Refused ? ExitCannotPick : ExitCancelled;
        m_copied = reply.front() == Copied;
        m_picked = reply.mid(1).toStdString();
        return ExitKept;
    }
    if (socket.error() != QLocalSocket::ServerNotFoundError &&
        socket.error() != QLocalSocket::ConnectionRefusedError) {
        // Someone listens but takes no one in (its queue full): not a socket to take over.
        std::fputs("Tintaro : le Tintaro déjà lancé n'a pas répondu.\n", stderr);
        return ExitCannotPick;
    }
    if (!locked)
        return std::nullopt; // runs alone rather than not at all
    // Nobody answers: a socket left by a Tintaro that was killed is taken over.
    listen(); // runs alone when it cannot
    return std::nullopt;
}

bool SingleInstance::listen() {
    const QByteArray path = QFile::encodeName(m_path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()) + 1);
    ::unlink(path.constData()); // in the user's own folder: only ever a socket of ours
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    struct stat st = {};
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, 64) != 0 ||
        ::lstat(path.constData(), &st) != 0) {
        ::close(fd);
        return false;
    }
    m_listener = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

void SingleInstance::stopListening() {
    if (m_listener < 0)
        return;
    ::close(m_listener);
    m_listener = -1;
    // Removes the socket file unless a later Tintaro has put its own there since.
    const QByteArray path = QFile::encodeName(m_path);
    struct stat st = {};
    if (::lstat(path.constData(), &st) == 0 && st.st_dev == m_device && st.st_ino == m_inode)
        ::unlink(path.constData());
}

void SingleInstance::serve(TTintaroMain& window) {
    m_window = &window;
    if (m_listener < 0)
        return;
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptPending);
    acceptPending();
}

void SingleInstance::acceptPending() {
    while (m_clients < MaxClients) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            take(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        // Out of descriptors or memory for now: the socket stays, tried again a little later.
        m_pausedForError = true;
        m_notifier->setEnabled(false);
        QTimer::singleShot(RetryMs, this, [this] {
            m_pausedForError = false;
            acceptPending();
        });
        return;
    }
    // At the cap, the next callers wait in the socket's queue until one leaves.
    m_notifier->setEnabled(m_clients < MaxClients);
}

void SingleInstance::take(int fd) {
    if (!peerIsThisUser(fd)) { // another user's program is not served
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    ++m_clients;
    connect(socket, &QObject::destroyed, this, [this] {
        --m_clients;
        if (m_notifier && !m_pausedForError)
            m_notifier->setEnabled(true);
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    // A caller that sends nothing is dropped.
    QTimer::singleShot(RequestMs, socket, [socket] {
        if (!socket->property("tintaroRequest").toBool())
            socket->disconnectFromServer();
    });
    if (socket->bytesAvailable() > 0)
        answer(socket);
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (socket->property("tintaroRequest").toBool())
        return; // one request per connection
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > RequestLimit)
            socket->disconnectFromServer();
        return;
    }
    socket->setProperty("tintaroRequest", true);
    const QByteArray line = socket->readLine(RequestLimit);
    const std::optional<CommandLine> request = ParseRequest(line.toStdString());
    if (!request || !m_window) {
        socket->disconnectFromServer();
        return;
    }
    if (request->action != CommandLine::Action::Pick) {
        RaiseWindow(*m_window);
        socket->write(QByteArray(1, Kept));
        socket->disconnectFromServer();
        return;
    }
    // The caller knows at once that this Tintaro is alive and picking.
    socket->write(QByteArray(1, Accepted));
    socket->flush();
    QPointer<QLocalSocket> caller(socket);
    QPointer<TTintaroMain> window = m_window;
    const bool copy = request->copy;
    PickForCaller(
        *m_window, request->form, request->sample,
        [caller, window, copy](ExitStatus status, std::string text) {
            // The colour is answered once the settings hold it; asked for, it is in the clipboard
            // too, which this Tintaro keeps as long as it runs.
            if (status == ExitKept && window)
                window->saveSettingsNow();
            if (status == ExitKept && copy)
                QGuiApplication::clipboard()->setText(QString::fromStdString(text));
            const bool copied = status == ExitKept && copy && ClipboardTakesWithoutFocus();
            if (!caller)
                return; // the caller went away: the pick stays in the window
            caller->write(status == ExitKept
                              ? (copied ? Copied : Kept) + QByteArray::fromStdString(text)
                          : status == ExitCannotPick ? QByteArray(1, Refused)
                                                     : QByteArray(1, None));
            caller->disconnectFromServer();
        });
}

} // namespace tintaro
