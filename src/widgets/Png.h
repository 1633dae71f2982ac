#pragma once
// Pictures of the program's own resources, read as PNG outright.

#include <QPixmap>
#include <QString>

namespace tintaro {

// The PNG at path, or a null pixmap when it cannot be read. Left to guess the format, Qt's
// reader loads every image plugin installed (SVG, JPEG, GIF...) to ask each one about the
// file, which costs the start-up several libraries it never uses.
QPixmap PngPixmap(const QString& path);

} // namespace tintaro
