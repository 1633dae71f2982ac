/*
 * Reads an image file with the PNG handler alone and returns it as a pixmap.
 */
#include "widgets/Png.h"

#include <QImage>
#include <QImageReader>

namespace tintaro {

QPixmap PngPixmap(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace tintaro
