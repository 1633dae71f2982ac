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
#include <memory>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;
class TTintaroMain;

namespace tintaro {

// The socket of the Tintaro using settingsPath: "tintaro-<hash>" in the user's runtime folder,
// the hash taken over the user's id and the file's absolute path (no part of the path itself
// appears in the name).
QString InstanceSocketPath(const std::string& settingsPath);

// Raises the window and starts a pick session in it unless one runs; done is called once, when
// it ends: ExitKept with the colour kept in the form asked, ExitCancelled (Escape, the pick
// button) or ExitCannotPick (a refused start), with an empty text.
void PickForCaller(TTintaroMain& window, CopyForm form,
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
    // the one, listening (a socket left by a killed one is taken over).
    std::optional<int> handOver(const CommandLine& request);
    // The colour's text the running Tintaro answered a pick with, once handOver gave ExitKept.
    const std::string& picked() const { return m_picked; }
    // Answers the requests of later starts with window.
    void serve(TTintaroMain& window);

private:
    void accept();
    void answer(QLocalSocket* socket);

    QString m_path;
    std::string m_picked;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<TTintaroMain> m_window;
};

} // namespace tintaro
