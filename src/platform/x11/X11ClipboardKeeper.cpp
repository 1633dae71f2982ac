#include "platform/x11/X11ClipboardKeeper.h"

#include "platform/KeeperReport.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>

namespace tintaro::x11 {

// Named apart: the platform's files are compiled together in batches.
namespace clipboard_keeper {

constexpr std::chrono::milliseconds ManagerLimit{3000}; // a manager saves a text at once

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The text as STRING: Latin-1, "?" for what Latin-1 lacks (and for broken UTF-8).
std::string Latin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        unsigned code = length == 2 ? c & 0x1F : 0x100;
        if (length == 2 && i + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        else
            code = 0x100;
        out += code <= 0xFF ? char(code) : '?';
        i += length;
    }
    return out;
}

bool Ascii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

class Keeper {
public:
    explicit Keeper(const std::string& text) : m_text(text), m_latin1(Latin1(text)) {}
    ~Keeper() {
        if (m_c)
            xcb_disconnect(m_c);
    }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    bool connect();
    // Owns CLIPBOARD; false when the server gives it to nobody or to someone else.
    bool own();
    // Hands the text to a running clipboard manager; true once it has saved it.
    bool handToManager();
    // Answers for the clipboard until another client takes it or the server goes away.
    void serve();

private:
    xcb_atom_t atom(const char* name);
    // The next event, waiting until deadline at most (none: forever). Null when the time is
    // out or the connection broke.
    Reply<xcb_generic_event_t> next(std::chrono::steady_clock::time_point* deadline);
    // Handles an event of the serving loop; false once the clipboard is no longer ours.
    bool handle(const xcb_generic_event_t& event);
    void answer(const xcb_selection_request_event_t& request);
    // Writes target's form of the text on requestor's property; false when it cannot.
    bool put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target);
    bool putMultiple(xcb_window_t requestor, xcb_atom_t property);

    std::string m_text, m_latin1;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_timestamp_t m_time = XCB_CURRENT_TIME;
    std::size_t m_maxBytes = 0;
    xcb_atom_t m_clipboard = XCB_NONE, m_manager = XCB_NONE, m_saveTargets = XCB_NONE,
               m_targets = XCB_NONE, m_multiple = XCB_NONE, m_timestamp = XCB_NONE,
               m_utf8 = XCB_NONE, m_textAtom = XCB_NONE, m_atomPair = XCB_NONE;
};

xcb_atom_t Keeper::atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_c, 0, std::uint16_t(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

bool Keeper::connect() {
    int screenNumber = 0;
    m_c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_c))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    // A window X needs to own a selection: input-only, never mapped.
    m_window = xcb_generate_id(m_c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    m_clipboard = atom("CLIPBOARD");
    m_manager = atom("CLIPBOARD_MANAGER");
    m_saveTargets = atom("SAVE_TARGETS");
    m_targets = atom("TARGETS");
    m_multiple = atom("MULTIPLE");
    m_timestamp = atom("TIMESTAMP");
    m_utf8 = atom("UTF8_STRING");
    m_textAtom = atom("TEXT");
    m_atomPair = atom("ATOM_PAIR");
    // Room for a property in one request, less its header.
    m_maxBytes = std::size_t(xcb_get_maximum_request_length(m_c)) * 4 - 64;
    return m_clipboard != XCB_NONE && !xcb_connection_has_error(m_c);
}

Reply<xcb_generic_event_t> Keeper::next(std::chrono::steady_clock::time_point* deadline) {
    for (;;) {
        if (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            return Reply<xcb_generic_event_t>(e);
        if (xcb_connection_has_error(m_c))
            return nullptr;
        int wait = -1;
        if (deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return nullptr;
            wait = int(left.count());
        }
        pollfd p = {xcb_get_file_descriptor(m_c), POLLIN, 0};
        ::poll(&p, 1, wait);
    }
}

bool Keeper::own() {
    // The ownership's time: the server's, read from a change of our own window's property.
    xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_window, m_clipboard, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(m_c);
    auto deadline = std::chrono::steady_clock::now() + ManagerLimit;
    while (auto event = next(&deadline)) {
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            m_time = reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
            break;
        }
    }
    if (m_time == XCB_CURRENT_TIME)
        return false;
    xcb_set_selection_owner(m_c, m_window, m_clipboard, m_time);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_clipboard), nullptr));
    return owner && owner->owner == m_window;
}

