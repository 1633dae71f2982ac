#include "platform/x11/X11KeyCapture.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace tintaro::x11 {

namespace {

constexpr xcb_keycode_t keycodeLeftOfOne = 49; // "²" on a French layout, "`" on a US one
constexpr xcb_keysym_t numLockSym = 0xff7f;

struct KeySym {
    KeyCapture::Key key;
    xcb_keysym_t sym;
};

constexpr KeySym keySyms[] = {
    {KeyCapture::Key::Escape, 0xff1b},    {KeyCapture::Key::Return, 0xff0d},
    {KeyCapture::Key::Backspace, 0xff08}, {KeyCapture::Key::Tab, 0xff09},
    {KeyCapture::Key::Space, 0x0020},
};
// The keypad's Enter is Enter too; a keyboard without a keypad has none.
constexpr KeySym keypadEnter{KeyCapture::Key::Return, 0xff8d};
// + and -, of the keypad and of the main keyboard: taken where the layout has them, and a
// layout without them only lacks the sample's keys.
constexpr KeySym sampleSyms[] = {
    {KeyCapture::Key::Grow, 0xffab},   // KP_Add
    {KeyCapture::Key::Shrink, 0xffad}, // KP_Subtract
    {KeyCapture::Key::Grow, 0x002b},   // plus
    {KeyCapture::Key::Shrink, 0x002d}, // minus
};
constexpr std::uint8_t withoutShift = 1, withShift = 2;

using Symbols = std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>;

// Every keycode that carries sym in the current mapping.
std::vector<xcb_keycode_t> keycodesOf(xcb_key_symbols_t* symbols, xcb_keysym_t sym) {
    std::vector<xcb_keycode_t> codes;
    xcb_keycode_t* list = xcb_key_symbols_get_keycode(symbols, sym);
    for (xcb_keycode_t* code = list; code && *code != XCB_NO_SYMBOL; ++code)
        codes.push_back(*code);
    std::free(list);
    return codes;
}

bool isEventOf(const Display& display, xcb_window_t event, xcb_window_t root) {
    return event == display.root && root == display.root;
}

} // namespace

X11KeyCapture::X11KeyCapture(const Display& display, QObject* parent)
    : KeyCapture(parent), m_display(display), m_raw(display) {}

X11KeyCapture::~X11KeyCapture() {
    stop();
}

bool X11KeyCapture::mapKeys() {
    m_keyOf.fill(std::nullopt);
    m_shiftsOf.fill(withoutShift | withShift);
    const Symbols symbols(xcb_key_symbols_alloc(m_display.connection), &xcb_key_symbols_free);
    if (!symbols) {
        setErrorString(QStringLiteral("Le clavier ne peut pas être lu."));
        return false;
    }
    for (const KeySym& k : keySyms) {
        const std::vector<xcb_keycode_t> codes = keycodesOf(symbols.get(), k.sym);
        if (codes.empty()) {
            setErrorString(QStringLiteral("La touche %1 est absente de la disposition du "
                                          "clavier : la capture du clavier est impossible.")
                               .arg(keyName(k.key)));
            return false;
        }
        for (xcb_keycode_t code : codes) {
            if (!m_keyOf[code])
                m_keyOf[code] = k.key;
        }
    }
    for (xcb_keycode_t code : keycodesOf(symbols.get(), keypadEnter.sym)) {
        if (!m_keyOf[code])
            m_keyOf[code] = keypadEnter.key;
    }
    if (!m_keyOf[keycodeLeftOfOne])
        m_keyOf[keycodeLeftOfOne] = Key::TwoSuperior;
    for (const KeySym& k : sampleSyms) {
        for (xcb_keycode_t code : keycodesOf(symbols.get(), k.sym)) {
            if (m_keyOf[code] && *m_keyOf[code] != k.key)
                continue; // one of the six, or the other sample key, has it already
            // The first two columns are the group's levels without and with Shift.
            std::uint8_t shifts = 0;
            if (xcb_key_symbols_get_keysym(symbols.get(), code, 0) == k.sym)
                shifts |= withoutShift;
            if (xcb_key_symbols_get_keysym(symbols.get(), code, 1) == k.sym)
                shifts |= withShift;
            if (!shifts)
                continue; // only on another group or level
            if (!m_keyOf[code])
                m_shiftsOf[code] = 0;
            m_keyOf[code] = k.key;
            m_shiftsOf[code] |= shifts;
        }
    }
    return true;
}

