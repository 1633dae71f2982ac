/*
 * Owns a selection on a connection of its own and serves a given text from a thread, well or badly
 * as the behaviour asks. A request passes from serve() to answer(), which writes the data into the
 * requestor's property and then sends the notice. A text longer than the piece size goes by INCR
 * instead: answer() announces it, and each deletion of the property by the requestor brings
 * serve() to sendNextPiece(). The window, property, type and offset of that one transfer are kept
 * between events.
 */
#include "ClipboardOwner.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

ClipboardOwner::ClipboardOwner(QByteArray text, Behaviour behaviour, int pieceSize,
                               const char* selection)
    : m_text(std::move(text)), m_behaviour(behaviour), m_pieceSize(pieceSize) {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = atom(selection);
    m_targets = atom("TARGETS");
    m_utf8 = atom("UTF8_STRING");
    m_incr = atom("INCR");
    xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, m_clipboard), nullptr);
    m_owns = owner && owner->owner == m_window;
    std::free(owner);
    m_thread = std::thread([this] { serve(); });
}

ClipboardOwner::~ClipboardOwner() {
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    xcb_disconnect(m_connection);
}

xcb_atom_t ClipboardOwner::atom(const char* name) const {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return a;
}

void ClipboardOwner::serve() {
    pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (!m_stop && !xcb_connection_has_error(m_connection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            poll(&fd, 1, 20);
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            // Counted even when no answer follows, so a test can tell a silent owner that was
            // asked from one nobody asked.
            ++m_requests;
            if (m_behaviour != Behaviour::NeverAnswers)
                answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        } else if (type == XCB_SELECTION_CLEAR) {
            m_owns = false;
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
            // Writing a piece changes the property too and raises the same kind of event; only a
            // deletion means the last piece was read.
            if (p->window == m_incrWindow && p->atom == m_incrProperty &&
                p->state == XCB_PROPERTY_DELETE)
                sendNextPiece();
        }
        std::free(event);
    }
}

void ClipboardOwner::answer(const xcb_selection_request_event_t& request) {
    const xcb_atom_t property =
        request.property == XCB_NONE ? request.target : request.property; // obsolete clients
    const bool stringOnly = m_behaviour == Behaviour::StringOnly;
    if (request.target == m_targets) {
        // UTF8_STRING stands last so that a count of 2 leaves it out for StringOnly.
        const xcb_atom_t targets[] = {m_targets, XCB_ATOM_STRING, m_utf8};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, stringOnly ? 2 : 3, targets);
    } else if ((request.target == m_utf8 && !stringOnly) || request.target == XCB_ATOM_STRING) {
        if (m_pieceSize > 0 && m_text.size() > m_pieceSize) {
            // The requestor deletes each piece it has read; that asks for the next.
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            // Must come before the INCR notice goes out, or the requestor's first deletion could
            // be missed and no piece would ever be sent. The mask is this client's own and leaves
            // the requestor's unchanged.
            xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK,
                                         &events);
            const std::uint32_t size = std::uint32_t(m_text.size());
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                m_incr, 32, 1, &size);
            m_incrWindow = request.requestor;
            m_incrProperty = property;
            m_incrType = request.target;
            // Nothing is sent yet: the first piece waits until the requestor deletes the INCR
            // property.
            m_incrOffset = 0;
        } else {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                request.target, 8, std::uint32_t(m_text.size()),
                                m_text.constData());
        }
    } else {
        notify(request, XCB_NONE);
        return;
    }
    notify(request, property);
}

// With 10 bytes and pieces of 4, the offset goes 0, 4, 8, 10 as 4, 4 and 2 bytes are sent. At 10
// an empty piece is written to close the transfer and the offset becomes 11; the next deletion
// finds it past the end and counts the transfer as finished. A negative offset means no transfer
// is running.
void ClipboardOwner::sendNextPiece() {
    if (m_incrOffset < 0)
        return;
    // The first piece goes out at offset 0; after it the requestor is left waiting, and m_finished
    // isn't raised.
    if (m_behaviour == Behaviour::StallsAfterFirstPiece && m_incrOffset > 0)
        return;
    const int length = int(std::min<qsizetype>(m_pieceSize, m_text.size() - m_incrOffset));
    if (m_incrOffset > m_text.size()) {
        // The closing empty piece was read: the transfer is over.
        m_incrOffset = -1;
        m_incrWindow = XCB_WINDOW_NONE;
        ++m_finished;
        return;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_incrWindow, m_incrProperty,
                        m_incrType, 8, std::uint32_t(std::max(length, 0)),
                        m_text.constData() + std::min<qsizetype>(m_incrOffset, m_text.size()));
    xcb_flush(m_connection);
    m_incrOffset += length > 0 ? length : 1;
}

// The property must be written before this is called: requests on one connection are handled in
// order, so the requestor finds the data when the notice arrives. XCB_NONE says the request was
// refused.
void ClipboardOwner::notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = request.time;
    n.requestor = request.requestor;
    n.selection = request.selection;
    n.target = request.target;
    n.property = property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&n));
    xcb_flush(m_connection);
}
