// Asks an X11 window to close the way a window manager or task bar does: a WM_DELETE_WINDOW
// message, so the program runs its own close handling (saving its settings) before it exits.
// Usage: close-window WINDOW_ID   (decimal or 0x hexadecimal, as xdotool and xwininfo print it)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: close-window WINDOW_ID\n", stderr);
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (*argv[1] == '\0' || *end != '\0' || id == 0 || id > 0xFFFFFFFFul) {
        std::fprintf(stderr, "close-window: '%s' is not a window id\n", argv[1]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("close-window: cannot open the display\n", stderr);
        xcb_disconnect(c);
        return 1;
    }
    const xcb_window_t window = xcb_window_t(id);
    const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(c, "WM_DELETE_WINDOW");

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    const auto cookie = xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event));
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(c, cookie),
                                                                     &std::free);
    xcb_disconnect(c);
    if (protocols == XCB_ATOM_NONE || deleteWindow == XCB_ATOM_NONE || error) {
        std::fprintf(stderr, "close-window: cannot send WM_DELETE_WINDOW to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
