/*
 * Runs the live session's own Wayland connection and works out where each output lies and at what
 * scale. LiveState::connect binds the globals in one roundtrip and gathers in a second what they
 * say of themselves. The listeners store the outputs' raw values in LiveOutput, and logicalRect,
 * shownSize and pixelRatio compute from them on demand, preferring xdg-output. Later events are
 * read by dispatchAvailable, which does not wait, or by waitFor, which waits up to a limit. Both
 * run the listeners on the calling thread, so an output may disappear during either call.
 */
#include "platform/wayland/LiveState.h"

#include "core/OutputPixel.h"
#include "platform/wayland/AreaReader.h"

#include <poll.h>

#include <wayland-client.h>

#include "wayland/layer-shell-client-protocol.h"
#include "wayland/screencopy-client-protocol.h"
#include "wayland/viewporter-client-protocol.h"
#include "wayland/xdg-output-unstable-v1-client-protocol.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace tintaro::wayland {

namespace {

// The position serves only where xdg-output gives no size. The transform is kept as the protocol's
// number and converted at each use.
void outputGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                    const char*, const char*, int32_t transform) {
    auto* o = static_cast<LiveOutput*>(data);
    o->geometryPosition = {x, y};
    o->transform = transform;
}
// A compositor may list other modes too; only the current one counts. Its size is in pixels before
// the output's rotation.
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<LiveOutput*>(data)->mode = {width, height};
}
void outputDone(void*, wl_output*) {}
// Kept at 1 or more, since logicalRect divides by it.
void outputScale(void* data, wl_output*, int32_t factor) {
    static_cast<LiveOutput*>(data)->scale = std::max(1, factor);
}
void outputText(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputText, outputText};

void xdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    static_cast<LiveOutput*>(data)->xdgPosition = {x, y};
}
void xdgSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    static_cast<LiveOutput*>(data)->xdgSize = {width, height};
}
void xdgDone(void*, zxdg_output_v1*) {}
void xdgText(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener xdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgText, xdgText};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    auto* s = static_cast<LiveState*>(data);
    // Asking for more than the compositor announced is a protocol error, and more than `ours`
    // could bring events the listeners have no entry for: announced 6 with ours 4 binds 4,
    // announced 3 binds 3.
    auto bind = [&](const wl_interface* iface, uint32_t ours) {
        return wl_registry_bind(registry, name, iface, std::min(version, ours));
    };
    if (!std::strcmp(interface, wl_compositor_interface.name) && !s->compositor) {
        s->compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (!std::strcmp(interface, wl_shm_interface.name) && !s->shm) {
        s->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (!std::strcmp(interface, wp_viewporter_interface.name) && !s->viewporter) {
        s->viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
    } else if (!std::strcmp(interface, zxdg_output_manager_v1_interface.name) &&
               !s->xdgOutputManager) {
        s->xdgOutputManager =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
        // Globals come in any order: outputs announced before this manager get their xdg-output
        // here, later ones in addOutput.
        for (auto& o : s->outputs) {
            o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(s->xdgOutputManager, o->output);
            zxdg_output_v1_add_listener(o->xdgOutput, &xdgOutputListener, o.get());
        }
    } else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name) && !s->layerShell) {
        s->layerShell = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 1));
    } else if (!std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) &&
               !s->screencopy) {
        s->screencopyVersion = std::min(version, 3u);
        s->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            bind(&zwlr_screencopy_manager_v1_interface, 3));
    } else if (!std::strcmp(interface, wl_seat_interface.name) && !s->seat) {
        s->bindSeat(name, version);
    } else if (!std::strcmp(interface, wl_output_interface.name)) {
        s->addOutput(name, version);
    }
}
// Comes for a global of any kind; removeOutput ignores a name that none of its outputs has.
void globalRemove(void* data, wl_registry*, uint32_t name) {
    static_cast<LiveState*>(data)->removeOutput(name);
}
const wl_registry_listener registryListener = {global, globalRemove};

