/*
 * Turns a pick key into the label shown to a user, through one switch that keeps no state.
 */
#include "platform/KeyCapture.h"

namespace tintaro {

QString KeyCapture::keyName(Key key) {
    switch (key) {
    case Key::Backspace:
        return QStringLiteral("Retour arrière");
    case Key::Tab:
        return QStringLiteral("Tab");
    case Key::Return:
        return QStringLiteral("Entrée");
    case Key::Escape:
        return QStringLiteral("Échap");
    case Key::Space:
        return QStringLiteral("Espace");
    case Key::TwoSuperior:
        return QStringLiteral("²");
    case Key::Grow:
        return QStringLiteral("+");
    case Key::Shrink:
        return QStringLiteral("−");
    case Key::None:
        break;
    }
    // Reached by None and by values with no case above: the number keeps the text from being
    // empty.
    return QString::number(static_cast<quint32>(key));
}

} // namespace tintaro
