/*
 * Holds two ladders of early returns: the first picks the platform to request before Qt starts,
 * the second picks the colour backend from the platform Qt then reports. The first test that
 * matches wins, so their order is the priority.
 */
#include "platform/PlatformChoice.h"

namespace tintaro {

namespace {
bool set(const char* value) {
    return value && *value;
}
} // namespace

PlatformChoice ChooseWindowPlatform(const char* userPlatform, const char* waylandDisplay,
                                    const char* display, bool waylandReachable) {
    if (set(userPlatform)) {
        if (std::string_view(userPlatform) != "xcb")
            return {WindowPlatform::UserChoice, {}};
        return set(display) ? PlatformChoice{WindowPlatform::X11, "xcb"}
                            : PlatformChoice{WindowPlatform::NoDisplay, {}};
    }
    // A leftover WAYLAND_DISPLAY that nobody answers falls through: with DISPLAY at ":0" the next
    // test gives xcb.
    if (set(waylandDisplay) && waylandReachable)
        return {WindowPlatform::Wayland, set(display) ? "wayland;xcb" : "wayland"};
    if (set(display))
        return {WindowPlatform::X11, "xcb"};
    if (set(waylandDisplay))
        return {WindowPlatform::WaylandUnreachable, {}};
    return {WindowPlatform::NoDisplay, {}};
}

PickBackend ChoosePickBackend(std::string_view qtPlatform, bool waylandSession, bool xConnection) {
    if (qtPlatform.starts_with("wayland"))
        return PickBackend::Wayland;
    // Must come before the X connection test, which Xwayland would pass as well.
    if (qtPlatform == "xcb" && waylandSession)
        return PickBackend::Wayland;
    if (qtPlatform == "xcb" && xConnection)
        return PickBackend::X11;
    return PickBackend::Unsupported;
}

} // namespace tintaro
