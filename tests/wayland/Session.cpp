/*
 * Connects to a Wayland compositor as a client that feeds it pointer and keyboard input and knows
 * where its outputs lie. The constructor binds the globals and gathers the outputs' data, on which
 * the other methods rely; a missing global is reported by needs() only when a method wants it.
 * Input goes through one virtual pointer and one virtual keyboard, created at first need and then
 * kept. The input methods end with sync(), so that the compositor has handled the requests when
 * they return and a protocol error is thrown near its cause.
 */
#include "WlDrive.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "wayland/screencopy-client-protocol.h"
#include "wayland/virtual-keyboard-client-protocol.h"
#include "wayland/virtual-pointer-client-protocol.h"
#include "wayland/xdg-output-unstable-v1-client-protocol.h"

namespace wldrive {
namespace {

// The protocols carry 32-bit milliseconds, so the value wraps about every 49.7 days; it serves as
// an event time, not as a date.
uint32_t nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    // An output may announce several modes; only the current one counts.
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        auto* o = static_cast<Session::Output*>(data);
        o->modeWidth = width;
        o->modeHeight = height;
    }
}
void outputDone(void*, wl_output*) {}
void outputScale(void* data, wl_output*, int32_t factor) {
    // Keeps the scale at 1 or more, whatever is sent.
    static_cast<Session::Output*>(data)->scale = factor > 0 ? factor : 1;
}
void outputText(void*, wl_output*, const char*) {}
const wl_output_listener outputListener = {outputGeometry, outputMode, outputDone,
                                           outputScale,    outputText, outputText};

void xdgPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
    auto* o = static_cast<Session::Output*>(data);
    o->x = x;
    o->y = y;
    // Tells an output known to lie at 0,0 from one whose place was never announced.
    o->placed = true;
}
void xdgSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
    auto* o = static_cast<Session::Output*>(data);
    o->width = width;
    o->height = height;
}
void xdgDone(void*, zxdg_output_v1*) {}
void xdgText(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener xdgOutputListener = {xdgPosition, xdgSize, xdgDone, xdgText, xdgText};

// Globals may be announced in either order, so this is called for a new output and again for all
// outputs once the manager appears. The tests make it do nothing until both exist, and nothing a
// second time.
void placeOutput(Session& s, Session::Output& o) {
    if (s.xdgOutputManager && o.output && !o.xdgOutput) {
        o.xdgOutput = zxdg_output_manager_v1_get_xdg_output(s.xdgOutputManager, o.output);
        zxdg_output_v1_add_listener(o.xdgOutput, &xdgOutputListener, &o);
    }
}

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    auto* s = static_cast<Session*>(data);
    // Binds the lower of the two versions: asking for more than the compositor announces is a
    // protocol error, and taking more than ours could bring events that the listeners do not know.
    auto bind = [&](const wl_interface* iface, uint32_t ours) {
        return wl_registry_bind(registry, name, iface, std::min(version, ours));
    };
    if (!std::strcmp(interface, wl_shm_interface.name)) {
        s->shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (!std::strcmp(interface, wl_seat_interface.name) && !s->seat) {
        s->seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    } else if (!std::strcmp(interface, wl_output_interface.name)) {
        // Held by pointer because the listeners keep the output's address, which must not change
        // when the vector grows.
        auto o = std::make_unique<Session::Output>();
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
        wl_output_add_listener(o->output, &outputListener, o.get());
        placeOutput(*s, *o);
        s->outputs.push_back(std::move(o));
    } else if (!std::strcmp(interface, zxdg_output_manager_v1_interface.name)) {
        s->xdgOutputManager =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 2));
        for (auto& o : s->outputs)
            placeOutput(*s, *o);
    } else if (!std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name)) {
        // Kept for copyFrame(): frames inherit this version, and it decides which event ends their
        // buffer offers.
        s->screencopyVersion = std::min(version, 3u);
        s->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            bind(&zwlr_screencopy_manager_v1_interface, 3));
    } else if (!std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name)) {
        s->pointerManagerVersion = std::min(version, 2u);
        s->pointerManager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            bind(&zwlr_virtual_pointer_manager_v1_interface, 2));
    } else if (!std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name)) {
        s->keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}
void globalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

} // namespace

