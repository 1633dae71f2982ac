// The sink: a plain window that takes the keyboard focus when given it and prints each key it
// receives ("key CODE", and "release CODE" for each release), to show which keys a pick session
// lets through to the focused window.
#include "WlDrive.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "wayland/xdg-shell-client-protocol.h"

namespace wldrive {
namespace {

// The state that the Wayland listeners share: each gets a pointer to the one Sink in runSink, or
// ignores it. The registry listener fills the globals, the seat listener makes or drops the
// keyboard, and the first surface configure puts the buffer on the window. The listeners run
// inside runSink's roundtrip and dispatch calls, on its thread, so the fields need no lock.
struct Sink {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool closed = false;
};

// Flushed at each line, since stdout into a pipe is block-buffered and a waiting reader would get
// nothing. Formats without %u ignore the value.
void say(const char* format, unsigned value = 0) {
    std::printf(format, value);
    std::fflush(stdout);
}

// The descriptor belongs to the receiver, so each keymap event would leak one if it were not
// closed. The map itself is not needed: key codes are printed raw.
void keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) {
    close(fd);
}
void enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
    say("focus\n");
}
void leave(void*, wl_keyboard*, uint32_t, wl_surface*) {
    say("leave\n");
}
void key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
    say(state == WL_KEYBOARD_KEY_STATE_PRESSED ? "key %u\n" : "release %u\n", code);
}
void modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void repeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener keyboardListener = {keymap, enter, leave, key, modifiers, repeat};

// The seat has a keyboard only while some client (wl-drive) gives it one.
void capabilities(void* data, wl_seat* seat, uint32_t caps) {
    auto* s = static_cast<Sink*>(data);
    const bool has = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    // The event comes again at each change of the seat, so both branches check the keyboard held:
    // a repeat neither makes a second one nor releases it twice.
    if (has && !s->keyboard) {
        s->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s->keyboard, &keyboardListener, s);
    } else if (!has && s->keyboard) {
        wl_keyboard_release(s->keyboard);
        s->keyboard = nullptr;
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {capabilities, seatName};

void ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener wmBaseListener = {ping};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    auto* s = static_cast<Sink*>(data);
    if (!std::strcmp(interface, wl_compositor_interface.name)) {
        s->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    } else if (!std::strcmp(interface, wl_shm_interface.name)) {
        s->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (!std::strcmp(interface, wl_seat_interface.name) && !s->seat && version >= 3) {
        // Version 3 is the first with wl_keyboard.release, which capabilities() calls. Older seats
        // are passed over, and only the first fitting one is kept.
        s->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 3));
        wl_seat_add_listener(s->seat, &seatListener, s);
    } else if (!std::strcmp(interface, xdg_wm_base_interface.name)) {
        s->wmBase =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(s->wmBase, &wmBaseListener, s);
    }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

void surfaceConfigure(void* data, xdg_surface* xdgSurface, uint32_t serial) {
    auto* s = static_cast<Sink*>(data);
    // xdg-shell wants the first configure acked before a buffer is attached. Later ones are acked
    // too but attach nothing, so the buffer stays 160x100 whatever size is proposed.
    xdg_surface_ack_configure(xdgSurface, serial);
    if (!s->configured) {
        s->configured = true;
        wl_surface_attach(s->surface, s->buffer, 0, 0);
        wl_surface_commit(s->surface);
    }
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};
void toplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void toplevelClose(void* data, xdg_toplevel*) {
    static_cast<Sink*>(data)->closed = true;
}
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, toplevelBounds,
                                                toplevelCapabilities};

// A grey buffer of the window's size.
wl_buffer* greyBuffer(wl_shm* shm, int width, int height) {
    // Four bytes a pixel: 160x100 gives a stride of 640 and 64000 bytes.
    const int stride = width * 4;
    const size_t size = size_t(stride) * size_t(height);
    const int fd = memfd_create("tintaro-sink", MFD_CLOEXEC);
    // A new memfd is empty: without ftruncate, writing through the mapping would raise SIGBUS.
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0)
        throw std::runtime_error("cannot make the sink's buffer");
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        throw std::runtime_error("cannot map the sink's buffer");
    }
    // Every byte is 0x80, so each pixel reads 0x80808080: grey, with the top byte ignored in
    // XRGB8888.
    std::memset(pixels, 0x80, size);
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was made, so both can go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

} // namespace

int runSink(const char* appId) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        throw std::runtime_error("cannot connect to the compositor");
    Sink s;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &s);
    // The registry announces its globals before the roundtrip ends, so a pointer still null after
    // it means the global is missing or too old.
    wl_display_roundtrip(display);
    if (!s.compositor || !s.shm || !s.seat || !s.wmBase)
        throw std::runtime_error("the compositor lacks a global the sink needs");
    s.buffer = greyBuffer(s.shm, 160, 100);
    s.surface = wl_compositor_create_surface(s.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(s.wmBase, s.surface);
    xdg_surface_add_listener(xdgSurface, &surfaceListener, &s);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, &s);
    xdg_toplevel_set_app_id(toplevel, appId);
    xdg_toplevel_set_title(toplevel, appId);
    // A commit without a buffer asks for the first configure; surfaceConfigure then attaches the
    // buffer, which must exist by now.
    wl_surface_commit(s.surface);
    // Tells that the window has been requested; "focus" is the line that tells when keys go to it.
    say("ready\n");
    // Dispatch sends queued requests, blocks for events and runs the listeners. It returns -1 once
    // the connection fails, which gives exit code 1 unless a close came first.
    while (!s.closed && wl_display_dispatch(display) >= 0) {
    }
    return s.closed ? 0 : 1;
}

} // namespace wldrive
