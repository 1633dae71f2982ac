#include "platform/wayland/LiveState.h"

#include "core/TestEvents.h"

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include <algorithm>
#include <string>

namespace tintaro::wayland {

namespace {

LiveState* stateOf(void* data) {
    return static_cast<LiveState*>(data);
}

// The pointer: its place over an overlay, the cursor hidden there so no grab holds it.
void pointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface,
                  wl_fixed_t x, wl_fixed_t y) {
    LiveState* s = stateOf(data);
    s->pointerOutput = s->outputOfSurface(surface);
    if (!s->pointerOutput)
        return;
    s->pointerLogical = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    TestEvent("overlay-pointer");
}
// Leaving keeps the last place: the pointer goes to another output (whose enter follows), or
// its device is unplugged and the cursor stays where it was. The zone is read there meanwhile.
void pointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    LiveState* s = stateOf(data);
    if (s->pointerOutput)
        s->pointerLogical = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
}
void pointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

// Bound at version 4 at most: the events of later versions never come.
const wl_pointer_listener pointerListener = [] {
    wl_pointer_listener l{};
    l.enter = pointerEnter;
    l.leave = pointerLeave;
    l.motion = pointerMotion;
    l.button = pointerButton;
    l.axis = pointerAxis;
    return l;
}();

void keyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    LiveState* s = stateOf(data);
    std::string text;
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0 && size < (64u << 20)) {
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            const char* chars = static_cast<const char*>(map);
            text.assign(chars, std::find(chars, chars + size, '\0'));
            munmap(map, size);
        }
    }
    close(fd);
    // A keymap that cannot be read leaves no key ours: the session still ends by its window.
    s->keys.setKeymap(text);
}
void keyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    LiveState* s = stateOf(data);
    s->keyboardOnOverlay = surface && s->outputOfSurface(surface);
    if (s->keyboardOnOverlay)
        TestEvent("overlay-keyboard");
}
void keyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    LiveState* s = stateOf(data);
    s->keyboardOnOverlay = false;
    s->heldKeys.clear(); // their releases go elsewhere now
    if (s->keyboardLeft)
        s->keyboardLeft();
}
void keyboardKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
    LiveState* s = stateOf(data);
    auto& held = s->heldKeys;
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        if (std::find(held.begin(), held.end(), code) == held.end())
            held.push_back(code);
    } else {
        held.erase(std::remove(held.begin(), held.end(), code), held.end());
    }
    if (!s->active) {
        // An ended session's overlay waits for its keys to go up.
        if (state != WL_KEYBOARD_KEY_STATE_PRESSED && s->keyReleased)
            s->keyReleased(code);
        return;
    }
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
        const PickKey key = s->keys.keyOf(code);
        if (key != PickKey::None && s->keyPressed)
            s->keyPressed(key, code);
    } else if (s->keyReleased) {
        s->keyReleased(code);
    }
}
void keyboardModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                       uint32_t locked, uint32_t group) {
    stateOf(data)->keys.setModifiers(depressed, latched, locked, group);
}
void keyboardRepeat(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    LiveState* s = stateOf(data);
    s->repeatRate = rate;
    s->repeatDelay = delay;
}
const wl_keyboard_listener keyboardListener = {keyboardKeymap, keyboardEnter,     keyboardLeave,
                                               keyboardKey,    keyboardModifiers, keyboardRepeat};

void seatCapabilities(void* data, wl_seat*, uint32_t caps) {
    stateOf(data)->seatCapabilities(caps);
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener seatListener = {seatCapabilities, seatName};

} // namespace

void LiveState::bindSeat(std::uint32_t name, std::uint32_t version) {
    // Version 4: the keyboard's repeat rate, and no pointer frames to handle.
    seatVersion = std::min(version, 4u);
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, seatVersion));
    wl_seat_add_listener(seat, &seatListener, this);
}

void LiveState::seatCapabilities(std::uint32_t caps) {
    // A seat loses its keyboard with the last keyboard unplugged and gets it back with the next.
    const bool hasPointer = caps & WL_SEAT_CAPABILITY_POINTER;
    const bool hasKeyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hasPointer && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &pointerListener, this);
    } else if (!hasPointer && pointer) {
        if (seatVersion >= 3)
            wl_pointer_release(pointer);
        else
            wl_pointer_destroy(pointer);
        // The cursor stays where the last pointer left it: the zone is read there until a
        // pointer comes back.
        pointer = nullptr;
    }
    if (hasKeyboard && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboardListener, this);
    } else if (!hasKeyboard && keyboard) {
        if (seatVersion >= 3)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
        keyboard = nullptr;
        keyboardOnOverlay = false;
        if (keyboardLeft)
            keyboardLeft();
    }
}

} // namespace tintaro::wayland
