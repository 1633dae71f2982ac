#pragma once
// Colours of the look, named once.

#include <QColor>

namespace tintaro::look {

inline QColor argb(unsigned v) {
    return QColor::fromRgba(v);
}

inline constexpr unsigned FormFill = 0xFFE0E0E0;
inline constexpr unsigned TitleActive = 0xFFB0C4DE;
inline constexpr unsigned TitleInactive = 0xFFA9A9A9;

} // namespace tintaro::look
