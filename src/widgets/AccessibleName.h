#pragma once
// Names and describes a control for a screen reader.

#include <QString>
#include <QWidget>

namespace tintaro {

// Qt announces every new name, even an unchanged one: sets it only when it changes.
inline void SetAccessibleName(QWidget* w, const QString& text) {
    if (w->accessibleName() != text)
        w->setAccessibleName(text);
}

// The longer text a screen reader says after the name; set only when it changes, as above.
inline void SetAccessibleDescription(QWidget* w, const QString& text) {
    if (w->accessibleDescription() != text)
        w->setAccessibleDescription(text);
}

} // namespace tintaro
