/*
 * Measures the X desktop and copies parts of it into images through xcb requests, waiting for the
 * server's reply to each. grab asks for the pixels, layoutOf then works out from the connection's
 * setup data how that reply packs them, and toImage converts them with that layout.
 * pointerPosition and screens rely on desktopSize to keep their results on the root window.
 * Replies are held by own, so an early return frees them too. A request that fails yields an empty
 * value or a fallback, not an error.
 */
#include "platform/x11/X11ScreenSource.h"

#include "platform/x11/ZPixmap.h"

#include "core/OutputPixel.h"

#include <xcb/randr.h>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

namespace tintaro::x11 {

namespace {

// xcb allocates replies with malloc, so the deleter is free; as a plain function pointer it must
// be handed to each Reply, which own does.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The layout of images of depth and visual on this server; nothing for a visual that is not
// TrueColor or a depth without a pixmap format.
std::optional<PixelLayout> layoutOf(xcb_connection_t* connection, xcb_window_t root,
                                    std::uint8_t depth, xcb_visualid_t visual) {
    // The setup belongs to the connection and must not be freed.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    PixelLayout layout;
    layout.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;

    // Depth alone does not give the size of a pixel: depth 24 is commonly stored in 32 bits. The
    // size and the row padding come from the server's format for that depth.
    bool formatFound = false;
    for (xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0;
         xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            layout.bitsPerPixel = it.data->bits_per_pixel;
            layout.scanlinePad = it.data->scanline_pad;
            formatFound = true;
            break;
        }
    }
    xcb_screen_t* screen = screenOf(connection, root);
    if (!formatFound || !screen)
        return std::nullopt;
    if (visual == XCB_NONE)
        visual = screen->root_visual;

    // A visual's id is unique on the server, so the search covers the screen's depths and stops at
    // the first match.
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0;
         xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem > 0;
             xcb_visualtype_next(&v)) {
            if (v.data->visual_id != visual)
                continue;
            // In a DirectColor visual, for one, the masked fields are indexes into a changeable
            // colormap, so the masks alone would not give the colours.
            if (v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                return std::nullopt;
            layout.redMask = v.data->red_mask;
            layout.greenMask = v.data->green_mask;
            layout.blueMask = v.data->blue_mask;
            return layout;
        }
    }
    return std::nullopt;
}

} // namespace

QSize X11ScreenSource::desktopSize() const {
    // Asked each time: monitors may have been added or removed since the last session.
    xcb_connection_t* c = m_display.connection;
    auto geometry = own(xcb_get_geometry_reply(c, xcb_get_geometry(c, m_display.root), nullptr));
    if (!geometry)
        return {};
    return {geometry->width, geometry->height};
}

QPointF X11ScreenSource::pointerPosition() const {
    xcb_connection_t* c = m_display.connection;
    auto pointer = own(xcb_query_pointer_reply(c, xcb_query_pointer(c, m_display.root), nullptr));
    if (!pointer)
        return {};
    // The root window is one output at scale 1 without a transform: the pixel that holds the
    // pointer is its position, kept on the root window.
    const QSize desktop = desktopSize();
    // Without a size there is nothing to bound the pointer with, so the server's own coordinates
    // are returned.
    if (desktop.isEmpty())
        return QPointF(pointer->root_x, pointer->root_y);
    const IPoint pixel = PixelUnderPointer(pointer->root_x, pointer->root_y,
                                           {0, 0, 1, {desktop.width(), desktop.height()}});
    return QPointF(pixel.x, pixel.y);
}

qreal X11ScreenSource::scale() const {
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    // The cursor may be where no QScreen lies; the primary screen is used then, and 1.0 when Qt
    // has no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QImage X11ScreenSource::grab(const QRect& rect) const {
    // The request carries positions as signed and sizes as unsigned 16-bit numbers. Without this
    // check the casts below would wrap: an x of 40000 would become -25536.
    constexpr int maxPosition = std::numeric_limits<std::int16_t>::max();
    constexpr int maxSize = std::numeric_limits<std::uint16_t>::max();
    if (rect.isEmpty() || rect.x() < 0 || rect.y() < 0 || rect.x() > maxPosition ||
        rect.y() > maxPosition || rect.width() > maxSize || rect.height() > maxSize)
        return {};

    xcb_connection_t* c = m_display.connection;
    xcb_generic_error_t* error = nullptr;
    // A rectangle that leaves the root window comes back as a BadMatch error, not a reply.
    auto image = own(xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_display.root, std::int16_t(rect.x()),
                      std::int16_t(rect.y()), std::uint16_t(rect.width()),
                      std::uint16_t(rect.height()), ~0u),
        &error));
    // The error is the caller's to free; it stays null after a success, which free accepts.
    std::free(error);
    if (!image)
        return {};

    const std::optional<PixelLayout> layout =
        layoutOf(c, m_display.root, image->depth, image->visual);
    if (!layout)
        return {};
    // The span points into the reply, which must live until toImage has copied the pixels into its
    // own image.
    const std::span<const std::uint8_t> data(xcb_get_image_data(image.get()),
                                             std::size_t(xcb_get_image_data_length(image.get())));
    return toImage(data, rect.size(), *layout);
}

std::vector<QRect> X11ScreenSource::screens() const {
    const QRect root(QPoint(0, 0), desktopSize());
    std::vector<QRect> out;
    xcb_connection_t* c = m_display.connection;
    if (c && !root.isEmpty()) {
        // Only monitors that are active; a server without RandR 1.5 answers with an error.
        const auto monitors =
            own(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, m_display.root, 1),
                                             nullptr));
        if (monitors) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                // Cut to the root: on one of 1920 x 1080, a monitor of 1280 x 1024 at x 1280
                // becomes 640 x 1024.
                const QRect r = QRect(it.data->x, it.data->y, it.data->width, it.data->height) &
                                root;
                if (!r.isEmpty())
                    out.push_back(r);
            }
        }
    }
    // The list has at least one entry, but when desktopSize failed that entry is an empty
    // rectangle, for which grab returns a null image.
    if (out.empty())
        out.push_back(root);
    return out;
}

} // namespace tintaro::x11
