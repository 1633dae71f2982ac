#include "platform/PlatformFactory.h"
#include "platform/DisplayCheck.h"
#include "platform/Unsupported.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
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

// A listening socket at path in a temporary runtime folder; -1 on failure.
int listenAt(const QByteArray& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (listener < 0 || std::size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()) + 1);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0) {
        ::close(listener);
        return -1;
    }
    return listener;
}

// A compositor answers the check's round trip (wl_display.sync on object 1, new callback 2)
// with the callback's done event; one that only accepts, or nothing at all, is not reached.
TEST(PlatformChoice, AWaylandDisplayIsReachedOnlyWhereACompositorAnswers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = QFile::encodeName(dir.path());
    const QByteArray socketPath = runtime + "/wayland-7";
    const int listener = listenAt(socketPath);
    ASSERT_GE(listener, 0);
    std::thread compositor([listener] {
        for (int served = 0; served < 2; ++served) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return;
            std::uint32_t request[3] = {};
            const bool sync = ::recv(client, request, sizeof request, MSG_WAITALL) ==
                                  ssize_t(sizeof request) &&
                              request[0] == 1 && request[1] == ((12u << 16) | 0u);
            const std::uint32_t done[3] = {request[2], (12u << 16) | 0u, 1};
            if (sync)
                [[maybe_unused]] const auto n = ::send(client, done, sizeof done, MSG_NOSIGNAL);
            ::close(client);
        }
    });
    EXPECT_TRUE(CanReachWayland("wayland-7", runtime.constData()));
    EXPECT_TRUE(CanReachWayland(socketPath.constData(), nullptr)); // an absolute path
    compositor.join();
    EXPECT_FALSE(CanReachWayland("wayland-8", runtime.constData()));
    EXPECT_FALSE(CanReachWayland("wayland-7", nullptr)); // no runtime folder to look in
    EXPECT_FALSE(CanReachWayland("", runtime.constData()));
    EXPECT_FALSE(CanReachWayland(nullptr, runtime.constData()));
    EXPECT_FALSE(CanReachWayland(std::string(200, 'w').c_str(), runtime.constData()));
    // Listening still, but silent: given up after the check's few seconds.
    EXPECT_FALSE(CanReachWayland("wayland-7", runtime.constData()));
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