Session::Session() {
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        throw std::runtime_error(std::string("cannot connect to the compositor: ") +
                                 std::strerror(errno));
    }
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    sync(); // the globals
    // The objects are bound while the first roundtrip is being dispatched, so their own events are
    // certain to have arrived only after a second one.
    sync(); // the outputs' modes, scales and places
}

// Objects go before the managers they came from, and each xdg output before its wl_output.
Session::~Session() {
    if (m_keyboard)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_pointer)
        zwlr_virtual_pointer_v1_destroy(m_pointer);
    if (keyboardManager)
        zwp_virtual_keyboard_manager_v1_destroy(keyboardManager);
    if (pointerManager)
        zwlr_virtual_pointer_manager_v1_destroy(pointerManager);
    if (screencopy)
        zwlr_screencopy_manager_v1_destroy(screencopy);
    for (auto& o : outputs) {
        if (o->xdgOutput)
            zxdg_output_v1_destroy(o->xdgOutput);
        wl_output_destroy(o->output);
    }
    if (xdgOutputManager)
        zxdg_output_manager_v1_destroy(xdgOutputManager);
    if (seat)
        wl_seat_destroy(seat);
    if (shm)
        wl_shm_destroy(shm);
    wl_registry_destroy(m_registry);
    // Lets the compositor handle the destroy requests before the connection closes. sync() would
    // not do here, since it throws and a destructor must not.
    wl_display_roundtrip(m_display);
    wl_display_disconnect(m_display);
}

// Returns once the compositor has handled everything sent before, having dispatched the events
// received meanwhile; the callbacks of this client run in here.
void Session::sync() {
    if (wl_display_roundtrip(m_display) < 0) {
        const wl_interface* iface = nullptr;
        uint32_t id = 0;
        const uint32_t code = wl_display_get_protocol_error(m_display, &iface, &id);
        // An interface is given only for a protocol error; otherwise the connection itself failed
        // and the display's error number explains it.
        if (iface) {
            throw std::runtime_error("protocol error " + std::to_string(code) + " on " +
                                     iface->name + "@" + std::to_string(id));
        }
        throw std::runtime_error(std::string("connection lost: ") +
                                 std::strerror(wl_display_get_error(m_display)));
    }
}

void Session::needs(const void* g, const char* name) const {
    if (!g)
        throw std::runtime_error(std::string("the compositor does not offer ") + name);
}

// The right and bottom edges are exclusive, so with outputs side by side at 0 and 1920, x = 1920
// belongs to the second. The first match wins, and an output without a known place counts as lying
// at 0,0.
const Session::Output& Session::outputAt(double x, double y) const {
    for (const auto& o : outputs) {
        const int ox = o->placed ? o->x : 0, oy = o->placed ? o->y : 0;
        if (x >= ox && y >= oy && x < ox + o->logicalWidth() && y < oy + o->logicalHeight())
            return *o;
    }
    throw std::runtime_error("point outside every output");
}

void Session::movePointer(double x, double y) {
    needs(pointerManager, "zwlr_virtual_pointer_manager_v1");
    needs(outputs.empty() ? nullptr : outputs.front()->output, "wl_output");
    outputAt(x, y); // throws outside
    // One output: the pointer mapped to it. Several: to the whole layout, whose extent is the
    // outputs' bounding box (its origin at the layout's top-left corner, as sway maps it).
    int left = 0, top = 0, right = 0, bottom = 0;
    if (outputs.size() == 1) {
        right = outputs.front()->logicalWidth();
        bottom = outputs.front()->logicalHeight();
    } else {
        // The layout's extent is made from the places and sizes that only xdg-output events
        // supply.
        needs(xdgOutputManager, "zxdg_output_manager_v1");
        // Starting from the opposite extremes lets the first output replace all four values.
        // Outputs at x = -1280 (1280 wide) and 0 (1920 wide) give left -1280 and right 1920, so x
        // = 100 is sent as 1380 of 3200.
        left = top = INT32_MAX;
        right = bottom = INT32_MIN;
        for (const auto& o : outputs) {
            left = std::min(left, o->x);
            top = std::min(top, o->y);
            right = std::max(right, o->x + o->width);
            bottom = std::max(bottom, o->y + o->height);
        }
    }
    // Mapped to the layout, never to one output: a pointer mapped to a rotated output has its
    // absolute positions turned with it, as a tablet's would be.
    if (!m_pointer)
        m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager, seat);
    // In 1/256 units, as wl_fixed carries them: a position with such a fraction arrives exact.
    const auto fixed = [](double v) { return static_cast<uint32_t>(std::lround(v * 256)); };
    // The compositor takes the position as a share of the extent, so the factor of 256 on both
    // cancels out: 10.5 of 1920 goes out as 2688 of 491520.
    zwlr_virtual_pointer_v1_motion_absolute(m_pointer, nowMs(), fixed(x - left), fixed(y - top),
                                            fixed(right - left), fixed(bottom - top));
    zwlr_virtual_pointer_v1_frame(m_pointer);
    sync();
}

