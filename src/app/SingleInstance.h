#pragma once
// One running Tintaro per settings file. The first start listens on a local socket named from
// the settings file and the user; a later start hands its request (show the window, or pick and
// answer the colour) to it, prints the answer and ends, so two Tintaros never write the same
// settings file.

#include "core/CommandLine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLocalSocket;
class QSocketNotifier;
class TTintaroMain;

namespace tintaro {

// Where the sockets of running Tintaros live: XDG_RUNTIME_DIR when it is a folder of the user's
// that no one else can write to; else "tintaro-<uid>" in $TMPDIR (or /tmp), made with mode 0700
// and used only when it is a real folder of the user's that no one else can read or write.
struct InstanceFolder {
    QString path;       // empty when refused
    QByteArray refusal; // the line that says why the folder is refused, when path is empty
};
InstanceFolder FindInstanceFolder();

// The socket of the Tintaro using settingsPath in folder: "tintaro-<hash>", the hash taken over
// the user's id and the file's absolute path (no part of the path itself appears in the name).
QString InstanceSocketPath(const QString& folder, const std::string& settingsPath);

// Raises the window and starts a pick session in it unless one runs, its sample of the size
// asked (0: the options'); done is called once, when it ends: ExitKept with the colour kept in
// the form asked, ExitCancelled (Escape, the pick button, the desktop's picker cancelled) or
// ExitCannotPick (a refused start, a session that could not go on), with an empty text.
void PickForCaller(TTintaroMain& window, CopyForm form, int sample,
                   std::function<void(ExitStatus status, std::string text)> done);

// Brings the window to the front.
void RaiseWindow(TTintaroMain& window);

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::string& settingsPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands request to the Tintaro running on the same settings file and waits for its answer
    // (kept in picked()); gives the exit status then. nullopt when none runs: this process is
    // the one, listening (a socket left by a killed one is taken over). Only a Tintaro of the
    // same user is spoken to; one that does not acknowledge the request within a few seconds is
    // taken as hung. Where the sockets' folder or the peer cannot be trusted, says so on stderr
    // and gives nullopt without listening: this Tintaro runs alone.
    std::optional<int> handOver(const CommandLine& request);
    // The colour's text the running Tintaro answered a pick with, once handOver gave ExitKept.
    const std::string& picked() const { return m_picked; }
    // Whether the running Tintaro also put that text in the clipboard for sure (asked with
    // --copy). Where it is not sure, it has tried from its window all the same.
    bool copied() const { return m_copied; }
    // Answers the requests of later starts with window.
    void serve(TTintaroMain& window);

private:
    bool listen();
    void stopListening();
    void acceptPending();
    void take(int fd);
    void answer(QLocalSocket* socket);

    std::string m_settingsPath;
    QString m_path;
    std::string m_picked;
    bool m_copied = false;
    int m_listener = -1;
    unsigned long long m_device = 0, m_inode = 0; // of the socket file this process made
    QSocketNotifier* m_notifier = nullptr;
    bool m_pausedForError = false;
    int m_clients = 0;
    QPointer<TTintaroMain> m_window;
};

} // namespace tintaro