void syncDone(void* data, wl_callback*, uint32_t) {
    *static_cast<bool*>(data) = true;
}
const wl_callback_listener syncListener = {syncDone};

} // namespace

// The output's place in the desktop, in logical units. Without xdg-output it is derived: a 3840 x
// 2160 mode turned by 90 degrees at scale 2 becomes 2160 x 3840, then 1080 x 1920.
QRect LiveOutput::logicalRect() const {
    if (!xdgSize.isEmpty())
        return {xdgPosition, xdgSize};
    QSize size = mode;
    if (SwapsAxes(OutputTransformOf(transform)))
        size.transpose();
    return {geometryPosition, size / scale};
}

// Physical pixels per logical unit. The widths are compared where xdg-output gives one, because
// wl_output's scale is an integer: 2560 pixels over 2048 units make 1.25, which it cannot express.
qreal LiveOutput::pixelRatio() const {
    const QSize size = shownSize();
    if (!xdgSize.isEmpty() && !size.isEmpty())
        return OutputScale(size.width(), xdgSize.width());
    return scale;
}

// The size in pixels as the user sees it, width and height exchanged for a quarter turn. With
// neither a mode nor an xdg size it stays empty.
QSize LiveOutput::shownSize() const {
    if (mode.isEmpty()) // no mode told: the logical size at the integer scale
        return logicalRect().size() * scale;
    return SwapsAxes(OutputTransformOf(transform)) ? mode.transposed() : mode;
}

OutputPlace LiveOutput::place() const {
    const QRect logical = logicalRect();
    const QSize pixels = shownSize();
    return {double(logical.x()),
            double(logical.y()),
            pixelRatio(),
            {pixels.width(), pixels.height()},
            OutputTransformOf(transform)};
}

// Also cleans up after a connect that stopped halfway, hence the null checks. Overlays go first,
// while the globals they were made from still exist, and the display goes last.
LiveState::~LiveState() {
    if (!display)
        return;
    destroyOverlays();
    if (keyboard)
        wl_keyboard_destroy(keyboard);
    if (pointer)
        wl_pointer_destroy(pointer);
    if (seat)
        wl_seat_destroy(seat);
    for (auto& o : outputs) {
        if (o->xdgOutput)
            zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (xdgOutputManager)
        zxdg_output_manager_v1_destroy(xdgOutputManager);
    if (screencopy)
        zwlr_screencopy_manager_v1_destroy(screencopy);
    if (layerShell)
        zwlr_layer_shell_v1_destroy(layerShell);
    if (viewporter)
        wp_viewporter_destroy(viewporter);
    if (shm)
        wl_shm_destroy(shm);
    if (compositor)
        wl_compositor_destroy(compositor);
    if (registry)
        wl_registry_destroy(registry);
    // Requests wait in a buffer until flushed: this sends the destroys before the socket closes.
    wl_display_flush(display);
    wl_display_disconnect(display);
}

// True says only that the compositor answered: the caller checks which globals were bound. Each
// roundtrip has the full limit, so 1000 ms may become 2000.
bool LiveState::connect(int timeoutMs) {
    display = wl_display_connect(nullptr);
    if (!display)
        return false;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, this);
    // The globals, then what the outputs and the seat say of themselves.
    return roundtrip(timeoutMs) && roundtrip(timeoutMs);
}

// An error on a Wayland display is final, so a connection once dead stays dead.
bool LiveState::isDead() const {
    return !display || wl_display_get_error(display) != 0;
}

void LiveState::flush() {
    if (!isDead())
        wl_display_flush(display);
}

// Handles what has already arrived, without waiting, then sends what the listeners requested.
// False means the connection is lost.
bool LiveState::dispatchAvailable() {
    if (isDead())
        return false;
    // prepare_read refuses while events are queued, so these are dispatched first. Once it
    // succeeds, it must be matched by one read_events or cancel_read on every path.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    }
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fd, 1, 0) > 0) {
        if (wl_display_read_events(display) < 0)
            return false;
    } else {
        wl_display_cancel_read(display);
    }
    // read_events only queues the events; the listeners run here.
    if (wl_display_dispatch_pending(display) < 0)
        return false;
    flush();
    return !isDead();
}