std::uint16_t X11KeyCapture::numLockMask() const {
    xcb_connection_t* c = m_display.connection;
    const Symbols symbols(xcb_key_symbols_alloc(c), &xcb_key_symbols_free);
    if (!symbols)
        return 0;
    const std::vector<xcb_keycode_t> numLock = keycodesOf(symbols.get(), numLockSym);
    if (numLock.empty())
        return 0;

    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr), &std::free);
    if (!mapping)
        return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (xcb_keycode_t n : numLock) {
                if (code != 0 && code == n)
                    mask |= std::uint16_t(1u << modifier);
            }
        }
    }
    return mask;
}

bool X11KeyCapture::start() {
    if (m_active)
        return true;
    setErrorString({});
    if (!mapKeys())
        return false;

    // Shift, Control, Lock and NumLock, each on or off; Alt never, so Alt+Tab stays free.
    const std::uint16_t lockable[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_LOCK,
                                      numLockMask()};
    std::set<std::uint16_t> combinations;
    for (unsigned subset = 0; subset < 16; ++subset) {
        std::uint16_t modifiers = 0;
        for (unsigned bit = 0; bit < 4; ++bit) {
            if (subset & (1u << bit))
                modifiers |= lockable[bit];
        }
        combinations.insert(modifiers);
    }

    // Every request is checked: a combination another client holds fails alone, with BadAccess.
    xcb_connection_t* c = m_display.connection;
    struct Pending {
        Grab grab;
        xcb_void_cookie_t cookie;
    };
    std::vector<Pending> pending;
    for (int code = 0; code < int(m_keyOf.size()); ++code) {
        if (!m_keyOf[code])
            continue;
        for (std::uint16_t modifiers : combinations) {
            const bool shift = modifiers & XCB_MOD_MASK_SHIFT;
            if (!(m_shiftsOf[code] & (shift ? withShift : withoutShift)))
                continue; // that state types another character
            const Grab grab{xcb_keycode_t(code), modifiers};
            pending.push_back(
                {grab, xcb_grab_key_checked(c, 0, m_display.root, modifiers, grab.keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    std::optional<Key> refused;
    bool otherError = false;
    for (const Pending& p : pending) {
        if (xcb_generic_error_t* error = xcb_request_check(c, p.cookie)) {
            const std::optional<Key> key = m_keyOf[p.grab.keycode];
            if (key && IsSampleKey(*key)) {
                // Another program's + or -: the session goes on without that key.
            } else if (error->error_code == XCB_ACCESS) {
                if (!refused)
                    refused = key;
            } else {
                otherError = true;
            }
            std::free(error);
        } else {
            m_grabs.push_back(p.grab);
        }
    }
    if (refused || otherError) {
        ungrabAll();
        if (refused) {
            setErrorString(QStringLiteral("Une autre application s'est réservé la touche %1 : "
                                          "la capture du clavier est impossible.")
                               .arg(keyName(*refused)));
        } else {
            setErrorString(QStringLiteral("Le serveur X a refusé la capture du clavier."));
        }
        return false;
    }

    for (std::uint16_t modifiers : combinations)
        m_modifiers |= modifiers;
    // Without XInput 2 the grabs work all the same; only a key another client's keyboard grab
    // takes goes unnoticed.
    if (m_raw.start(m_modifiers)) {
        m_marker = xcb_generate_id(c);
        xcb_create_window(c, 0, m_marker, m_display.root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(c);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_active = true;
    return true;
}

void X11KeyCapture::stop() {
    if (!m_active)
        return;
    m_active = false;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // Destroyed with the application (as its child): its connection closes next and the
        // server drops every grab, selection and window with it.
        m_grabs.clear();
        m_raw.forget();
        m_marker = XCB_WINDOW_NONE;
        m_waiting.clear();
        return;
    }
    app->removeNativeEventFilter(this);
    m_raw.stop();
    if (m_marker != XCB_WINDOW_NONE) {
        xcb_destroy_window(m_display.connection, m_marker);
        m_marker = XCB_WINDOW_NONE;
    }
    m_waiting.clear();
    ungrabAll();
}

void X11KeyCapture::ungrabAll() {
    for (const Grab& grab : m_grabs)
        xcb_ungrab_key(m_display.connection, grab.keycode, m_display.root, grab.modifiers);
    xcb_flush(m_display.connection);
    m_grabs.clear();
    m_modifiers = 0;
}

void X11KeyCapture::notePress(const RawKeyWatch::Press& press) {
    // The server sends one press's raw event, then its key event, before it reads any request
    // of ours: a marker sent now comes back after the key event, if the grab took the key.
    const Waiting waiting{press.keycode, press.time, ++m_serial};
    m_waiting.push_back(waiting);
    xcb_client_message_event_t marker{};
    marker.response_type = XCB_CLIENT_MESSAGE;
    marker.format = 32;
    marker.window = m_marker;
    marker.type = XCB_ATOM_INTEGER;
    marker.data.data32[0] = waiting.serial;
    // No event mask: the event goes to the window's creator, this connection.
    xcb_send_event(m_display.connection, 0, m_marker, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&marker));
    xcb_flush(m_display.connection);
}

void X11KeyCapture::forgetPress(xcb_keycode_t keycode, xcb_timestamp_t time) {
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (it->keycode == keycode && it->time == time) {
            m_waiting.erase(it);
            return;
        }
    }
}

void X11KeyCapture::markerBack(std::uint32_t serial) {
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        if (it->serial == serial) {
            const std::optional<Key> key = m_keyOf[it->keycode];
            m_waiting.erase(it);
            if (key)
                emit sharedKeyPressed(*key); // last: the receiver may stop this capture
            return;
        }
    }
}

bool X11KeyCapture::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_active || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    std::optional<RawKeyWatch::Press> raw;
    if (m_raw.read(event, raw)) {
        // Only the six keys are watched for another program's keyboard grab.
        if (raw && m_keyOf[raw->keycode] && !IsSampleKey(*m_keyOf[raw->keycode]))
            notePress(*raw);
        return false;
    }
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CLIENT_MESSAGE) {
        const auto* marker = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (m_marker == XCB_WINDOW_NONE || marker->window != m_marker)
            return false;
        markerBack(marker->data.data32[0]);
        return true;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Through our grab or to a window of ours (a menu of this program): not another program's.
    if (type == XCB_KEY_PRESS)
        forgetPress(key->detail, key->time);
    const std::optional<Key> ours = m_keyOf[key->detail];
    constexpr std::uint16_t modifierBits = 0xff;
    const bool shift = key->state & XCB_MOD_MASK_SHIFT;
    if (!ours || !isEventOf(m_display, key->event, key->root) ||
        (key->state & modifierBits & ~m_modifiers) != 0 ||
        !(m_shiftsOf[key->detail] & (shift ? withShift : withoutShift)))
        return false;
    if (type == XCB_KEY_RELEASE)
        return true; // came to us only because it beat the ungrab below; no Qt window wants it

    // The grab took the whole keyboard until this key's release: give it back at once so the
    // releases, of this key and of the modifiers, still reach the focused window.
    xcb_ungrab_keyboard(m_display.connection, key->time);
    xcb_flush(m_display.connection);
    emit keyPressed(*ours); // last: the receiver may stop this capture
    return true;
}

} // namespace tintaro::x11
