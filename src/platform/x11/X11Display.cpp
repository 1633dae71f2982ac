#include "platform/x11/X11Display.h"

#include <QGuiApplication>

#include <cstdlib>

namespace tintaro::x11 {

Display qtDisplay() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!native || !native->connection())
        return {};
    xcb_connection_t* connection = native->connection();

    // Qt opens the display named by DISPLAY; its screen number picks the root.
    int screenNumber = 0;
    char* host = nullptr;
    int displayNumber = 0;
    if (!xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber))
        screenNumber = 0;
    std::free(host);

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screenNumber)
            return {connection, it.data->root};
    }
    it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (it.rem == 0)
        return {};
    return {connection, it.data->root};
}

bool canOpen(const char* name, bool& screenMissing) {
    screenMissing = false;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(name, &screen);
    const int error = xcb_connection_has_error(c);
    bool ok = error == 0;
    if (ok) {
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        ok = screen >= 0 && screen < screens;
    }
    // Recent libxcb checks the screen itself and reports it as a closed connection.
    screenMissing = !ok && (error == 0 || error == XCB_CONN_CLOSED_INVALID_SCREEN);
    xcb_disconnect(c);
    return ok;
}

xcb_screen_t* screenOf(xcb_connection_t* connection, xcb_window_t root) {
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == root)
            return it.data;
    }
    return nullptr;
}

bool isXwayland(xcb_connection_t* connection) {
    static constexpr char name[] = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, sizeof name - 1, name);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

} // namespace tintaro::x11
