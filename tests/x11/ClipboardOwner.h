#pragma once

#include <QByteArray>

#include <xcb/xcb.h>

#include <atomic>
#include <thread>

// Another program that owns the CLIPBOARD (or PRIMARY) selection, served from a thread of its own
// over its own connection: it gives its text as UTF8_STRING or STRING and lists them in TARGETS, in
// one piece or incrementally (INCR) in pieces of a set size; or it never answers at all, as a hung
// program does; or it stops answering half-way through an incremental transfer; or, as old
// programs do, it knows only STRING (its text then holds Latin-1 bytes).
class ClipboardOwner {
public:
    enum class Behaviour { Answers, NeverAnswers, StallsAfterFirstPiece, StringOnly };

    // pieceSize: above 0, the text goes incrementally in pieces of that many bytes.
    // selection: the selection owned, CLIPBOARD or PRIMARY (the text selected elsewhere).
    explicit ClipboardOwner(QByteArray text, Behaviour behaviour = Behaviour::Answers,
                            int pieceSize = 0, const char* selection = "CLIPBOARD");
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // True once the server names this client's window as the clipboard's owner.
    bool owns() const { return m_owns; }
    // How many questions (SelectionRequest events) reached the owner.
    int requests() const { return m_requests; }
    // How many incremental transfers ran to their end.
    int finishedTransfers() const { return m_finished; }

private:
    void serve();
    void answer(const xcb_selection_request_event_t& request);
    void sendNextPiece();
    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property);
    xcb_atom_t atom(const char* name) const;

    QByteArray m_text;
    Behaviour m_behaviour;
    int m_pieceSize;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_NONE, m_targets = XCB_NONE, m_utf8 = XCB_NONE, m_incr = XCB_NONE;
    // The incremental transfer under way: where its pieces go and how far it got.
    xcb_window_t m_incrWindow = XCB_WINDOW_NONE;
    xcb_atom_t m_incrProperty = XCB_NONE, m_incrType = XCB_NONE;
    int m_incrOffset = -1; // -1: no transfer; past the end once the closing empty piece is sent
    std::atomic<bool> m_owns{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_finished{0};
    std::thread m_thread;
};
