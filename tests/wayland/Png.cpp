/*
 * Writes pictures of 0xRRGGBB words as uncompressed RGB PNG files, needing no image or compression
 * library, and computes a colour that encodes a position. writePng() lays out the rows, wraps them
 * in a zlib stream with its checksum, and has chunk() add a length and a CRC to each part before
 * the file is written in one go. coordinateColour() stands apart: a pixel painted with it tells
 * which coordinates it came from.
 */
#include "WlDrive.h"

#include <array>
#include <cstdio>
#include <stdexcept>

namespace wldrive {
namespace {

uint32_t crc32(const unsigned char* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG wants it: 0x01020304 is appended as 01 02 03 04.
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& png, const char* type,
           const std::vector<unsigned char>& data) {
    put32(png, static_cast<uint32_t>(data.size()));
    // Taken after the length has been appended, because the CRC covers the type and the data but
    // not the length.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    put32(png, crc32(png.data() + start, png.size() - start));
}

} // namespace

void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height))
        throw std::runtime_error("bad picture size");
    // The rows, each after its filter byte (none), in a zlib stream of stored blocks.
    std::vector<unsigned char> raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[size_t(y) * width + x];
            raw.push_back(static_cast<unsigned char>(c >> 16));
            raw.push_back(static_cast<unsigned char>(c >> 8));
            raw.push_back(static_cast<unsigned char>(c));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block has a 16-bit length, so longer data is split: a picture of 100 by 300 has
        // 300 * 301 = 90300 bytes and gives blocks of 65535 and 24765.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // The length is followed by its complement, both low byte first, which a decoder compares.
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last)
            break;
    }
    // Adler-32 of the uncompressed bytes, not of the blocks; unlike the block lengths it is stored
    // high byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    const bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered data may reach the disk only at the close, so a full disk can show up here after
    // fwrite() has succeeded.
    if (f && std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

uint32_t coordinateColour(int x, int y) {
    // Red and green hold the low bytes of x and y; blue holds x >> 8 in bits 0 to 2 and y >> 8 in
    // bits 3 to 6, under a top bit that is always set. So 300,600 gives 0x2C5891. Colours are
    // unique for x below 2048 and y below 4096; beyond that the fields overlap or are cut off.
    return (uint32_t(x & 255) << 16) | (uint32_t(y & 255) << 8) |
           (0x80u | uint32_t(x >> 8) | (uint32_t(y >> 8) << 3));
}

} // namespace wldrive