// Runs the connection until done() holds. False on a lost connection, or when the limit passes
// first.
bool LiveState::waitFor(const std::function<bool()>& done, int timeoutMs) {
    if (isDead())
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
        }
        // Tested before sleeping, since the events just dispatched may have been the ones awaited
        // and nothing more might come.
        if (done()) {
            wl_display_cancel_read(display);
            return true;
        }
        // A full socket (EAGAIN) is flushed again at the next turn.
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            return false;
        }
        // Only what remains of the limit: after an unrelated event at 300 ms of 1000, the next
        // poll lasts at most 700.
        const int left = std::max<qint64>(0, timeoutMs - clock.elapsed());
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&fd, 1, left);
        if (ready > 0) {
            if (wl_display_read_events(display) < 0)
                return false;
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0)
            return false;
        if (done())
            return true;
        // Gives up only on a turn that read nothing: past the limit, left is 0 and events already
        // on the socket are still handled.
        if (ready <= 0 && clock.elapsed() >= timeoutMs)
            return false;
    }
}

bool LiveState::roundtrip(int timeoutMs) {
    if (isDead())
        return false;
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &syncListener, &done);
    const bool answered = waitFor([&] { return done; }, timeoutMs);
    // Needed after a timeout too: a late answer would otherwise write to `done`, which is gone
    // once this returns.
    wl_callback_destroy(callback);
    return answered;
}

// Version 2 at most, as the listener has no entries for the events added later. The listeners keep
// o.get(), which stays valid when the vector grows, because only the unique_ptr moves.
void LiveState::addOutput(std::uint32_t name, std::uint32_t version) {
    auto o = std::make_unique<LiveOutput>();
    o->state = this;
    o->name = name;
    o->output = static_cast<wl_output*>(
        wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
    wl_output_add_listener(o->output, &outputListener, o.get());
    if (xdgOutputManager) {
        o->xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager, o->output);
        zxdg_output_v1_add_listener(o->xdgOutput, &xdgOutputListener, o.get());
    }
    outputs.push_back(std::move(o));
}

// Whatever refers to the output is cleared or destroyed before erase frees it, its proxies
// included, since their listeners hold its address.
void LiveState::removeOutput(std::uint32_t name) {
    auto it = std::find_if(outputs.begin(), outputs.end(),
                           [&](const auto& o) { return o->name == name; });
    if (it == outputs.end())
        return;
    LiveOutput& o = **it;
    if (pointerOutput == &o)
        pointerOutput = nullptr;
    destroyOverlay(o);
    if (o.xdgOutput)
        zxdg_output_v1_destroy(o.xdgOutput);
    wl_output_destroy(o.output);
    outputs.erase(it);
}

// Null without outputs. The corner need not be 0, 0: a screen left of the main one makes it
// negative.
QRect LiveState::logicalBounds() const {
    QRect bounds;
    for (const auto& o : outputs)
        bounds |= o->logicalRect();
    return bounds;
}

// The largest ratio of the outputs, and at least 1: with screens at 1.25 and 2 it is 2.
qreal LiveState::desktopRatio() const {
    qreal ratio = 1.0;
    for (const auto& o : outputs)
        ratio = std::max(ratio, o->pixelRatio());
    return ratio;
}

// The output's corner in a picture of the whole desktop at one ratio, whatever its own: with
// bounds starting at x = -1280, an output at x = 640 and a ratio of 2, (640 + 1280) x 2 = 3840.
QPointF LiveState::physicalOrigin(const LiveOutput& output) const {
    return QPointF(output.logicalRect().topLeft() - logicalBounds().topLeft()) * desktopRatio();
}

} // namespace tintaro::wayland
