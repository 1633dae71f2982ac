#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <span>

namespace tintaro::x11 {

// How a server lays out the pixels of a ZPixmap image of a TrueColor visual.
struct PixelLayout {
    int bitsPerPixel = 32; // 16, 24 or 32
    int scanlinePad = 32;  // each row is padded to a multiple of this many bits: 8, 16 or 32
    bool msbFirst = false; // the server's image byte order
    std::uint32_t redMask = 0x00FF0000;
    std::uint32_t greenMask = 0x0000FF00;
    std::uint32_t blueMask = 0x000000FF;
};

// True when toImage can read this layout: a supported size and padding, three non-empty,
// contiguous, disjoint masks inside the pixel.
bool isSupported(const PixelLayout& layout);

// Bytes of one row of width pixels, padding included.
std::int64_t rowBytes(const PixelLayout& layout, int width);

// The pixels in data as an opaque Format_RGB32 image of size; channels narrower than 8 bits are
// widened to the full 0..255 range. A null image when the layout is not supported, size is
// empty or data holds fewer bytes than the rows need.
QImage toImage(std::span<const std::uint8_t> data, QSize size, const PixelLayout& layout);

} // namespace tintaro::x11
