#include "platform/PlatformFactory.h"

#include "platform/DisplayCheck.h"
#include "platform/FallbackKeyCapture.h"
#include "platform/QtClipboardReader.h"
#include "platform/Unsupported.h"
#include "platform/kwin/KWinFirstScreenshot.h"
#include "platform/portal/PortalCapture.h"
#include "platform/portal/PortalScreenshot.h"

#include <QGuiApplication>

#include <cstdlib>

#if TINTARO_HAVE_WAYLAND
#include "platform/kwin/KWinAreaReader.h"
#include "platform/wayland/LiveCapture.h"
#endif
#if TINTARO_HAVE_XCB
#include "platform/x11/X11ClipboardReader.h"
#include "platform/x11/X11Display.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11ScreenSource.h"
#endif

namespace tintaro {

bool PlatformFactory::isX11() {
#if TINTARO_HAVE_XCB
    return x11::qtDisplay().connection != nullptr;
#else
    return false;
#endif
}

PickBackend PlatformFactory::pickBackend() {
    // A compositor that answers: a name left over from an ended session does not count.
    bool waylandSession =
        CanReachWayland(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR"));
    bool xConnection = false;
#if TINTARO_HAVE_XCB
    if (const x11::Display display = x11::qtDisplay(); display.connection) {
        xConnection = true;
        waylandSession = waylandSession || x11::isXwayland(display.connection);
    }
#endif
    const QByteArray name = QGuiApplication::platformName().toUtf8();
    return ChoosePickBackend(std::string_view(name.constData(), std::size_t(name.size())),
                             waylandSession, xConnection);
}

DisplayProblem CheckX11Display(const char* name) {
#if TINTARO_HAVE_XCB
    bool screenMissing = false;
    if (x11::canOpen(name, screenMissing))
        return DisplayProblem::None;
    return screenMissing ? DisplayProblem::NoSuchScreen : DisplayProblem::Unreachable;
#else
    (void)name;
    return DisplayProblem::Unreachable;
#endif
}

bool QtX11RootSize(int& width, int& height) {
#if TINTARO_HAVE_XCB
    const x11::Display display = x11::qtDisplay();
    if (const xcb_screen_t* screen =
            display.connection ? x11::screenOf(display.connection, display.root) : nullptr) {
        width = screen->width_in_pixels;
        height = screen->height_in_pixels;
        return true;
    }
#endif
    (void)width;
    (void)height;
    return false;
}

std::unique_ptr<ScreenSource> PlatformFactory::createScreenSource() {
#if TINTARO_HAVE_XCB
    if (pickBackend() == PickBackend::X11)
        return std::make_unique<x11::X11ScreenSource>(x11::qtDisplay());
#endif
    return std::make_unique<UnsupportedScreenSource>();
}

std::unique_ptr<KeyCapture> PlatformFactory::createKeyCapture() {
    switch (pickBackend()) {
    case PickBackend::X11:
#if TINTARO_HAVE_XCB
        return std::make_unique<x11::X11KeyCapture>(x11::qtDisplay());
#else
        break;
#endif
    case PickBackend::Wayland:
        return std::make_unique<FallbackKeyCapture>(std::vector<FallbackKeyCapture::Maker>{
            // The compositor's live overlay, through a connection of its own: it works for an
            // X client under Xwayland too. The screen is read by screencopy on wlroots, by
            // KWin's own screenshot interface on KDE where KWin trusts this program.
            []() -> std::unique_ptr<KeyCapture> {
#if TINTARO_HAVE_WAYLAND
                return wayland::LiveCapture::connect(nullptr, [](const QRect& probe) {
                    return std::unique_ptr<wayland::AreaReader>(kwin::KWinAreaReader::ifTrusted(
                        QDBusConnection::sessionBus(), probe, 1000));
                });
#else
                return nullptr;
#endif
            },
            // Else the desktop portal: a frozen screenshot (KWin's own where it trusts us, for
            // a picture without the cursor), or the shell's own one-shot picker.
            []() -> std::unique_ptr<KeyCapture> {
                return std::make_unique<portal::PortalCapture>(
                    nullptr, std::make_unique<kwin::KWinFirstScreenshot>(
                                 std::make_unique<portal::PortalScreenshot>()));
            },
        });
    case PickBackend::Unsupported:
        break;
    }
    return std::make_unique<UnsupportedKeyCapture>();
}

std::unique_ptr<ClipboardReader> PlatformFactory::createClipboardReader() {
#if TINTARO_HAVE_XCB
    if (isX11())
        return std::make_unique<x11::X11ClipboardReader>();
#endif
    return std::make_unique<QtClipboardReader>();
}

} // namespace tintaro
