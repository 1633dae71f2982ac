/*
 * Turns raw pixel rows and their metadata into an RGB32 picture, or a null one when the
 * description does not hold. RawSize needs only the height and stride, so the byte count can be
 * checked before ImageFromRaw looks at the rest. Both check the limits before they multiply, so
 * the 64-bit products cannot overflow.
 */
#include "platform/kwin/RawImage.h"

#include <array>

namespace tintaro::kwin {

namespace {

// In pixels. At 4 bytes each the longest row is 65536 bytes, and 65536 x 16384 is exactly
// MaxRawBytes.
constexpr qint64 MaxSide = 16384;

// The formats a compositor's screenshot comes in: 32-bit and 24-bit RGB orders.
bool Supported(QImage::Format format) {
    static constexpr std::array formats = {
        QImage::Format_RGB32,         QImage::Format_ARGB32,
        QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBX8888,
        QImage::Format_RGBA8888,      QImage::Format_RGBA8888_Premultiplied,
        QImage::Format_RGB888,        QImage::Format_BGR888,
    };
    for (QImage::Format f : formats) {
        if (f == format)
            return true;
    }
    return false;
}

// An unsigned number of the metadata; -1 when missing or not a number.
qint64 Number(const QVariantMap& metadata, const char* key) {
    const QVariant v = metadata.value(QLatin1String(key));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // A negative number counts as missing, which keeps -1 free as the mark of failure.
    return ok && v.isValid() && n >= 0 ? n : -1;
}

} // namespace

qint64 RawSize(const QVariantMap& metadata) {
    const qint64 height = Number(metadata, "height");
    const qint64 stride = Number(metadata, "stride");
    if (height < 1 || height > MaxSide || stride < 1 || stride > MaxSide * 4)
        return -1;
    return stride * height;
}

QImage ImageFromRaw(const QByteArray& raw, const QVariantMap& metadata) {
    if (metadata.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
        return {};
    const qint64 width = Number(metadata, "width");
    const qint64 height = Number(metadata, "height");
    const qint64 stride = Number(metadata, "stride");
    const qint64 format = Number(metadata, "format");
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide || format < 0 ||
        format >= QImage::NImageFormats)
        return {};
    // The cast comes after the range check, so it gets only numbers within QImage's own list.
    const auto qformat = QImage::Format(format);
    if (!Supported(qformat))
        return {};
    // The stride may exceed this, as rows can be padded: 101 pixels of RGB888 take 101 x 24 / 8 =
    // 303 bytes, and a stride of 304 passes while 302 does not.
    const qint64 rowBytes = width * QImage::toPixelFormat(qformat).bitsPerPixel() / 8;
    if (stride < rowBytes || stride > MaxSide * 4 || stride * height > raw.size())
        return {};
    const QImage view(reinterpret_cast<const uchar*>(raw.constData()), int(width), int(height),
                      qsizetype(stride), qformat);
    // A copy of its own (the view borrows `raw`) in the format the frozen screen reads.
    if (qformat == QImage::Format_RGB32)
        return view.copy();
    return view.convertToFormat(QImage::Format_RGB32);
}

} // namespace tintaro::kwin
