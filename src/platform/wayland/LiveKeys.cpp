#include "platform/wayland/LiveKeys.h"

#include <xkbcommon/xkbcommon.h>

namespace tintaro::wayland {

namespace {

// xkb key codes are evdev codes plus 8.
constexpr std::uint32_t evdevOffset = 8;
// The key left of the digit 1 ("²" on a French layout, "`" on a US one) is taken by its place.
constexpr std::uint32_t evdevLeftOfOne = 41;

struct KeySym {
    PickKey key;
    xkb_keysym_t sym;
};
// The keypad's Enter is Enter too.
constexpr KeySym keySyms[] = {
    {PickKey::Escape, XKB_KEY_Escape},       {PickKey::Return, XKB_KEY_Return},
    {PickKey::Backspace, XKB_KEY_BackSpace}, {PickKey::Tab, XKB_KEY_Tab},
    {PickKey::Space, XKB_KEY_space},         {PickKey::Return, XKB_KEY_KP_Enter},
};

// Alt, Super and AltGr (Mod1, Mod4, Mod5; Mod3 too): Shift, Control, Lock and NumLock (Mod2)
// keep the key ours.
constexpr const char* ignoredModNames[] = {"Mod1", "Mod3", "Mod4", "Mod5"};

} // namespace

LiveKeys::LiveKeys() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

LiveKeys::~LiveKeys() {
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

bool LiveKeys::setKeymap(const std::string& text) {
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_state = nullptr;
    m_keymap = nullptr;
    m_keyOf.clear();
    m_ignoredMods.clear();
    if (!m_context)
        return false;
    m_keymap = xkb_keymap_new_from_string(m_context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                          XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap)
        return false;
    m_state = xkb_state_new(m_keymap);
    if (!m_state) {
        xkb_keymap_unref(m_keymap);
        m_keymap = nullptr;
        return false;
    }
    // A key is ours when one of the six is its first level in some layout.
    const xkb_keycode_t max = xkb_keymap_max_keycode(m_keymap);
    m_keyOf.assign(max + 1, PickKey::None);
    for (xkb_keycode_t code = xkb_keymap_min_keycode(m_keymap); code <= max; ++code) {
        if (code < evdevOffset)
            continue;
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap, code);
        for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(m_keymap, code, layout, 0, &syms);
            for (int i = 0; i < count; ++i) {
                for (const KeySym& k : keySyms) {
                    PickKey& slot = m_keyOf[code - evdevOffset];
                    if (syms[i] == k.sym && slot == PickKey::None)
                        slot = k.key;
                }
            }
        }
    }
    if (evdevLeftOfOne < m_keyOf.size() && m_keyOf[evdevLeftOfOne] == PickKey::None)
        m_keyOf[evdevLeftOfOne] = PickKey::TwoSuperior;
    for (const char* name : ignoredModNames) {
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, name);
        if (index != XKB_MOD_INVALID)
            m_ignoredMods.push_back(index);
    }
    return true;
}

void LiveKeys::setModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                            std::uint32_t group) {
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

PickKey LiveKeys::keyOf(std::uint32_t code) const {
    if (!m_state || code >= m_keyOf.size())
        return PickKey::None;
    for (std::uint32_t mod : m_ignoredMods) {
        if (xkb_state_mod_index_is_active(m_state, mod, XKB_STATE_MODS_EFFECTIVE) > 0)
            return PickKey::None;
    }
    if (m_keyOf[code] != PickKey::None)
        return m_keyOf[code];
    // + and -, of the keypad or the main keyboard, by what the key types now (Shift included):
    // the layout puts them anywhere.
    switch (xkb_state_key_get_one_sym(m_state, code + evdevOffset)) {
    case XKB_KEY_plus:
    case XKB_KEY_KP_Add:
        return PickKey::Grow;
    case XKB_KEY_minus:
    case XKB_KEY_KP_Subtract:
        return PickKey::Shrink;
    default:
        return PickKey::None;
    }
}

} // namespace tintaro::wayland
