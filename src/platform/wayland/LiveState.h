#pragma once
// The state of a live capture's own Wayland connection, shared by its parts: the connection and
// its globals (LiveConnection.cpp), the seat's pointer and keyboard (LiveInput.cpp), the overlays
// (LiveOverlay.cpp) and the screen grabs (LiveScreen.cpp).

#include "core/OutputPixel.h"
#include "core/PickKey.h"
#include "platform/wayland/LiveKeys.h"
#include "platform/wayland/ShmBuffer.h"

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct wl_buffer;
struct wl_callback;
struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace tintaro::wayland {

class AreaReader;
struct LiveState;

// One output and, during a session, its overlay.
struct LiveOutput {
    LiveState* state = nullptr;
    std::uint32_t name = 0; // in the registry
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    int scale = 1;
    int transform = 0;
    QPoint geometryPosition; // wl_output's own, in the compositor's logical space
    QSize mode;              // the current mode in physical pixels, before the transform
    QPoint xdgPosition;      // xdg-output's logical position and size, when it told them
    QSize xdgSize;

    // The overlay.
    wl_surface* surface = nullptr;
    wp_viewport* viewport = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    std::unique_ptr<ShmBuffer> buffer;
    QSize configured;
    bool configuredOnce = false;
    bool closed = false;

    // The output in the compositor's logical space.
    QRect logicalRect() const;
    // Physical pixels per logical unit: from the mode against xdg-output's logical size (exact
    // for fractional scales, whichever way the compositor rounded that size), else the integer
    // scale.
    qreal pixelRatio() const;
    // The output's picture as shown, in physical pixels: the mode, turned by the transform.
    QSize shownSize() const;
    // Where it lies and how it maps logical points to its pixels and buffer.
    OutputPlace place() const;
};

struct LiveState {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wp_viewporter* viewporter = nullptr;
    zxdg_output_manager_v1* xdgOutputManager = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::uint32_t screencopyVersion = 1;
    // Where the compositor offers no screencopy, what reads the screen instead.
    std::unique_ptr<AreaReader> areaReader;
    std::vector<std::unique_ptr<LiveOutput>> outputs;

    wl_seat* seat = nullptr;
    std::uint32_t seatVersion = 1;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    LiveKeys keys;
    int repeatRate = 0;  // keys a second, 0: no repeat
    int repeatDelay = 0; // ms before the first repeat

    // Where the pointer was last over an overlay: its output and its position there, in logical
    // units. Kept when it leaves (for another output, whose enter follows, or unplugged).
    LiveOutput* pointerOutput = nullptr;
    QPointF pointerLogical;
    bool active = false; // a session runs: the overlays exist
    bool keyboardOnOverlay = false; // an overlay has the keyboard
    // The keys pressed while an overlay had the keyboard and not released yet (evdev codes).
    std::vector<std::uint32_t> heldKeys;

    // Told to the capture (they may be called while the capture waits for the compositor).
    std::function<void(PickKey, std::uint32_t code)> keyPressed;
    std::function<void(std::uint32_t code)> keyReleased;
    std::function<void()> keyboardLeft;
    std::function<void()> overlayClosed;

    ~LiveState();

    // Connects and binds the globals; false when no compositor answers within the timeout.
    bool connect(int timeoutMs);
    // Dispatches what the socket holds without waiting; false once the connection is dead.
    bool dispatchAvailable();
    // Dispatches until done() holds, the connection dies or timeoutMs pass; true when done()
    // holds. Never blocks longer than timeoutMs.
    bool waitFor(const std::function<bool()>& done, int timeoutMs);
    // A round trip bounded by timeoutMs.
    bool roundtrip(int timeoutMs);
    bool isDead() const;
    void flush();

    void addOutput(std::uint32_t name, std::uint32_t version);
    void removeOutput(std::uint32_t name);
    void bindSeat(std::uint32_t name, std::uint32_t version);
    void seatCapabilities(std::uint32_t caps);

    // The overlays of a session (LiveOverlay.cpp): true once each is configured and shown.
    bool showOverlays(int timeoutMs, QString& error);
    void destroyOverlays();
    void destroyOverlay(LiveOutput& output);
    LiveOutput* outputOfSurface(const wl_surface* surface) const;

    // The session's physical desktop: the outputs' logical layout times the largest pixel ratio,
    // its origin at the layout's top-left corner.
    QRect logicalBounds() const;
    qreal desktopRatio() const;
    // Where an output's top-left corner lies on the physical desktop.
    QPointF physicalOrigin(const LiveOutput& output) const;
};

} // namespace tintaro::wayland
