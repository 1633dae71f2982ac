#include "platform/PlatformFactory.h"
#include "platform/DisplayCheck.h"
#include "platform/Unsupported.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tintaro {
namespace {

TEST(PlatformChoice, TheWindowRunsOnTheSessionsOwnDisplayUnlessTheUserChose) {
    using P = WindowPlatform;
    const struct {
        const char *user, *wayland, *x;
        bool reachable;
        P platform;
        std::string_view qt;
    } cases[] = {
        {nullptr, "wayland-0", nullptr, true, P::Wayland, "wayland"},
        // With Xwayland beside it, xcb is the fallback when the wayland plugin is missing.
        {nullptr, "wayland-0", ":0", true, P::Wayland, "wayland;xcb"},
        {"", "wayland-0", "", true, P::Wayland, "wayland"},
        // A compositor that does not answer (gone, or a name left over from another session).
        {nullptr, "wayland-9", ":0", false, P::X11, "xcb"},
        {nullptr, "wayland-9", nullptr, false, P::WaylandUnreachable, ""},
        {nullptr, nullptr, ":0", false, P::X11, "xcb"},
        {nullptr, "", ":1.0", false, P::X11, "xcb"},
        {nullptr, nullptr, nullptr, false, P::NoDisplay, ""},
        {"", "", "", false, P::NoDisplay, ""},
        // The user's choice wins; xcb is checked as in an X11 session.
        {"xcb", "wayland-0", ":0", true, P::X11, "xcb"},
        {"xcb", "wayland-0", nullptr, true, P::NoDisplay, ""},
        {"wayland", nullptr, ":0", false, P::UserChoice, ""},
        {"offscreen", nullptr, nullptr, false, P::UserChoice, ""},
        {"wayland;xcb", "wayland-0", ":0", true, P::UserChoice, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.user ? c.user : "-") << " " << (c.wayland ? c.wayland : "-") << " "
                     << (c.x ? c.x : "-") << " " << c.reachable);
        const PlatformChoice choice = ChooseWindowPlatform(c.user, c.wayland, c.x, c.reachable);
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.qtPlatform, c.qt);
    }
}

TEST(PlatformChoice, AWaylandDisplayIsReachedOnlyWhereSomethingListens) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = QFile::encodeName(dir.path());
    const QByteArray socketPath = runtime + "/wayland-7";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), std::size_t(socketPath.size()) + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    EXPECT_TRUE(CanReachWayland("wayland-7", runtime.constData()));
    EXPECT_TRUE(CanReachWayland(socketPath.constData(), nullptr)); // an absolute path
    EXPECT_FALSE(CanReachWayland("wayland-8", runtime.constData()));
    EXPECT_FALSE(CanReachWayland("wayland-7", nullptr)); // no runtime folder to look in
    EXPECT_FALSE(CanReachWayland("", runtime.constData()));
    EXPECT_FALSE(CanReachWayland(nullptr, runtime.constData()));
    EXPECT_FALSE(CanReachWayland(std::string(200, 'w').c_str(), runtime.constData()));
    ::close(listener);
    // The socket file stays, but nobody listens any more.
    EXPECT_FALSE(CanReachWayland("wayland-7", runtime.constData()));
}

TEST(PlatformChoice, PickingUsesX11OnlyOutsideAWaylandSession) {
    using B = PickBackend;
    const struct {
        std::string_view qt;
        bool waylandSession, xConnection;
        B backend;
    } cases[] = {
        {"xcb", false, true, B::X11},
        // Xwayland: the root window gives no pixels.
        {"xcb", true, true, B::Wayland},
        {"wayland", true, false, B::Wayland},
        {"wayland-egl", true, false, B::Wayland},
        {"wayland", false, false, B::Wayland},
        {"xcb", false, false, B::Unsupported},
        {"offscreen", false, false, B::Unsupported},
        {"offscreen", true, false, B::Unsupported},
        {"", false, false, B::Unsupported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.qt << " " << c.waylandSession << c.xConnection);
        EXPECT_EQ(ChoosePickBackend(c.qt, c.waylandSession, c.xConnection), c.backend);
    }
}

// These tests run on Qt's offscreen platform, where no native layer exists.
TEST(PlatformFactory, AwayFromX11TheKeysAreRefusedWithAReason) {
    ASSERT_FALSE(PlatformFactory::isX11());
    EXPECT_EQ(PlatformFactory::pickBackend(), PickBackend::Unsupported);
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
