#pragma once
// The keys of a pick session, by the key codes the session stores: the six that act on the
// colour, and the two that grow and shrink the sample.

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
    Grow = 43,         // "+", of the keypad or the main keyboard: a larger sample
    Shrink = 45,       // "-", likewise: a smaller sample
};

// True for the two keys that change the sample's size, which act at once and never wait.
inline bool IsSampleKey(PickKey key) {
    return key == PickKey::Grow || key == PickKey::Shrink;
}

// The key for a code: one of the eight, else None.
PickKey PickKeyOf(std::uint32_t code);

} // namespace tintaro
