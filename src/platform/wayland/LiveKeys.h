#pragma once

#include "core/PickKey.h"

#include <cstdint>
#include <string>
#include <vector>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace tintaro::wayland {

// The six keys of a pick session in the keymap a wl_keyboard sends, and the modifiers held.
class LiveKeys {
public:
    LiveKeys();
    ~LiveKeys();
    LiveKeys(const LiveKeys&) = delete;
    LiveKeys& operator=(const LiveKeys&) = delete;

    // Compiles an xkb keymap's text; false (and no keymap) when it does not compile.
    bool setKeymap(const std::string& text);
    bool hasKeymap() const { return m_state != nullptr; }
    void setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);

    // The key a press of evdev code `code` stands for: one of the six, else None; None too while
    // Alt, Super or AltGr is held (those combinations belong to the desktop), as on X11.
    PickKey keyOf(std::uint32_t code) const;

private:
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    std::vector<PickKey> m_keyOf;             // by evdev code
    std::vector<std::uint32_t> m_ignoredMods; // modifier indices that leave a key alone
};

} // namespace tintaro::wayland
