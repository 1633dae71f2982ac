#pragma once
// The six keys of a pick session, by the key codes the session stores.

#include <cstdint>

namespace tintaro {

// 0 stays free for "no key waiting".
enum class PickKey : std::uint32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    TwoSuperior = 222, // the key left of the digit 1, shown as "²"
};

// The key for a code: one of the six, else None.
PickKey PickKeyOf(std::uint32_t code);

} // namespace tintaro
