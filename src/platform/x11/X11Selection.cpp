/*
 * Fetches text from the client that owns an X selection. text tries one target after another
 * through convert, which sends the request, waits for the owner's notice and collects the data
 * with takeProperty; readIncrementally takes over when the owner sends pieces. offersText follows
 * the same path to get the owner's list of targets. m_property serves both to learn the server's
 * time and to receive the data, and waitFor throws away the events it does not want, so the steps
 * must run one at a time and in this order.
 */
#include "platform/x11/X11Selection.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace tintaro::x11 {

namespace {

using Clock = std::chrono::steady_clock;

// A failed request gives XCB_NONE; for m_property, that makes connected() false.
xcb_atom_t replyAtom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The top bit marks an event sent by another client with SendEvent. Owners send SelectionNotify
// that way, so without the mask its type 31 would arrive as 159 and never match.
std::uint8_t typeOf(const xcb_generic_event_t* e) {
    return e->response_type & 0x7f;
}

} // namespace

SelectionReader::SelectionReader(std::chrono::milliseconds stepLimit, const char* selection)
    : m_stepLimit(stepLimit) {
    int screenNumber = 0;
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for. The early returns below leave m_window unset, which connected() reports as false.
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    if (it.rem == 0)
        return;

    m_window = xcb_generate_id(m_connection);
    // Both serverTime and readIncrementally wait for PropertyNotify, which the server sends only
    // because this mask selects it. The window is never mapped.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, it.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);

    // Each entry refers to a member, so the second loop below fills the members directly.
    struct Name {
        xcb_atom_t& atom;
        const char* name;
    };
    const Name names[] = {
        {m_clipboard, selection},
        {m_targets, "TARGETS"},
        {m_utf8, "UTF8_STRING"},
        {m_text, "TEXT"},
        {m_compoundText, "COMPOUND_TEXT"},
        {m_textPlain, "text/plain"},
        {m_textPlainUtf8, "text/plain;charset=utf-8"},
        {m_incr, "INCR"},
        {m_property, "_TINTARO_CLIPBOARD"},
    };
    // All requests go out before the first reply is awaited, so the nine names cost about one
    // round trip instead of nine.
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(names[i].name)),
                                     names[i].name);
    for (std::size_t i = 0; i < std::size(names); ++i)
        names[i].atom = replyAtom(m_connection, cookies[i]);
}

SelectionReader::~SelectionReader() {
    // The window is destroyed only over a working connection, but the connection object is
    // released in any case, also after a failed connect.
    if (m_window != XCB_WINDOW_NONE && connected())
        xcb_destroy_window(m_connection, m_window);
    xcb_disconnect(m_connection);
}

bool SelectionReader::connected() const {
    return m_connection && !xcb_connection_has_error(m_connection) && m_window != XCB_WINDOW_NONE &&
           m_property != XCB_NONE;
}

bool SelectionReader::offersText() {
    Transfer t;
    if (!connected() || convert(m_targets, t) != Answer::Given)
        return false;
    // The list is accepted under the type ATOM or, from owners that label it so, TARGETS; another
    // type is not read as atoms.
    if (t.type != XCB_ATOM_ATOM && t.type != m_targets)
        return false;
    // Bytes after the last whole atom are ignored: 10 bytes hold 2 atoms. memcpy avoids relying on
    // the alignment of the byte array.
    const qsizetype count = t.bytes.size() / qsizetype(sizeof(xcb_atom_t));
    for (qsizetype i = 0; i < count; ++i) {
        xcb_atom_t atom;
        std::memcpy(&atom, t.bytes.constData() + i * qsizetype(sizeof atom), sizeof atom);
        if (atom == m_utf8 || atom == XCB_ATOM_STRING || atom == m_text || atom == m_compoundText ||
            atom == m_textPlain || atom == m_textPlainUtf8)
            return true;
    }
    return false;
}

