#pragma once

#include "platform/x11/X11Display.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace tintaro::x11 {

// Raw key events of the master keyboards, asked for through XInput 2 on the root window. The
// server sends them to every client that asks, whichever client holds the keyboard, so they show
// the presses that another client's active keyboard grab takes before any passive grab of ours
// can fire. They only tell: nothing can keep a key from the client that grabbed the keyboard.
class RawKeyWatch {
public:
    struct Press {
        xcb_keycode_t keycode;
        xcb_timestamp_t time;
    };

    explicit RawKeyWatch(const Display& display) : m_display(display) {}
    ~RawKeyWatch() = default;
    RawKeyWatch(const RawKeyWatch&) = delete;
    RawKeyWatch& operator=(const RawKeyWatch&) = delete;

    // Asks for the raw key events. A press counts only while no key bound to a modifier outside
    // takenModifiers is held (Alt, for one). False when the server has no XInput 2.2 or refuses;
    // then nothing was changed.
    bool start(std::uint16_t takenModifiers);
    // Puts back what this connection had selected on the root before. Does nothing when idle.
    void stop();
    // Forgets the selection without a word to the server, when its connection is closing.
    void forget();
    bool isActive() const { return m_active; }

    // Whether event is a raw key event of ours; for a press that counts, fills press.
    bool read(const xcb_generic_event_t* event, std::optional<Press>& press);

private:
    Display m_display;
    bool m_active = false;
    std::uint8_t m_opcode = 0;
    std::vector<std::uint32_t> m_previousMask; // the master keyboards' mask on the root before
    std::bitset<256> m_down;                   // the keys held now
    std::bitset<256> m_blocking;               // keys bound to a modifier the grabs never take
};

} // namespace tintaro::x11
