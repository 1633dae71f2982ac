/*
 * Plays the program that others hand their clipboard text to. The constructor does the X setup and
 * only then starts the thread, which from that point is the one reader of the connection's events.
 * serve() sends requests for the manager selection to save(), which pulls the text out of the
 * current owner through fetch(), and the others to give(), which hands the saved text out. That
 * text is shared with the caller's thread under m_mutex; the flags and the counter are atomics.
 */
#include "ClipboardManager.h"

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

// Without a connection it returns early: m_running stays false and no thread starts, but the
// destructor still has to disconnect, as xcb_connect gives an object to free even on failure.
ClipboardManager::ClipboardManager(Behaviour behaviour) : m_behaviour(behaviour) {
    int screenNumber = 0;
    m_c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_c))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    m_window = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = atom("CLIPBOARD");
    m_manager = atom("CLIPBOARD_MANAGER");
    m_saveTargets = atom("SAVE_TARGETS");
    m_targets = atom("TARGETS");
    m_utf8 = atom("UTF8_STRING");
    m_property = atom("TEST_MANAGER_DATA");
    xcb_set_selection_owner(m_c, m_window, m_manager, XCB_CURRENT_TIME);
    // Asking for the owner waits for the server's reply, so it confirms that the claim was handled
    // and that this window won it.
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_manager), nullptr);
    m_running = owner && owner->owner == m_window;
    std::free(owner);
    m_thread = std::thread([this] { serve(); });
}

ClipboardManager::~ClipboardManager() {
    m_stop = true;
    // The thread must have ended before the connection it uses is freed.
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_c);
}

QByteArray ClipboardManager::saved() const {
    std::lock_guard lock(m_mutex);
    return m_saved;
}

xcb_atom_t ClipboardManager::atom(const char* name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

void ClipboardManager::serve() {
    pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
    while (!m_stop && !xcb_connection_has_error(m_c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_c);
        if (!event) {
            // xcb_poll_for_event doesn't block, so the wait happens here; the 20 ms limit lets the
            // loop see m_stop when no event arrives.
            poll(&fd, 1, 20);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            if (request->selection == m_manager)
                save(*request);
            else
                give(*request);
        }
        std::free(event);
    }
}

bool ClipboardManager::fetch(xcb_atom_t target, QByteArray& out) {
    xcb_convert_selection(m_c, m_window, m_clipboard, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(m_c);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
    while (std::chrono::steady_clock::now() < end && !xcb_connection_has_error(m_c)) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_c);
        if (!event) {
            poll(&fd, 1, 20);
            continue;
        }
        // Owners answer through SendEvent, which sets the top bit of the type, hence the mask.
        const bool notify = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
        const xcb_atom_t property =
            notify ? reinterpret_cast<xcb_selection_notify_event_t*>(event)->property : XCB_NONE;
        std::free(event);
        if (!notify)
            continue;
        if (property == XCB_NONE)
            return false;
        // A read that reaches the end also deletes the property, leaving it free for the next
        // fetch. The length is in four-byte units: 4096 of them make 16,384 bytes at most.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        if (!reply)
            return false;
        out = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                         xcb_get_property_value_length(reply)); // in bytes
        std::free(reply);
        return true;
    }
    return false;
}

void ClipboardManager::save(const xcb_selection_request_event_t& request) {
    ++m_asked;
    if (m_behaviour == Behaviour::NeverAnswers)
        return;
    QByteArray targets, text;
    // The chain stops before fetch() when saves are refused or the target is another one, so the
    // clipboard's owner isn't asked for anything then.
    bool ok = m_behaviour == Behaviour::Saves && request.target == m_saveTargets &&
              fetch(m_targets, targets);
    if (ok) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets.constData());
        // Atoms are four bytes each: a 12-byte reply lists three. The finding is only recorded;
        // the text is asked for either way.
        for (qsizetype i = 0; i < targets.size() / 4; ++i)
            if (atoms[i] == m_utf8)
                m_sawTargets = true;
        ok = fetch(m_utf8, text);
    }
    if (ok) {
        {
            std::lock_guard lock(m_mutex);
            m_saved = text;
        }
        // The clipboard is taken only after the text is stored, so give() has it for the first
        // paste.
        xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
    }
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    // A save has no data to return: an empty property marks success, and property None in the
    // notice below marks refusal.
    if (ok)
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_INTEGER, 32, 0, nullptr);
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = ok ? property : xcb_atom_t(XCB_NONE);
    xcb_send_event(m_c, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
    xcb_flush(m_c);
}

void ClipboardManager::give(const xcb_selection_request_event_t& request) {
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    bool ok = true;
    // Works on a copy, so the lock isn't held while X requests are made.
    const QByteArray text = saved();
    if (request.target == m_targets) {
        const xcb_atom_t targets[] = {m_targets, m_utf8};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                            32, 2, targets);
    } else if (request.target == m_utf8 && !text.isEmpty()) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, property, m_utf8, 8,
                            std::uint32_t(text.size()), text.constData());
    } else {
        ok = false;
    }
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = ok ? property : xcb_atom_t(XCB_NONE);
    xcb_send_event(m_c, 0, request.requestor, 0, reinterpret_cast<const char*>(&notify));
    xcb_flush(m_c);
}
