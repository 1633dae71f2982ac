// wl-drive: drives a wlroots compositor for the tests: a virtual pointer, a virtual keyboard with
// a whole French keymap, and screen captures printed as hexadecimal colours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_screencopy_frame_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace wldrive {

// One connection and the globals the actions need; every failure throws std::runtime_error.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Moves the pointer to (x, y) in the layout's logical coordinates (the output's, when there
    // is one); fractions are kept to 1/256.
    void movePointer(double x, double y);
    // Presses and releases the left button where the pointer is.
    void click();
    // Presses or releases the left button alone (a drag is a press, moves and a release).
    void leftButton(bool pressed);
    // Presses and releases the key of evdev code `code`.
    void pressKey(uint32_t code);
    // Presses, or releases, the key of evdev code `code` alone (held between actions).
    void keyDown(uint32_t code);
    void keyUp(uint32_t code);
    // The pixels of a region of the output holding (x, y) (layout's logical coordinates; the
    // region ends at that output's edges), row by row, as 0xRRGGBB.
    std::vector<uint32_t> capture(int x, int y, int width, int height, bool withCursor,
                                  int& capturedWidth, int& capturedHeight);
    // The whole first output as the compositor holds it, in physical pixels, cursor left out:
    // at a fractional scale no region of logical units maps onto whole pixels.
    std::vector<uint32_t> captureOutput(int& capturedWidth, int& capturedHeight);
    std::vector<uint32_t> copyFrame(zwlr_screencopy_frame_v1* frame, int& capturedWidth,
                                    int& capturedHeight);

    // Adds the virtual pointer, or keyboard, to the seat now (else at the first action needing
    // it); each stays until the session ends.
    void addPointer();
    void addKeyboard();
    // Unplugs the virtual pointer: the seat has none until the next pointer action.
    void dropPointer();

    // Round trip to the compositor; throws on a protocol error.
    void sync();

    // What the registry announced (public for its C listeners).
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    // One output: its logical place in the layout (xdg-output's, else its mode over its scale
    // at the origin).
    struct Output {
        wl_output* output = nullptr;
        zxdg_output_v1* xdgOutput = nullptr;
        int32_t modeWidth = 0, modeHeight = 0, scale = 1;
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool placed = false; // xdg-output told its place
        int32_t logicalWidth() const { return placed ? width : modeWidth / scale; }
        int32_t logicalHeight() const { return placed ? height : modeHeight / scale; }
    };
    std::vector<std::unique_ptr<Output>> outputs; // in the registry's order
    zxdg_output_manager_v1* xdgOutputManager = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    uint32_t screencopyVersion = 0;
    zwlr_virtual_pointer_manager_v1* pointerManager = nullptr;
    uint32_t pointerManagerVersion = 0;
    zwp_virtual_keyboard_manager_v1* keyboardManager = nullptr;

private:
    void needs(const void* global, const char* name) const;
    // The output holding the layout's point (x, y); throws when none does.
    const Output& outputAt(double x, double y) const;

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
};

// The keymap text of the French layout, compiled by libxkbcommon.
std::string frenchKeymap();

} // namespace wldrive

namespace wldrive {

// Writes an 8-bit RGB PNG of width x height pixels given row by row as 0xRRGGBB.
void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);
// The colour of pixel (x, y) in the coordinate picture, for x and y below 2048: red the low
// byte of x, green the low byte of y, blue 0x80 with the high bits of x (0-2) and y (3-5), so
// that no pixel is black and each colour names one pixel.
uint32_t coordinateColour(int x, int y);
// Shows a window with this app_id and prints "focus", "leave" and "key CODE" (evdev, at each
// press) as its keyboard sees them; returns when the compositor closes it or goes away.
int runSink(const char* appId);
// A transparent layer-shell overlay over the output holding the keyboard and hiding the cursor,
// as a pick session's; prints "ready", then "key CODE" at each press, until killed.
int runOverlay();

} // namespace wldrive
