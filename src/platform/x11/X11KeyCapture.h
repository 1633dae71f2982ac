#pragma once

#include "platform/KeyCapture.h"
#include "platform/x11/X11Display.h"

#include <QAbstractNativeEventFilter>

#include <array>
#include <optional>
#include <vector>

namespace tintaro::x11 {

// Passive grabs of the six keys on the root window, with every combination of Shift, Control,
// Lock and NumLock and never with Alt. The presses come through Qt's own X connection and are
// caught by a native event filter before Qt sees them. It uses Qt's connection: destroy it
// before the QGuiApplication, or make it the application's child.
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

    Display m_display;
    std::array<std::optional<Key>, 256> m_keyOf{};
    std::vector<Grab> m_grabs;
    std::uint16_t m_modifiers = 0; // every modifier bit some grab was made with
    bool m_active = false;
};

} // namespace tintaro::x11
