/*
 * Acts as a second X client on its own xcb connection, which can paint the root, own a focused
 * window and grab keys or the whole keyboard. Events are read only while a caller waits:
 * readEvents sorts them into m_mapped, m_focused and m_keys, which openFocusedWindow and
 * waitForKey check against a deadline. Ungrabbing, closing the window and painting end with sync,
 * so the server has carried them out before the caller goes on. The window and painting methods
 * need the screen found by the constructor, hence a working connection.
 */
#include "XClient.h"

#include <xcb/xcb_keysyms.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

XClient::XClient() {
    int screenNumber = 0;
    m_connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // destructor disconnects in either case.
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;
    m_root = m_screen->root;
}

XClient::~XClient() {
    closeWindow();
    xcb_disconnect(m_connection);
}

// Reads the keyboard mapping afresh on each call and returns the first keycode that carries sym,
// or 0 when there is none; real keycodes start at 8.
xcb_keycode_t XClient::keycodeOf(xcb_keysym_t sym) const {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

std::uint16_t XClient::numLockMask() const {
    const xcb_keycode_t numLock = keycodeOf(0xff7f);
    auto* mapping = xcb_get_modifier_mapping_reply(m_connection,
                                                   xcb_get_modifier_mapping(m_connection), nullptr);
    std::uint16_t mask = 0;
    if (mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
        // The mapping is eight rows, one per modifier, of keycodes_per_modifier entries. With 4
        // per row, NumLock at index 17 is in row 17 / 4 = 4, so the mask is 1 << 4, Mod2. Unused
        // entries are 0, hence the test that numLock itself is not 0.
        for (int i = 0; i < 8 * mapping->keycodes_per_modifier; ++i) {
            if (numLock != 0 && codes[i] == numLock)
                mask = std::uint16_t(1u << (i / mapping->keycodes_per_modifier));
        }
    }
    std::free(mapping);
    return mask;
}

bool XClient::openFocusedWindow(const QRect& geometry) {
    closeWindow();
    m_window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {
        m_screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                   XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root,
                      std::int16_t(geometry.x()), std::int16_t(geometry.y()),
                      std::uint16_t(geometry.width()), std::uint16_t(geometry.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(m_connection, m_window);
    xcb_flush(m_connection);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(tintaro::test::LimitMs());
    bool focusAsked = false;
    while (!m_focused) {
        // The server refuses the focus to a window that is not viewable, so it is asked for only
        // after the MapNotify, and once.
        if (m_mapped && !focusAsked) {
            xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window,
                                XCB_CURRENT_TIME);
            xcb_flush(m_connection);
            focusAsked = true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readEvents(int(left.count())))
            return false;
    }
    m_keys.clear();
    return true;
}

void XClient::closeWindow() {
    if (m_window == XCB_WINDOW_NONE)
        return;
    xcb_destroy_window(m_connection, m_window);
    sync();
    m_window = XCB_WINDOW_NONE;
    // Both flags must fall back, or the next openFocusedWindow would not wait for its new window.
    m_mapped = m_focused = false;
    m_keys.clear();
}

bool XClient::readEvents(int timeoutMs) {
    pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    // xcb may already have queued events while it read a reply, and poll on the socket would not
    // show those, so the queue is looked at first. True does not promise an event of interest, so
    // callers loop on their own deadline.
    xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
    if (!event) {
        if (poll(&fd, 1, timeoutMs) <= 0)
            return false;
        event = xcb_poll_for_event(m_connection);
    }
    for (; event; event = xcb_poll_for_event(m_connection)) {
        // The top bit only marks events sent by another client with SendEvent.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (key->event == m_window)
                m_keys.push_back({type == XCB_KEY_PRESS, key->detail, key->state});
        } else if (type == XCB_MAP_NOTIFY) {
            m_mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window == m_window;
        } else if (type == XCB_FOCUS_IN) {
            m_focused = reinterpret_cast<xcb_focus_in_event_t*>(event)->event == m_window;
        }
        std::free(event);
    }
    return !xcb_connection_has_error(m_connection);
}

// Looks through the recorded events before reading more, so a key that came earlier counts at
// once. Nothing is removed: the same event also satisfies a later call.
bool XClient::waitForKey(bool press, xcb_keycode_t keycode, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (const KeyEvent& key : m_keys) {
            if (key.press == press && key.keycode == keycode)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        readEvents(int(left.count()));
    }
}

// Reads nothing from the connection, so wait for the last expected event with waitForKey first.
std::vector<XClient::KeyEvent> XClient::keyEvents(xcb_keycode_t keycode) const {
    std::vector<KeyEvent> found;
    for (const KeyEvent& key : m_keys) {
        if (key.keycode == keycode)
            found.push_back(key);
    }
    return found;
}

// The checked request waits for the server's answer, so the result is final: false when another
// client holds this combination. Modifiers match exactly: a grab with Control does not cover
// Control with NumLock.
bool XClient::grabKey(xcb_keycode_t keycode, std::uint16_t modifiers) {
    xcb_generic_error_t* error = xcb_request_check(
        m_connection, xcb_grab_key_checked(m_connection, 0, m_root, modifiers, keycode,
                                           XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::free(error);
    return error == nullptr;
}

void XClient::ungrabKey(xcb_keycode_t keycode, std::uint16_t modifiers) {
    xcb_ungrab_key(m_connection, keycode, m_root, modifiers);
    sync();
}

// Key events are then reported to m_window, the one readEvents records keys for, so the window
// must be open and viewable.
bool XClient::grabKeyboard() {
    auto* reply =
        xcb_grab_keyboard_reply(m_connection,
                                xcb_grab_keyboard(m_connection, 0, m_window, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr);
    const bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return grabbed;
}

void XClient::ungrabKeyboard() {
    xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
    sync();
}

bool XClient::paintRoot(const std::function<QRgb(int, int)>& colour) {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    // The bytes written below, blue first and four to a pixel, fit only this depth and byte order.
    if (m_screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const int width = m_screen->width_in_pixels, height = m_screen->height_in_pixels;
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, 24, pixmap, m_root, std::uint16_t(width),
                      std::uint16_t(height));
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, pixmap, 0, nullptr);

    constexpr int rowsPerRequest = 32; // stays under the core request size limit
    std::vector<std::uint8_t> strip(std::size_t(width) * 4 * rowsPerRequest);
    for (int top = 0; top < height; top += rowsPerRequest) {
        // With 1080 rows, 33 full strips cover 1056 and the last one has 24. At a width of 1920 a
        // full strip is 245760 bytes.
        const int rows = std::min(rowsPerRequest, height - top);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c = colour(x, top + y);
                std::uint8_t* p = &strip[(std::size_t(y) * width + x) * 4];
                p[0] = std::uint8_t(qBlue(c));
                p[1] = std::uint8_t(qGreen(c));
                p[2] = std::uint8_t(qRed(c));
                p[3] = 0;
            }
        }
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(width),
                      std::uint16_t(rows), 0, std::int16_t(top), 0, 24,
                      std::uint32_t(rows * width * 4), strip.data());
    }
    // A new background is not drawn by itself: the clear, where a zero width and height mean the
    // whole window, paints it. The server keeps the pixmap's content for the root after its id is
    // freed.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(m_connection, 0, m_root, 0, 0, 0, 0);
    xcb_free_gc(m_connection, gc);
    xcb_free_pixmap(m_connection, pixmap);
    sync();
    return !xcb_connection_has_error(m_connection);
}

// The server handles a client's requests in order, so the answer to this one shows that all
// earlier ones are done. The focus it reports is not used.
void XClient::sync() const {
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}
