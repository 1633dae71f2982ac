// KWin's raw screenshot read from its metadata: each pixel format a compositor sends, rows with
// padding, and descriptions that do not fit the bytes (which must give no picture, not a crash).
#include "platform/kwin/RawImage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QVariantMap>

#include <cstring>

namespace {

using tintaro::kwin::ImageFromRaw;
using tintaro::kwin::RawSize;

QVariantMap Meta(uint width, uint height, uint stride, uint format) {
    return {{"type", "raw"}, {"width", width}, {"height", height}, {"stride", stride},
            {"format", format}};
}

// A 3 x 2 picture, pixel (x, y) = rgb(10x + 1, 20y + 2, 30 + x + y), each row padded to
// `stride` bytes with 0xEE, in the byte order of `format`.
QByteArray Raw(QImage::Format format, int stride) {
    QImage source(3, 2, format);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            source.setPixel(x, y, qRgb(10 * x + 1, 20 * y + 2, 30 + x + y));
    }
    QByteArray raw(stride * 2, char(0xEE));
    const int row = 3 * source.depth() / 8;
    for (int y = 0; y < 2; ++y)
        std::memcpy(raw.data() + y * stride, source.constScanLine(y), size_t(row));
    return raw;
}

struct FormatCase {
    QImage::Format format;
    int stride;
};

class RawFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RawFormats, EveryPixelReadWhateverTheOrderAndPadding) {
    const auto [format, stride] = GetParam();
    const QImage picture = ImageFromRaw(Raw(format, stride), Meta(3, 2, uint(stride), uint(format)));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(picture.pixel(x, y), qRgb(10 * x + 1, 20 * y + 2, 30 + x + y))
                << "pixel " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RawFormats,
    ::testing::Values(FormatCase{QImage::Format_RGB32, 12}, FormatCase{QImage::Format_RGB32, 16},
                      FormatCase{QImage::Format_ARGB32, 12},
                      FormatCase{QImage::Format_ARGB32_Premultiplied, 20},
                      FormatCase{QImage::Format_RGBX8888, 12},
                      FormatCase{QImage::Format_RGBA8888_Premultiplied, 12},
                      FormatCase{QImage::Format_RGB888, 9}, FormatCase{QImage::Format_RGB888, 12},
                      FormatCase{QImage::Format_BGR888, 10}));

// The picture does not keep the bytes it was read from.
TEST(RawImage, OwnsItsPixels) {
    QByteArray raw = Raw(QImage::Format_RGB32, 12);
    const QImage picture = ImageFromRaw(raw, Meta(3, 2, 12, QImage::Format_RGB32));
    raw.fill(char(0));
    raw.squeeze();
    EXPECT_EQ(picture.pixel(2, 1), qRgb(21, 22, 33));
}

TEST(RawImage, DescriptionsThatDoNotFitGiveNoPicture) {
    const QByteArray raw = Raw(QImage::Format_RGB32, 12);
    const uint rgb32 = QImage::Format_RGB32;
    QVariantMap noType = Meta(3, 2, 12, rgb32);
    noType.remove("type");
    QVariantMap png = Meta(3, 2, 12, rgb32);
    png["type"] = "png";
    QVariantMap textWidth = Meta(3, 2, 12, rgb32);
    textWidth["width"] = "three";
    QVariantMap negative = Meta(3, 2, 12, rgb32);
    negative["height"] = -2;
    const QVariantMap cases[] = {
        noType,
        png,
        textWidth,
        negative,
        Meta(0, 2, 12, rgb32),                         // no width
        Meta(3, 0, 12, rgb32),                         // no height
        Meta(3, 2, 11, rgb32),                         // a row longer than the stride
        Meta(3, 3, 12, rgb32),                         // more rows than bytes
        Meta(3, 2, 4000000000u, rgb32),                // a stride past every picture
        Meta(20000, 1, 80000, rgb32),                  // wider than any screen
        Meta(3, 2, 12, QImage::Format_Indexed8),       // a palette, not RGB
        Meta(3, 2, 12, QImage::Format_RGB16),          // 16 bits
        Meta(3, 2, 12, QImage::NImageFormats),         // no such format
        Meta(3, 2, 12, 4000000000u),
    };
    for (const QVariantMap& meta : cases) {
        EXPECT_TRUE(ImageFromRaw(raw, meta).isNull()) << meta.value("width").toString().toStdString()
            << " x " << meta.value("height").toString().toStdString() << " stride "
            << meta.value("stride").toString().toStdString();
    }
    EXPECT_TRUE(ImageFromRaw(QByteArray(), Meta(3, 2, 12, rgb32)).isNull());
}

TEST(RawImage, AnnouncedSize) {
    EXPECT_EQ(RawSize(Meta(1600, 1000, 6400, QImage::Format_RGB32)), 6400 * 1000);
    EXPECT_EQ(RawSize(Meta(1600, 0, 6400, QImage::Format_RGB32)), -1);
    EXPECT_EQ(RawSize(Meta(1600, 1000, 4000000000u, QImage::Format_RGB32)), -1);
    EXPECT_EQ(RawSize({}), -1);
}

} // namespace
