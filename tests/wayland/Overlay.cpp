// A stand-in for a pick session's overlay: a transparent layer-shell surface over the output
// that takes the keyboard (exclusive) and hides the cursor, printing "key CODE" at each press,
// so that the scenarios' own mechanics (focus, leaks, the cursor) can be checked without the
// program.
#include "WlDrive.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "wayland/layer-shell-client-protocol.h"

namespace wldrive {
namespace {

// The state shared by all the callbacks, which get its address as their data. It must therefore
// outlive every dispatch; runOverlay() keeps it on its stack for the whole run.
struct Overlay {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    bool closed = false;
};

// Keys are printed as raw codes, so the keymap itself is not needed, but the received descriptor
// belongs to this client and would leak if left open.
void keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}
void enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        std::printf("key %u\n", code);
        // Standard output is fully buffered when it goes to a pipe; without the flush a reader
        // would not see the key while the overlay runs.
        std::fflush(stdout);
    }
}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void repeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboardListener = {keymap, enter, leave, key, modifiers, repeat};

// No cursor over the overlay.
void pointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t,
                  wl_fixed_t) {
    // A null surface hides the cursor. The request needs the serial of the enter event and is
    // repeated at each enter, because a cursor set earlier does not carry over to the next one.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}
void pointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void pointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void pointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
// (version 1: the later events never come)
const wl_pointer_listener pointerListener = {
    pointerEnter, pointerLeave, pointerMotion, pointerButton, pointerAxis,
    nullptr,      nullptr,      nullptr,       nullptr,       nullptr};

// Sent again whenever the seat gains or loses a device kind, for instance when a virtual keyboard
// is added later. Testing the held object as well keeps a repeated event from taking a second
// keyboard or pointer, and a lost capability clears the pointer so that the device can be taken
// anew.
void capabilities(void* data, wl_seat* seat, uint32_t caps) {
    auto* o = static_cast<Overlay*>(data);
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !o->keyboard) {
        o->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(o->keyboard, &keyboardListener, o);
    } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && o->keyboard) {
        wl_keyboard_destroy(o->keyboard);
        o->keyboard = nullptr;
    }
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !o->pointer) {
        o->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(o->pointer, &pointerListener, o);
    } else if (!(caps & WL_SEAT_CAPABILITY_POINTER) && o->pointer) {
        wl_pointer_destroy(o->pointer);
        o->pointer = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {capabilities, seatName};

// Binds each global at version 1, which the listeners here are written for; a later version could
// send events whose entries are null. Only the first seat is taken.
void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* o = static_cast<Overlay*>(data);
    if (!std::strcmp(interface, wl_compositor_interface.name)) {
        o->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (!std::strcmp(interface, wl_shm_interface.name)) {
        o->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (!std::strcmp(interface, wl_seat_interface.name) && !o->seat) {
        o->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(o->seat, &seatListener, o);
    } else if (!std::strcmp(interface, zwlr_layer_shell_v1_interface.name)) {
        o->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// A fully transparent buffer of the size the compositor gives.
void configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
               uint32_t height) {
    auto* o = static_cast<Overlay*>(data);
    // Acknowledged before the early return too, since every configure needs its answer before the
    // commit that follows from it.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    // The buffer is made once, for the first configure that gives a real size; later ones leave it
    // as it is.
    if (o->buffer || width == 0 || height == 0)
        return;
    const size_t size = size_t(width) * height * 4;
    const int fd = memfd_create("tintaro-overlay", MFD_CLOEXEC);
    // ftruncate() fills the new file with zero bytes, and a zero ARGB8888 pixel is fully
    // transparent, so the memory need not be mapped or painted.
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0)
        throw std::runtime_error("cannot make the overlay's buffer");
    wl_shm_pool* pool = wl_shm_create_pool(o->shm, fd, int32_t(size));
    o->buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height),
                                          int32_t(width * 4), WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, so both the pool and the
    // descriptor can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(o->surface, o->buffer, 0, 0);
    // This commit, the first with a buffer, is what puts the surface on the screen.
    wl_surface_commit(o->surface);
}
void closed(void* data, zwlr_layer_surface_v1*) {
    static_cast<Overlay*>(data)->closed = true;
}
const zwlr_layer_surface_v1_listener layerListener = {configure, closed};

} // namespace

// Runs until the compositor closes the surface, which returns 0; a lost connection returns 1.
// Failures during the setup are thrown.
int runOverlay() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        throw std::runtime_error("cannot connect to the compositor");
    Overlay o;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &o);
    // The registry's events arrive during this roundtrip, and global() fills o from them, so the
    // check below sees every global announced at the start.
    wl_display_roundtrip(display);
    if (!o.compositor || !o.shm || !o.seat || !o.layerShell)
        throw std::runtime_error("the compositor lacks a global the overlay needs");
    o.surface = wl_compositor_create_surface(o.compositor);
    // The null output leaves the choice of output to the compositor.
    zwlr_layer_surface_v1* layer = zwlr_layer_shell_v1_get_layer_surface(
        o.layerShell, o.surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tintaro-overlay");
    zwlr_layer_surface_v1_add_listener(layer, &layerListener, &o);
    // No size is requested, so it stays 0 by 0. The protocol allows that only with opposite edges
    // anchored, and the compositor then stretches the surface between them.
    zwlr_layer_surface_v1_set_anchor(
        layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // With -1 the surface also covers the space that panels reserve, instead of being moved out of
    // their way.
    zwlr_layer_surface_v1_set_exclusive_zone(layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer, 1);
    // A layer surface must first be committed without a buffer; the compositor answers with the
    // configure event, in which the buffer is made.
    wl_surface_commit(o.surface);
    while (!o.buffer && wl_display_dispatch(display) >= 0) {
    }
    // Ensures that the compositor has handled the attach and commit made in configure() before
    // "ready" is printed.
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!o.closed && wl_display_dispatch(display) >= 0) {
    }
    return o.closed ? 0 : 1;
}

} // namespace wldrive
