#pragma once
// The settings file of the window: loaded at start, handed to its writer whenever the state
// changes, whatever made it change (a control, a menu, a file dialog, a request from outside
// the window), and written about a second after the last change, so that nothing is lost when
// the program can't close normally (the display server stopped or gone, the program killed);
// written once more at close.

#include "core/Settings.h"
#include "window/SettingsWriter.h"
#include "window/TintaroMain.h"

#include <QObject>

#include <optional>
#include <string>

class TTintaroMain::Keeper final : public QObject {
public:
    Keeper(TTintaroMain& Window, std::string Path, bool PlaceKnown);
    ~Keeper() override;

    tintaro::Settings load();
    // Starts watching the state once the window holds what was loaded.
    void start();
    // Writes what changed now (a pick asked from outside has ended).
    void save();
    // The last write, at close: a failure beeps.
    void close();
    // The termination signals whose numbers arrive on fd (see TTintaroMain::closeOnSignals).
    void serveSignals(int fd);
    // The display server has gone and the process is about to end: what the state holds is
    // written now, from whichever thread learnt it.
    void displayLost();
    // Hands the state to the writer when the settings or the session changed: called by the
    // window as its state changes, before each event and whenever the event loop goes idle.
    void look();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int AutoSaveDelayMs = 1000;
    // How long the process may still run after a termination signal (and again after the
    // window is gone) before it ends by the signal.
    static constexpr int SignalGraceMs = 1000;
    void fill(tintaro::Settings& s) const;

    TTintaroMain& m_window;
    std::string m_path; // bytes, as the system names the file
    // Whether the platform reads the window's place, and the edges loaded at start, written
    // back unchanged where it cannot (Wayland).
    bool m_placeKnown;
    std::optional<long long> m_storedLeft, m_storedTop;
    std::optional<tintaro::SettingsWriter> m_writer; // from start on
    tintaro::Settings m_handed;                      // the last settings handed to the writer
    bool m_heldHanded = false;                       // whether a session held them then
    tintaro::Settings m_now;                         // reused at each look
    bool m_closed = false;
};