// Clicks where the pointer was last put. Press and release each get a frame of their own, so that
// they arrive as two separate events.
void Session::click() {
    if (!m_pointer)
        throw std::runtime_error("click before the pointer moved");
    zwlr_virtual_pointer_v1_button(m_pointer, nowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    zwlr_virtual_pointer_v1_button(m_pointer, nowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    sync();
}

// Leaves the button as told, so that a press, some calls of movePointer() and a release make a
// drag.
void Session::leftButton(bool pressed) {
    if (!m_pointer)
        throw std::runtime_error("press or release before the pointer moved");
    zwlr_virtual_pointer_v1_button(m_pointer, nowMs(), BTN_LEFT,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED
                                           : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    sync();
}

// The code is an evdev one, as in linux/input-event-codes.h, not an XKB keycode, which is 8
// higher.
void Session::pressKey(uint32_t code) {
    keyDown(code);
    keyUp(code);
}

// Unlike keyDown() this makes no keyboard: without one, no key can be down.
void Session::keyUp(uint32_t code) {
    if (!m_keyboard)
        throw std::runtime_error("key-up before any key-down");
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
    sync();
}

void Session::keyDown(uint32_t code) {
    addKeyboard();
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
    sync();
}

// Gives the seat a pointer device without moving or clicking anything.
void Session::addPointer() {
    needs(pointerManager, "zwlr_virtual_pointer_manager_v1");
    if (!m_pointer) {
        m_pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager, seat);
        sync();
    }
}

// Takes the device away from the seat. click() and leftButton() then throw until movePointer() or
// addPointer() makes a new one.
void Session::dropPointer() {
    if (m_pointer) {
        zwlr_virtual_pointer_v1_destroy(m_pointer);
        m_pointer = nullptr;
        sync();
    }
}

// Makes the keyboard on the first call and does nothing more on later ones. The keymap must go out
// before any key, since the protocol treats a key without a keymap as an error.
void Session::addKeyboard() {
    needs(keyboardManager, "zwp_virtual_keyboard_manager_v1");
    needs(seat, "wl_seat");
    if (!m_keyboard) {
        const std::string keymap = frenchKeymap();
        const int fd = memfd_create("tintaro-keymap", MFD_CLOEXEC);
        if (fd < 0)
            throw std::runtime_error("memfd_create failed");
        const size_t size = keymap.size() + 1; // the text with its final NUL
        // A short write counts as a failure too. The keyboard is then not created and m_keyboard
        // stays null, so a later call starts afresh.
        const bool written = write(fd, keymap.c_str(), size) == static_cast<ssize_t>(size);
        if (written) {
            m_keyboard =
                zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager, seat);
            zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                           static_cast<uint32_t>(size));
            wl_display_flush(m_display); // the fd is sent (duplicated) here
        }
        close(fd);
        if (!written)
            throw std::runtime_error("cannot write the keymap");
        // The seat gains a keyboard now: its clients take a wl_keyboard only when told, and a
        // key sent before that reaches none of them.
        sync();
        // The roundtrip covers this connection only; other clients take their wl_keyboard in their
        // own time, which this pause allows for.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
}

// Compiles the French layout of a 105-key PC keyboard to XKB text. Key codes name positions, so
// with this layout KEY_Q types an "a".
std::string frenchKeymap() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        throw std::runtime_error("xkb_context_new failed");
    const xkb_rule_names names = {"evdev", "pc105", "fr", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    std::string result = text ? text : "";
    // xkbcommon hands the text over as malloc'ed memory, so it is copied and then freed here.
    // free() and the unref below accept null, so a failed compilation passes through the same
    // cleanup before the throw.
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    if (result.empty())
        throw std::runtime_error("cannot compile the French keymap (xkb-data?)");
    return result;
}

} // namespace wldrive
