#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <atomic>
#include <mutex>
#include <thread>

// A small clipboard manager, served from a thread of its own over its own connection: it owns
// CLIPBOARD_MANAGER and, asked to SAVE_TARGETS, reads the clipboard's owner's TARGETS and its
// text as UTF8_STRING, takes the clipboard itself, says it saved it, and from then on gives the
// text as UTF8_STRING to whoever pastes. Or it refuses every save, or never answers one, as a
// hung manager does.
class ClipboardManager {
public:
    enum class Behaviour { Saves, Refuses, NeverAnswers };

    explicit ClipboardManager(Behaviour behaviour = Behaviour::Saves);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    bool running() const { return m_running; }
    // The text saved so far (empty before a save).
    QByteArray saved() const;
    // Whether the owner listed UTF8_STRING in its TARGETS when asked.
    bool sawTargets() const { return m_sawTargets; }
    // How many times a program asked it to save the clipboard.
    int asked() const { return m_asked; }

private:
    void serve();
    void save(const xcb_selection_request_event_t& request);
    void give(const xcb_selection_request_event_t& request);
    // Asks the clipboard's owner for target into our property; the reply's bytes, or none.
    bool fetch(xcb_atom_t target, QByteArray& out);
    xcb_atom_t atom(const char* name) const;

    Behaviour m_behaviour;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_manager = XCB_NONE, m_saveTargets = XCB_NONE,
               m_targets = XCB_NONE, m_utf8 = XCB_NONE, m_property = XCB_NONE;
    mutable std::mutex m_mutex;
    QByteArray m_saved;
    std::atomic<bool> m_running{false}, m_sawTargets{false}, m_stop{false};
    std::atomic<int> m_asked{0};
    std::thread m_thread;
};
