/*
 * Finds the X connection and root window Qt runs on, and answers questions about X servers:
 * whether one can be reached, which screen a root belongs to, and whether it is Xwayland. canOpen
 * makes its own connection through openNow, normally in a child process that reports one letter
 * over a pipe. The other functions borrow a connection, from Qt or from their caller, and leave it
 * open. Screens are found by walking the roots in the connection's setup data, which is already
 * held on the client side.
 */
#include "platform/x11/X11Display.h"

#include <QGuiApplication>

#include <xcb/randr.h>

#include "platform/DisplayCheck.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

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
    // With DISPLAY ":0.1" this yields screen 1, and the loop below stops at the second root. A
    // DISPLAY that cannot be parsed counts as screen 0.
    if (!xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber))
        screenNumber = 0;
    std::free(host);

    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screenNumber)
            return {connection, it.data->root};
    }
    // The loop has used up the iterator, so it starts afresh: a screen number past the last root
    // falls back to the first one.
    it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (it.rem == 0)
        return {};
    return {connection, it.data->root};
}

namespace {

// Connects to name at once, waiting as long as the server takes.
bool openNow(const char* name, bool& screenMissing) {
    screenMissing = false;
    int screen = 0;
    xcb_connection_t* c = xcb_connect(name, &screen);
    const int error = xcb_connection_has_error(c);
    bool ok = error == 0;
    if (ok) {
        // A name such as ":0.3" on a server with one screen can connect without error; 3 is not
        // below 1, so ok turns false while error stays 0, which marks the screen as missing.
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        ok = screen >= 0 && screen < screens;
    }
    // Recent libxcb checks the screen itself and reports it as a closed connection.
    screenMissing = !ok && (error == 0 || error == XCB_CONN_CLOSED_INVALID_SCREEN);
    // xcb_connect returns an object even when it fails, and that one has to be released too.
    xcb_disconnect(c);
    return ok;
}

} // namespace

bool canOpen(const char* name, bool& screenMissing) {
    // xcb_connect waits without end on a server that accepts and never answers: the check runs
    // in a child process, given up at the deadline. Asked before Qt starts, while this process
    // has a single thread.
    screenMissing = false;
    int result[2];
    // Without a pipe, or without a child below, the check still runs, but in this process and with
    // no deadline.
    if (::pipe2(result, O_CLOEXEC) != 0)
        return openNow(name, screenMissing);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(result[0]);
        ::close(result[1]);
        return openNow(name, screenMissing);
    }
    if (child == 0) {
        ::close(result[0]);
        bool missing = false;
        const char answer = openNow(name, missing) ? 'y' : missing ? 's' : 'n';
        // One byte is the whole message. _exit then ends the child without running exit handlers
        // or flushing buffers copied from the parent.
        [[maybe_unused]] const auto n = ::write(result[1], &answer, 1);
        ::_exit(0);
    }
    ::close(result[1]);
    char answer = 'n';
    // Fixed once, so a poll interrupted by a signal resumes with only the time that is left.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(X11AnswerMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p = {result[0], POLLIN, 0};
        // A negative timeout would make poll wait forever, so a passed deadline becomes 0. When
        // poll times out, answer stays 'n' and both results are false.
        const int ready = ::poll(&p, 1, left > 0 ? int(left) : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        // A child that ends without writing also wakes poll, and read returns 0. This needs the
        // parent's own write end closed, as done above.
        if (ready > 0 && ::read(result[0], &answer, 1) != 1)
            answer = 'n'; // the child died before it could say
        break;
    }
    ::close(result[0]);
    ::kill(child, SIGKILL); // still waiting on the server, or already gone
    // Collects the child so that it does not stay behind as a zombie.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    screenMissing = answer == 's';
    return answer == 'y';
}

// The result points into the setup data owned by the connection: do not free it, nor use it after
// the connection is closed.
xcb_screen_t* screenOf(xcb_connection_t* connection, xcb_window_t root) {
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == root)
            return it.data;
    }
    return nullptr;
}

namespace {

bool hasExtension(xcb_connection_t* connection, std::string_view name) {
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, uint16_t(name.size()), name.data());
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

// Xwayland before 23.1 has no extension of its own, but names every output XWAYLAND<n>.
bool hasXwaylandOutputs(xcb_connection_t* connection, xcb_window_t root) {
    // xcb shuts a connection down when a request is made for an extension the server lacks, so
    // RANDR is asked about first.
    if (!hasExtension(connection, "RANDR"))
        return false;
    xcb_randr_get_screen_resources_current_reply_t* resources =
        xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, root), nullptr);
    if (!resources)
        return false;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources);
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        xcb_randr_get_output_info_reply_t* info = xcb_randr_get_output_info_reply(
            connection,
            xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp),
            nullptr);
        if (!info)
            continue;
        // The name has no terminating zero and lies inside info, so it is compared before info is
        // freed.
        const std::string_view name(
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info)),
            std::size_t(xcb_randr_get_output_info_name_length(info)));
        found = name.starts_with("XWAYLAND");
        std::free(info);
    }
    std::free(resources);
    return found;
}

} // namespace

bool isXwayland(xcb_connection_t* connection) {
    if (hasExtension(connection, "XWAYLAND"))
        return true;
    const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return it.rem > 0 && hasXwaylandOutputs(connection, it.data->root);
}

} // namespace tintaro::x11
