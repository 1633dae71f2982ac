#pragma once

#include "platform/KeyCapture.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11RawKeys.h"

#include <QAbstractNativeEventFilter>

#include <array>
#include <deque>
#include <optional>
#include <vector>

namespace tintaro::x11 {

// Passive grabs of the six keys on the root window (Enter on the keypad too), with every
// combination of Shift, Control, Lock and NumLock and never with Alt. The presses come through
// Qt's own X connection and are caught by a native event filter before Qt sees them. It uses
// Qt's connection: destroy it before the QGuiApplication, or make it the application's child.
//
// A passive grab never fires while another client holds the whole keyboard (an open menu of
// another program, for one): the server gives that client every key, and X11 offers no way to
// take a key from it or keep it from it. Raw key events (XInput 2) still tell of each press;
// those the grabs did not take are handed on as shared presses, so the session reacts and can
// say that another program got the key too.
class X11KeyCapture final : public KeyCapture, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11KeyCapture(const Display& display, QObject* parent = nullptr);
    ~X11KeyCapture() override;

    bool start() override;
    void stop() override;
    bool isActive() const override { return m_active; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
    };

    // Fills m_keyOf from the current keyboard mapping; false with the reason set when a key
    // has no keycode.
    bool mapKeys();
    // The modifier bits NumLock sets, 0 when it is not mapped.
    std::uint16_t numLockMask() const;
    void ungrabAll();
    // A raw press of one of our keys: whether the grab takes it is known once the marker sent
    // behind it comes back.
    void notePress(const RawKeyWatch::Press& press);
    // The press came through a grab or to one of our own windows: no longer waiting for it.
    void forgetPress(xcb_keycode_t keycode, xcb_timestamp_t time);
    // The marker came back: a press still waiting never reached us but through raw events.
    void markerBack(std::uint32_t serial);

    // A raw press waiting for its marker.
    struct Waiting {
        xcb_keycode_t keycode;
        xcb_timestamp_t time;
        std::uint32_t serial;
    };

    Display m_display;
    RawKeyWatch m_raw;
    xcb_window_t m_marker = XCB_WINDOW_NONE; // an unmapped window of ours that markers go to
    std::deque<Waiting> m_waiting;
    std::uint32_t m_serial = 0;
    std::array<std::optional<Key>, 256> m_keyOf{};
    // For + and -, which the layout may put on a shifted level: the Shift states in which the
    // key types them (bit 0 without Shift, bit 1 with it); every state for the six keys.
    std::array<std::uint8_t, 256> m_shiftsOf{};
    std::vector<Grab> m_grabs;
    std::uint16_t m_modifiers = 0; // every modifier bit some grab was made with
    bool m_active = false;
};

} // namespace tintaro::x11
