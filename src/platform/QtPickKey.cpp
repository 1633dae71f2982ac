#include "platform/QtPickKey.h"

#include <QKeyEvent>

namespace tintaro {

namespace {

// The key left of the digit 1 on a PC keyboard (evdev code 41), whatever it types.
constexpr quint32 KeyLeftOfOneScanCode = 49;

} // namespace

PickKey PickKeyOfEvent(const QKeyEvent& event) {
    if (event.modifiers() & Qt::AltModifier)
        return PickKey::None;
    switch (event.key()) {
    case Qt::Key_Escape:
        return PickKey::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return PickKey::Return;
    case Qt::Key_Backspace:
        return PickKey::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: // Shift+Tab
        return PickKey::Tab;
    case Qt::Key_Space:
        return PickKey::Space;
    case Qt::Key_twosuperior:
        return PickKey::TwoSuperior;
    case Qt::Key_Plus: // the keypad's, or the main keyboard's wherever the layout puts it
        return PickKey::Grow;
    case Qt::Key_Minus:
        return PickKey::Shrink;
    default:
        break;
    }
    return event.nativeScanCode() == KeyLeftOfOneScanCode ? PickKey::TwoSuperior : PickKey::None;
}

} // namespace tintaro
