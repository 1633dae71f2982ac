#pragma once
// Names a control for a screen reader.

#include <QString>
#include <QWidget>

namespace tintaro {

// Qt announces every new name, even an unchanged one: sets it only when it changes.
inline void SetAccessibleName(QWidget* w, const QString& text) {
    if (w->accessibleName() != text)
        w->setAccessibleName(text);
}

} // namespace tintaro
