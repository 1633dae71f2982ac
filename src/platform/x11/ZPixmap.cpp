/*
 * Converts raw image bytes from the server into a QImage. toImage has isSupported check the
 * layout, steps through the padded rows with rowBytes, assembles each pixel into an integer and
 * lets one Channel per colour extract its value. contiguous and Channel need a non-zero mask,
 * which isSupported makes sure of before either is used.
 */
#include "platform/x11/ZPixmap.h"

#include <bit>

namespace tintaro::x11 {

namespace {

bool contiguous(std::uint32_t mask) {
    // Moved down to bit 0, an unbroken run shares no bit with itself plus one: 7 & 8 is 0, but 5 &
    // 6 is 4.
    const std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Extracts one channel and widens it to 8 bits.
struct Channel {
    // Three disjoint masks in 32 bits leave each at most 30, so the shift for m_max stays in
    // range.
    explicit Channel(std::uint32_t mask)
        : m_mask(mask), m_shift(std::countr_zero(mask)), m_bits(std::popcount(mask)),
          m_max((1u << m_bits) - 1) {}

    int operator()(std::uint32_t pixel) const {
        const std::uint32_t value = (pixel & m_mask) >> m_shift;
        if (m_bits >= 8)
            return static_cast<int>(value >> (m_bits - 8));
        // Scales with rounding: in a 5-bit channel 31 gives 255, and 16 gives (4080 + 15) / 31 =
        // 132.
        return static_cast<int>((value * 255 + m_max / 2) / m_max);
    }

private:
    std::uint32_t m_mask;
    int m_shift;
    int m_bits;
    std::uint32_t m_max;
};

} // namespace

bool isSupported(const PixelLayout& layout) {
    const int bpp = layout.bitsPerPixel;
    if (bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (layout.scanlinePad != 8 && layout.scanlinePad != 16 && layout.scanlinePad != 32)
        return false;
    // Shifting by all 32 bits would be undefined, hence the separate case.
    const std::uint32_t inPixel = bpp == 32 ? 0xFFFFFFFFu : (1u << bpp) - 1;
    const std::uint32_t masks[] = {layout.redMask, layout.greenMask, layout.blueMask};
    for (std::uint32_t mask : masks) {
        if (mask == 0 || (mask & ~inPixel) != 0 || !contiguous(mask))
            return false;
    }
    return (layout.redMask & layout.greenMask) == 0 && (layout.redMask & layout.blueMask) == 0 &&
           (layout.greenMask & layout.blueMask) == 0;
}

std::int64_t rowBytes(const PixelLayout& layout, int width) {
    const std::int64_t bits = std::int64_t(width) * layout.bitsPerPixel;
    const std::int64_t pad = layout.scanlinePad;
    // Rounds up to whole pads: 3 pixels of 24 bits take 72 bits, padded to 96, or 12 bytes.
    return (bits + pad - 1) / pad * pad / 8;
}

QImage toImage(std::span<const std::uint8_t> data, QSize size, const PixelLayout& layout) {
    if (!isSupported(layout) || size.isEmpty())
        return {};
    const std::int64_t stride = rowBytes(layout, size.width());
    if (std::int64_t(data.size()) < stride * size.height())
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};

    const int bytes = layout.bitsPerPixel / 8;
    const Channel red(layout.redMask), green(layout.greenMask), blue(layout.blueMask);
    for (int y = 0; y < size.height(); ++y) {
        const std::uint8_t* in = data.data() + stride * y;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x, in += bytes) {
            std::uint32_t pixel = 0;
            // Joining single bytes gives the same value whatever the byte order of this machine.
            if (layout.msbFirst) {
                for (int i = 0; i < bytes; ++i)
                    pixel = (pixel << 8) | in[i];
            } else {
                for (int i = bytes - 1; i >= 0; --i)
                    pixel = (pixel << 8) | in[i];
            }
            out[x] = qRgb(red(pixel), green(pixel), blue(pixel));
        }
    }
    return image;
}

} // namespace tintaro::x11
