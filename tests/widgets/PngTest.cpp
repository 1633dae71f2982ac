// Pictures read as PNG outright: right pixels, a clean failure, and no image plugin loaded.
#include "widgets/Png.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A 3 x 2 picture: blue-grey everywhere but a half-transparent red last pixel. Written as
// bytes, since Qt's own writer would load the image plugins itself.
const char TinyPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
                       "\x00\x03\x00\x00\x00\x02"
                       "\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x15\x49\x44\x41\x54\x78"
                       "\xda\x63\x30\x4e\x9b\xf9"
                       "\x1f\x86\x19\x60\x8c\xff\x0c\x0c\x0d\x00\xa3\x90\x0c\x75\xee\x35\xbd\x25"
                       "\x00\x00\x00\x00\x49\x45"
                       "\x4e\x44\xae\x42\x60\x82";

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
} // namespace

TEST(PngPixmap, ReadsThePictureWithoutLoadingImagePlugins) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TinyPng, sizeof TinyPng - 1);
    file.close();
    ASSERT_FALSE(imagePluginLoaded()); // as the program starts

    const QImage read = tintaro::PngPixmap(png).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(read.size(), QSize(3, 2));
    EXPECT_EQ(read.pixel(0, 0), 0xFF336699u);
    EXPECT_EQ(read.pixel(2, 1), 0x80FF0000u);
    EXPECT_FALSE(imagePluginLoaded());
}

TEST(PngPixmap, NullForAMissingOrForeignFile) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("p.png"));
    QFile f(jpeg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xFF\xD8\xFF\xE0 not a png");
    f.close();
    EXPECT_TRUE(tintaro::PngPixmap(jpeg).isNull());
    EXPECT_TRUE(tintaro::PngPixmap(dir.filePath(QStringLiteral("none.png"))).isNull());
}
