#pragma once

#include "platform/ClipboardReader.h"
#include "platform/KeyCapture.h"
#include "platform/ScreenSource.h"

#include <memory>

namespace tintaro {

// Chooses the platform layer at run time: the X11 one when Qt runs on xcb, otherwise one that
// reads what Qt knows of the screens, grabs nothing and refuses to take keys, with a reason.
class PlatformFactory final {
public:
    PlatformFactory() = delete;

    // True when Qt runs on xcb and gives its X connection.
    static bool isX11();

    static std::unique_ptr<ScreenSource> createScreenSource();
    static std::unique_ptr<KeyCapture> createKeyCapture();
    // On X11 one that asks other owners itself, with a short limit; elsewhere Qt's clipboard.
    static std::unique_ptr<ClipboardReader> createClipboardReader();
};

} // namespace tintaro
