#include "app/SingleInstance.h"

#include "picker/PickController.h"
#include "window/TintaroMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace tintaro {

namespace {

constexpr int ConnectMs = 2000;     // an instance that listens answers its socket at once
constexpr int RequestMs = 5000;     // a caller sends its one line at once
constexpr qint64 RequestLimit = 64; // longer than any request
constexpr char Kept = '0', None = '1', Refused = '3';

} // namespace

QString InstanceSocketPath(const std::string& settingsPath) {
    const QString absolute = QFileInfo(QString::fromLocal8Bit(settingsPath)).absoluteFilePath();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QFile::encodeName(absolute));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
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

void PickForCaller(TTintaroMain& window, CopyForm form,
                   std::function<void(ExitStatus status, std::string text)> done) {
    RaiseWindow(window);
    PickController& pick = window.pickController();
    if (!pick.running())
        window.cbPickClick();
    if (!pick.running()) { // refused: the window has said why
        done(ExitCannotPick, {});
        return;
    }
    QObject::connect(
        &pick, &PickController::ended, &window,
        [&window, form, done = std::move(done)](bool kept) {
            if (!kept) {
                done(ExitCancelled, {});
                return;
            }
            done(ExitKept, PickedText(window.mainColor(), form, window.state().clipboard));
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

SingleInstance::SingleInstance(const std::string& settingsPath, QObject* parent)
    : QObject(parent), m_path(InstanceSocketPath(settingsPath)) {}

SingleInstance::~SingleInstance() = default;

std::optional<int> SingleInstance::handOver(const CommandLine& request) {
    // Two starts at once: one listens, the other reaches it.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    const bool locked = lock.tryLock(ConnectMs);
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(ConnectMs)) {
        if (locked)
            lock.unlock();
        socket.write(QByteArray::fromStdString(RequestText(request)));
        QByteArray reply;
        // The answer comes when the pick ends, however long the user takes.
        while (socket.state() == QLocalSocket::ConnectedState &&
               (socket.waitForReadyRead(-1) || socket.bytesAvailable() > 0))
            reply += socket.readAll();
        reply += socket.readAll();
        if (reply.isEmpty()) {
            std::fputs("Tintaro : le Tintaro déjà lancé n'a pas répondu.\n", stderr);
            return ExitCannotPick;
        }
        if (reply.front() != Kept)
            return reply.front() == Refused ? ExitCannotPick : ExitCancelled;
        m_picked = reply.mid(1).toStdString();
        return ExitKept;
    }
    if (!locked)
        return std::nullopt; // runs alone rather than not at all
    // Nobody answers: a socket left by a Tintaro that was killed is taken over.
    QLocalServer::removeServer(m_path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path))
        m_server.reset(); // runs alone
    return std::nullopt;
}

void SingleInstance::serve(TTintaroMain& window) {
    m_window = &window;
    if (!m_server)
        return;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
    accept();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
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
    QPointer<QLocalSocket> caller(socket);
    QPointer<TTintaroMain> window = m_window;
    PickForCaller(*m_window, request->form, [caller, window](ExitStatus status, std::string text) {
        // The colour is answered once the settings hold it.
        if (status == ExitKept && window)
            window->saveSettingsNow();
        if (!caller)
            return; // the caller went away: the pick stays in the window
        caller->write(status == ExitKept         ? Kept + QByteArray::fromStdString(text)
                      : status == ExitCannotPick ? QByteArray(1, Refused)
                                                 : QByteArray(1, None));
        caller->disconnectFromServer();
    });
}

} // namespace tintaro
