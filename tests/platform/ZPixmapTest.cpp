/*
 * Feeds small pixel buffers to toImage and compares the result with listed colours. Each ImageCase
 * goes through two tests: one decodes the whole buffer, the other drops its last byte and expects
 * a null image. Each LayoutCase is a refusal, on which isSupported and toImage must agree. The
 * tests share only constant layouts, so their order does not matter.
 */
#include "platform/x11/ZPixmap.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

namespace tintaro::x11 {
namespace {

struct ImageCase {
    const char* name;
    PixelLayout layout;
    QSize size;
    std::vector<std::uint8_t> bytes;
    std::vector<QRgb> pixels; // row by row
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

class ZPixmapImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ZPixmapImage, DecodesEveryPixel) {
    const ImageCase& c = GetParam();
    const QImage image = toImage(c.bytes, c.size, c.layout);

    // Fatal checks: the loops below read pixels by the case's size, which a null or smaller image
    // does not have.
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), c.size);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < c.size.height(); ++y) {
        for (int x = 0; x < c.size.width(); ++x) {
            EXPECT_EQ(image.pixel(x, y), c.pixels[std::size_t(y * c.size.width() + x)])
                << "at " << x << "," << y;
        }
    }
}

// Each case holds exactly its rows, so one byte less is too short. In the 24- and 16-bit cases
// that byte is padding: the last row must be complete too, even when all its pixels are there.
TEST_P(ZPixmapImage, RefusesDataShorterThanTheRows) {
    const ImageCase& c = GetParam();
    std::vector<std::uint8_t> shorter = c.bytes;
    shorter.pop_back();
    EXPECT_TRUE(toImage(shorter, c.size, c.layout).isNull());
}

constexpr PixelLayout rgb32{32, 32, false, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr PixelLayout rgb32Msb{32, 32, true, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr PixelLayout bgr32{32, 32, false, 0x0000FF, 0x00FF00, 0xFF0000};
constexpr PixelLayout rgb24{24, 32, false, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr PixelLayout rgb565{16, 32, false, 0xF800, 0x07E0, 0x001F};

// In Rgb565 three 2-byte pixels take 6 bytes, padded to 8. The last one, 0x10 0x84, reads as
// 0x8410: channels 16, 32 and 16. Scaled and rounded, 16 * 255 / 31 gives 132 (0x84) and 32 * 255
// / 63 gives 130 (0x82).
INSTANTIATE_TEST_SUITE_P(
    Layouts, ZPixmapImage,
    ::testing::Values(
        // The padding byte of a 32-bit pixel is not alpha: the picture stays opaque.
        ImageCase{"Rgb32LeastSignificantFirst",
                  rgb32,
                  {2, 2},
                  {0x30, 0x20, 0x10, 0x00, 0xFF, 0x00, 0x00, 0x7F, //
                   0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF},
                  {qRgb(0x10, 0x20, 0x30), qRgb(0, 0, 0xFF), qRgb(0, 0xFF, 0), qRgb(0xFF, 0, 0)}},
        ImageCase{"Rgb32MostSignificantFirst",
                  rgb32Msb,
                  {2, 1},
                  {0x00, 0x10, 0x20, 0x30, 0x7F, 0xFF, 0x00, 0x00},
                  {qRgb(0x10, 0x20, 0x30), qRgb(0xFF, 0, 0)}},
        ImageCase{"Bgr32", bgr32, {1, 1}, {0x30, 0x20, 0x10, 0x00}, {qRgb(0x30, 0x20, 0x10)}},
        // Rows of two 3-byte pixels padded to 8 bytes.
        ImageCase{"Rgb24PackedWithPaddedRows",
                  rgb24,
                  {2, 2},
                  {0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0xEE, 0xEE, //
                   0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0xEE, 0xEE},
                  {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)}},
        // Five- and six-bit channels reach the full range.
        ImageCase{"Rgb565",
                  rgb565,
                  {3, 1},
                  {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x84, 0xEE, 0xEE},
                  {qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0), qRgb(0x84, 0x82, 0x84)}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LayoutCase {
    const char* name;
    PixelLayout layout;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsupportedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UnsupportedLayout, GivesANullImage) {
    const LayoutCase& c = GetParam();
    EXPECT_FALSE(isSupported(c.layout));
    // Four pixels of 32 bits need 16 bytes, so 64 rule out a null image for lack of data.
    const std::vector<std::uint8_t> plenty(64, 0x55);
    EXPECT_TRUE(toImage(plenty, {2, 2}, c.layout).isNull());
}

// Each layout breaks one rule: the 8-bit masks are disjoint and unbroken, so only the pixel size
// is refused, while 0xF0F000 has a gap between its bits and 0xFF0000 lies above a 16-bit pixel.
INSTANTIATE_TEST_SUITE_P(
    Layouts, UnsupportedLayout,
    ::testing::Values(LayoutCase{"EightBitPixels", {8, 32, false, 0xE0, 0x1C, 0x03}},
                      LayoutCase{"OddPadding", {32, 12, false, 0xFF0000, 0xFF00, 0xFF}},
                      LayoutCase{"MissingChannel", {32, 32, false, 0xFF0000, 0, 0xFF}},
                      LayoutCase{"OverlappingMasks", {32, 32, false, 0xFF0000, 0xFFFF00, 0xFF}},
                      LayoutCase{"ScatteredMask", {32, 32, false, 0xF0F000, 0x0F00, 0xFF}},
                      LayoutCase{"MaskBeyondThePixel", {16, 32, false, 0xFF0000, 0xFF00, 0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZPixmap, EmptySizeGivesANullImage) {
    const std::vector<std::uint8_t> bytes(16, 0);
    EXPECT_TRUE(toImage(bytes, {0, 2}, rgb32).isNull());
}

} // namespace
} // namespace tintaro::x11