bool Keeper::handToManager() {
    Reply<xcb_get_selection_owner_reply_t> manager(
        xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, m_manager), nullptr));
    if (!manager || manager->owner == XCB_WINDOW_NONE)
        return false;
    // The manager asks for our targets, then for the text, then answers us.
    xcb_convert_selection(m_c, m_window, m_manager, m_saveTargets, XCB_NONE, m_time);
    xcb_flush(m_c);
    auto deadline = std::chrono::steady_clock::now() + ManagerLimit;
    while (auto event = next(&deadline)) {
        const auto type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event.get());
            if (notify->selection == m_manager)
                return notify->property != XCB_NONE;
        } else if (type == XCB_SELECTION_CLEAR) {
            // The manager took the clipboard before answering: it has the text.
            return true;
        } else if (type == XCB_SELECTION_REQUEST) {
            answer(*reinterpret_cast<xcb_selection_request_event_t*>(event.get()));
        }
    }
    return false;
}

void Keeper::serve() {
    while (auto event = next(nullptr))
        if (!handle(*event)) {
            KeeperSays("fin : un autre programme a pris le presse-papier");
            return;
        }
    KeeperSays("fin : connexion à l'affichage X perdue");
}

bool Keeper::handle(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST:
        answer(reinterpret_cast<const xcb_selection_request_event_t&>(event));
        return true;
    case XCB_SELECTION_CLEAR:
        return reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection != m_clipboard;
    default:
        return true; // errors of a requestor that went away, property changes
    }
}

void Keeper::answer(const xcb_selection_request_event_t& request) {
    // An old client names no property: the target's name stands for it.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    const bool ours = request.selection == m_clipboard &&
                      (request.time == XCB_CURRENT_TIME || request.time >= m_time);
    const bool given = ours && put(request.requestor, property, request.target);
    if (given && request.target != m_targets && request.target != m_timestamp)
        KeeperSays(request.target == m_utf8            ? "collé : UTF8_STRING"
                   : request.target == XCB_ATOM_STRING ? "collé : STRING"
                   : request.target == m_textAtom      ? "collé : TEXT"
                                                       : "collé : MULTIPLE");
    xcb_selection_notify_event_t notify = {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = given ? property : xcb_atom_t(XCB_NONE);
    xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(m_c);
}

bool Keeper::put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target) {
    auto text = [&](xcb_atom_t type, const std::string& bytes) {
        if (bytes.size() > m_maxBytes)
            return false; // far beyond any colour's text: not sent in pieces
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                            std::uint32_t(bytes.size()), bytes.data());
        return true;
    };
    if (target == m_targets) {
        const xcb_atom_t targets[] = {m_targets, m_multiple,      m_timestamp,
                                      m_utf8,    XCB_ATOM_STRING, m_textAtom};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            std::uint32_t(std::size(targets)), targets);
        return true;
    }
    if (target == m_timestamp) {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32,
                            1, &m_time);
        return true;
    }
    if (target == m_utf8)
        return text(m_utf8, m_text);
    if (target == XCB_ATOM_STRING)
        return text(XCB_ATOM_STRING, m_latin1);
    if (target == m_textAtom) // the owner's choice of encoding
        return Ascii(m_text) ? text(XCB_ATOM_STRING, m_text) : text(m_utf8, m_text);
    if (target == m_multiple && property != m_multiple)
        return putMultiple(requestor, property);
    return false;
}

bool Keeper::putMultiple(xcb_window_t requestor, xcb_atom_t property) {
    // The requestor's property lists (target, property) pairs; a pair we cannot give gets its
    // property set to None.
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    pairs.resize(pairs.size() & ~std::size_t(1));
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        if (pairs[i] == m_multiple || pairs[i + 1] == XCB_NONE ||
            !put(requestor, pairs[i + 1], pairs[i]))
            pairs[i + 1] = XCB_NONE;
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, requestor, property, m_atomPair, 32,
                        std::uint32_t(pairs.size()), pairs.data());
    return true;
}

} // namespace clipboard_keeper

using clipboard_keeper::Keeper;

int KeepClipboard(const std::string& text, KeeperReport& report) {
    Keeper keeper(text);
    if (!keeper.connect()) {
        KeeperSays("fin : impossible de joindre l'affichage X");
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    if (!keeper.own()) {
        KeeperSays("fin : le serveur X n'a pas donné le presse-papier");
        report.say(ClipboardKeeper::Result::Failed);
        return 1;
    }
    if (keeper.handToManager()) {
        KeeperSays("fin : texte remis au gestionnaire du presse-papier");
        report.say(ClipboardKeeper::Result::Kept);
        return 0;
    }
    KeeperSays("presse-papier gardé (CLIPBOARD)");
    report.say(ClipboardKeeper::Result::Kept);
    keeper.serve();
    return 0;
}

} // namespace tintaro::x11
