#pragma once
// A colour value of the look as a QColor.

#include <QColor>

namespace tintaro::look {

inline QColor argb(unsigned v) {
    return QColor::fromRgba(v);
}

} // namespace tintaro::look
