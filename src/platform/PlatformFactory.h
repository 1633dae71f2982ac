#pragma once

#include "platform/ClipboardReader.h"
#include "platform/KeyCapture.h"
#include "platform/PlatformChoice.h"
#include "platform/ScreenSource.h"

#include <memory>

namespace tintaro {

// Chooses the platform layer at run time: the X11 one when Qt runs on xcb outside a Wayland
// session; on a Wayland desktop (natively or through Xwayland) keys that refuse to start, said
// on the message line; otherwise one that reads what Qt knows of the screens, grabs nothing and
// refuses to take keys, with a reason.
class PlatformFactory final {
public:
    PlatformFactory() = delete;

    // True when Qt runs on xcb and gives its X connection.
    static bool isX11();
    // What picks colours here, from Qt's platform, WAYLAND_DISPLAY and the X server.
    static PickBackend pickBackend();

    static std::unique_ptr<ScreenSource> createScreenSource();
    static std::unique_ptr<KeyCapture> createKeyCapture();
    // On X11 one that asks other owners itself, with a short limit; elsewhere Qt's clipboard.
    static std::unique_ptr<ClipboardReader> createClipboardReader();
};

} // namespace tintaro