std::optional<QString> SelectionReader::text() {
    if (!connected())
        return std::nullopt;
    for (const xcb_atom_t target : {m_utf8, xcb_atom_t(XCB_ATOM_STRING), m_text}) {
        // A new Transfer for each target, since takeProperty appends to the bytes and keeps a type
        // that is already set.
        Transfer t;
        switch (convert(target, t)) {
        case Answer::Given:
            if (std::optional<QString> s = decode(t))
                return s;
            break;
        case Answer::Refused:
            break;
        // Trying the next target after a failure could cost the caller another full wait for each
        // step.
        case Answer::Failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Goes by the type the owner gave the data, not by the target asked for, because an owner may
// answer TEXT in an encoding of its choice. Empty data of a known type gives an empty string, not
// nullopt.
std::optional<QString> SelectionReader::decode(const Transfer& t) const {
    if (t.type == m_utf8 || t.type == m_textPlainUtf8)
        return QString::fromUtf8(t.bytes);
    if (t.type == XCB_ATOM_STRING)
        return QString::fromLatin1(t.bytes);
    // Compound text without escape sequences is Latin-1; with them it is not read.
    if (t.type == m_compoundText && !t.bytes.contains('\x1b'))
        return QString::fromLatin1(t.bytes);
    return std::nullopt;
}

SelectionReader::Answer SelectionReader::convert(xcb_atom_t target, Transfer& out) {
    // An answer to an earlier question that came too late must not pass for this one's.
    dropPendingEvents();
    const xcb_timestamp_t time = serverTime();
    // serverTime has just created this property, empty. Were it left in place, an owner that
    // announces data without writing any would seem to have sent an empty string; once it is
    // deleted, takeProperty finds no type and answers Refused.
    xcb_delete_property(m_connection, m_window, m_property);
    xcb_convert_selection(m_connection, m_window, m_clipboard, target, m_property, time);
    xcb_flush(m_connection);
    // Target and time together tell this answer from a late one to an earlier request that arrives
    // after the queue was emptied. An owner that answers with XCB_CURRENT_TIME is accepted too.
    const Event notify = waitFor([&](const xcb_generic_event_t* e) {
        if (typeOf(e) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
        return n->requestor == m_window && n->selection == m_clipboard && n->target == target &&
               (n->time == time || n->time == XCB_CURRENT_TIME);
    });
    if (!notify)
        return Answer::Failed;
    // The server itself sends this answer, without a property, when the selection has no owner.
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(notify.get())->property == XCB_NONE)
        return Answer::Refused;
    bool incremental = false;
    const Answer answer = takeProperty(out, incremental);
    if (answer != Answer::Given || !incremental)
        return answer;
    return readIncrementally(out);
}

SelectionReader::Answer SelectionReader::takeProperty(Transfer& out, bool& incremental) {
    // Deleting the property as it is read tells an incremental owner to send the next piece.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         std::uint32_t(MaxBytes / 4 + 1)),
        nullptr);
    if (!reply)
        return Answer::Failed;
    const int length = xcb_get_property_value_length(reply);
    Answer answer = Answer::Given;
    if (reply->type == XCB_NONE) {
        answer = Answer::Refused; // the owner named the property but never wrote it
    } else if (reply->bytes_after > 0 || out.bytes.size() + length > MaxBytes) {
        // The server deletes a property on reading only when it was read to its end, so an
        // oversized one is removed here.
        xcb_delete_property(m_connection, m_window, m_property);
        xcb_flush(m_connection);
        answer = Answer::Failed;
    } else {
        // The value of an INCR property is a size estimate, not text, so it is not appended. The
        // first real piece sets the type for the whole transfer.
        incremental = reply->type == m_incr;
        if (!incremental) {
            if (out.type == XCB_NONE)
                out.type = reply->type;
            out.bytes.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
        }
    }
    std::free(reply);
    return answer;
}

SelectionReader::Answer SelectionReader::readIncrementally(Transfer& out) {
    for (;;) {
        // Only new values count, because each deletion by takeProperty raises a PropertyNotify as
        // well. Each piece gets the full step limit, so a long transfer may last far longer than
        // one step.
        const Event piece = waitFor([&](const xcb_generic_event_t* e) {
            if (typeOf(e) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
            return p->window == m_window && p->atom == m_property &&
                   p->state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!piece) {
            xcb_delete_property(m_connection, m_window, m_property);
            xcb_flush(m_connection);
            return Answer::Failed;
        }
        const qsizetype before = out.bytes.size();
        bool incremental = false;
        if (takeProperty(out, incremental) != Answer::Given)
            return Answer::Failed;
        // An empty piece ends the transfer.
        if (out.bytes.size() == before && !incremental)
            return out.type == XCB_NONE ? Answer::Refused : Answer::Given;
    }
}

xcb_timestamp_t SelectionReader::serverTime() {
    // Appending nothing to a property still reports its change, with the server's time.
    xcb_change_property(m_connection, XCB_PROP_MODE_APPEND, m_window, m_property, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(m_connection);
    const Event change = waitFor([&](const xcb_generic_event_t* e) {
        if (typeOf(e) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        return p->window == m_window && p->atom == m_property;
    });
    // When no event comes in time, the request goes out with XCB_CURRENT_TIME instead.
    return change ? reinterpret_cast<const xcb_property_notify_event_t*>(change.get())->time
                  : xcb_timestamp_t(XCB_CURRENT_TIME);
}

template <class Wanted> SelectionReader::Event SelectionReader::waitFor(Wanted wanted) {
    // The deadline is fixed once, so unrelated events do not extend the wait.
    const Clock::time_point deadline = Clock::now() + m_stepLimit;
    for (;;) {
        // The queue is emptied before sleeping: xcb may already have read events from the socket
        // while it fetched a reply, and poll would not wake for those. Rejected events are freed
        // as event goes out of scope.
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection)) {
            Event event(e);
            if (wanted(e))
                return event;
        }
        if (xcb_connection_has_error(m_connection))
            return nullptr;
        // Rounded up, so 0.4 ms left becomes a wait of 1 ms rather than an early end. After a
        // signal or a timeout the loop looks at the queue once more before it gives up.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return nullptr;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        if (poll(&fd, 1, int(left)) < 0 && errno != EINTR)
            return nullptr;
    }
}

void SelectionReader::dropPendingEvents() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_connection))
        std::free(e);
}

} // namespace tintaro::x11
