#pragma once
// The picture KWin's screenshot interface writes to a pipe: raw pixel rows, described by the
// reply's metadata (width, height, stride in bytes, the pixel format as QImage numbers it).

#include <QByteArray>
#include <QImage>
#include <QVariantMap>

namespace tintaro::kwin {

// The most bytes read from the pipe: 1 GiB, a 16384 x 16384 picture at 32 bits.
inline constexpr qint64 MaxRawBytes = qint64(1) << 30;

// The picture the metadata describes, as an RGB32 copy; null when the metadata is incomplete,
// names a format other than 24- or 32-bit RGB, a size of 0 or above 16384 on a side, a stride
// shorter than a row, or more bytes than `raw` holds.
QImage ImageFromRaw(const QByteArray& raw, const QVariantMap& metadata);

// The number of bytes the metadata announces (stride x height); -1 when it cannot be read.
qint64 RawSize(const QVariantMap& metadata);

} // namespace tintaro::kwin
