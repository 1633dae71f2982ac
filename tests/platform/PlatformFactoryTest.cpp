#include "platform/PlatformFactory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace tintaro {
namespace {

// These tests run on Qt's offscreen platform, where no native layer exists.
TEST(PlatformFactory, AwayFromX11TheKeysAreRefusedWithAReason) {
    ASSERT_FALSE(PlatformFactory::isX11());
    const std::unique_ptr<KeyCapture> keys = PlatformFactory::createKeyCapture();

    EXPECT_FALSE(keys->start());
    EXPECT_FALSE(keys->isActive());
    EXPECT_TRUE(
        keys->errorString().contains(QStringLiteral("n'est possible que sur un bureau X11")))
        << keys->errorString().toStdString();
    EXPECT_TRUE(keys->errorString().contains(QStringLiteral("« offscreen »")));
    keys->stop();
    EXPECT_FALSE(keys->isActive());
}

TEST(PlatformFactory, AwayFromX11TheScreenGivesSizesButNoPixels) {
    const std::unique_ptr<ScreenSource> screen = PlatformFactory::createScreenSource();

    EXPECT_FALSE(screen->desktopSize().isEmpty());
    EXPECT_GT(screen->scale(), 0.0);
    EXPECT_TRUE(screen->grab(QRect(0, 0, 15, 13)).isNull());
}

TEST(PlatformFactory, AwayFromX11TheClipboardIsQts) {
    const std::unique_ptr<ClipboardReader> reader = PlatformFactory::createClipboardReader();
    QClipboard* clipboard = QGuiApplication::clipboard();

    clipboard->setText(QStringLiteral("12 34 56"));
    EXPECT_TRUE(reader->hasText());
    EXPECT_EQ(reader->text(), QStringLiteral("12 34 56"));
    clipboard->setImage(QImage(2, 2, QImage::Format_RGB32));
    EXPECT_FALSE(reader->hasText());
    EXPECT_FALSE(reader->text().has_value());
    clipboard->clear();
}

} // namespace
} // namespace tintaro
