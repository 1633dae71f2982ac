#include "platform/x11/X11RawKeys.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tintaro::x11 {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

constexpr std::uint32_t rawKeyBits =
    XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;

// Selects mask (in 32-bit words) for the master devices on the root; an empty mask clears it.
bool selectOnRoot(const Display& display, const std::vector<std::uint32_t>& mask) {
    std::vector<std::uint32_t> request(1 + mask.size());
    auto* header = reinterpret_cast<xcb_input_event_mask_t*>(request.data());
    header->deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    header->mask_len = std::uint16_t(mask.size());
    std::copy(mask.begin(), mask.end(), request.begin() + 1);
    xcb_generic_error_t* error = xcb_request_check(
        display.connection,
        xcb_input_xi_select_events_checked(display.connection, display.root, 1, header));
    const bool selected = error == nullptr;
    std::free(error);
    return selected;
}

} // namespace

bool RawKeyWatch::start(std::uint16_t takenModifiers) {
    if (m_active)
        return true;
    xcb_connection_t* c = m_display.connection;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    // Raw events reach a client whatever grab is active only from version 2.1 on. Qt has
    // already announced its own version (2.2 or later) on this connection, and a client may not
    // ask for less than it did: ask for the newest, the server answers with the one in force.
    const Reply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 4), nullptr),
        &std::free);
    if (!version || version->major_version != 2 || version->minor_version < 1)
        return false;
    m_opcode = extension->major_opcode;

    // What this connection already asked for on the root is kept, and put back at the end.
    m_previousMask.clear();
    const Reply<xcb_input_xi_get_selected_events_reply_t> selected(
        xcb_input_xi_get_selected_events_reply(
            c, xcb_input_xi_get_selected_events(c, m_display.root), nullptr),
        &std::free);
    if (!selected)
        return false;
    for (auto it = xcb_input_xi_get_selected_events_masks_iterator(selected.get()); it.rem;
         xcb_input_event_mask_next(&it)) {
        if (it.data->deviceid != XCB_INPUT_DEVICE_ALL_MASTER)
            continue;
        const std::uint32_t* words = xcb_input_event_mask_mask(it.data);
        m_previousMask.assign(words, words + xcb_input_event_mask_mask_length(it.data));
    }

    // The keys held now, and those that carry a modifier the passive grabs never take.
    m_down.reset();
    m_blocking.reset();
    const Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr), &std::free);
    if (!keymap || !modifiers)
        return false;
    for (int code = 0; code < 256; ++code)
        m_down[std::size_t(code)] = (keymap->keys[code / 8] >> (code % 8)) & 1;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        if (takenModifiers & (1u << modifier))
            continue;
        for (int i = 0; i < perModifier; ++i) {
            if (const xcb_keycode_t code = codes[modifier * perModifier + i])
                m_blocking[code] = true;
        }
    }

    std::vector<std::uint32_t> mask = m_previousMask;
    if (mask.empty())
        mask.push_back(0);
    mask[0] |= rawKeyBits;
    if (!selectOnRoot(m_display, mask))
        return false;
    m_active = true;
    return true;
}

void RawKeyWatch::stop() {
    if (!m_active)
        return;
    m_active = false;
    selectOnRoot(m_display, m_previousMask);
}

void RawKeyWatch::forget() {
    m_active = false;
}

bool RawKeyWatch::read(const xcb_generic_event_t* event, std::optional<Press>& press) {
    press.reset();
    if (!m_active || (event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != m_opcode || (generic->event_type != XCB_INPUT_RAW_KEY_PRESS &&
                                           generic->event_type != XCB_INPUT_RAW_KEY_RELEASE))
        return false;
    // Press and release share one layout.
    const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
    const auto code = std::size_t(raw->detail & 0xff);
    if (generic->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
        m_down[code] = false;
        return true;
    }
    const bool blocked = (m_down & m_blocking).any();
    m_down[code] = true;
    if (!blocked)
        press = Press{xcb_keycode_t(code), raw->time};
    return true;
}

} // namespace tintaro::x11
