/*
 * Lays one invisible layer surface over every output, so that pointer and keyboard input reach the
 * session, and takes them down again. showOverlays works in two passes with a wait between: it
 * commits bare surfaces, lets the configure callbacks write each size into its LiveOutput, then
 * attaches transparent buffers. If it fails midway, what it made stays in the outputs until
 * destroyOverlays releases it.
 */
#include "platform/wayland/LiveState.h"

#include <wayland-client.h>

#include "wayland/layer-shell-client-protocol.h"
#include "wayland/viewporter-client-protocol.h"

#include <QString>

#include <cstring>

namespace tintaro::wayland {

namespace {

void layerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t width,
                    uint32_t height) {
    auto* o = static_cast<LiveOutput*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    const QSize size{int(width), int(height)};
    // The first configure only records the size, since showOverlays attaches the buffer itself. A
    // later one of another size, say 1920x1080 to 2560x1440, restretches the same buffer. An empty
    // size is left out because a viewport destination of zero is a protocol error.
    const bool resized = o->configuredOnce && size != o->configured;
    o->configured = size;
    o->configuredOnce = true;
    if (resized && o->viewport && !size.isEmpty()) {
        wp_viewport_set_destination(o->viewport, size.width(), size.height());
        wl_surface_commit(o->surface);
    }
}
void layerClosed(void* data, zwlr_layer_surface_v1*) {
    auto* o = static_cast<LiveOutput*>(data);
    // Also ends the wait in showOverlays, which counts a closed output as answered.
    o->closed = true;
    if (o->state->overlayClosed)
        o->state->overlayClosed();
}
const zwlr_layer_surface_v1_listener layerListener = {layerConfigure, layerClosed};

constexpr std::uint32_t allEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

} // namespace

LiveOutput* LiveState::outputOfSurface(const wl_surface* surface) const {
    // An output without an overlay has a null surface too, and would match a null argument.
    if (!surface)
        return nullptr;
    for (const auto& o : outputs) {
        if (o->surface == surface)
            return o.get();
    }
    return nullptr;
}

bool LiveState::showOverlays(int timeoutMs, QString& error) {
    if (outputs.empty()) {
        error = QStringLiteral("Aucun écran n'est annoncé par le compositeur.");
        return false;
    }
    for (auto& o : outputs) {
        o->closed = false;
        o->configuredOnce = false;
        o->surface = wl_compositor_create_surface(compositor);
        o->layer = zwlr_layer_shell_v1_get_layer_surface(
            layerShell, o->surface, o->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tintaro-pick");
        zwlr_layer_surface_v1_add_listener(o->layer, &layerListener, o.get());
        // Zero leaves the size to the compositor, which the protocol allows only with opposite
        // edges anchored, as on the next line.
        zwlr_layer_surface_v1_set_size(o->layer, 0, 0);
        zwlr_layer_surface_v1_set_anchor(o->layer, allEdges);
        // -1 stretches the overlay under panels instead of stopping at the space they reserve.
        zwlr_layer_surface_v1_set_exclusive_zone(o->layer, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(o->layer, 1);
        // This commit carries no buffer: it asks for the first configure, and attaching one
        // earlier is a protocol error.
        wl_surface_commit(o->surface);
    }
    const auto settled = [this] {
        for (const auto& o : outputs) {
            if (!o->closed && !o->configuredOnce)
                return false;
        }
        return true;
    };
    const bool answered = waitFor(settled, timeoutMs);
    for (auto& o : outputs) {
        if (!answered || o->closed || o->configured.isEmpty()) {
            // A dead connection also makes the wait fail, so it is tested first to give the truer
            // message.
            error = isDead() ? QStringLiteral("Le compositeur Wayland ne répond plus.")
                    : !answered
                        ? QStringLiteral("Le compositeur Wayland n'a pas affiché la surcouche de "
                                         "sélection à temps.")
                        : QStringLiteral("Le compositeur Wayland a refusé la surcouche de "
                                         "sélection.");
            return false;
        }
    }
    // A transparent pixel stretched over the output, or a transparent buffer of its size
    // without the viewporter.
    for (auto& o : outputs) {
        const QSize size = viewporter ? QSize(1, 1) : o->configured;
        o->buffer = std::make_unique<ShmBuffer>(shm, size.width(), size.height(), size.width() * 4,
                                                WL_SHM_FORMAT_ARGB8888);
        if (!o->buffer->isValid()) {
            error = QStringLiteral("La mémoire manque pour la surcouche de sélection.");
            return false;
        }
        // Zero bytes are alpha 0 in ARGB8888: fully transparent.
        std::memset(o->buffer->data(), 0, std::size_t(o->buffer->stride()) * size.height());
        if (viewporter) {
            o->viewport = wp_viewporter_get_viewport(viewporter, o->surface);
            wp_viewport_set_destination(o->viewport, o->configured.width(), o->configured.height());
        }
        wl_surface_attach(o->surface, o->buffer->buffer(), 0, 0);
        // Damage counts in surface units, hence the full size even for a 1x1 buffer.
        wl_surface_damage(o->surface, 0, 0, o->configured.width(), o->configured.height());
        wl_surface_commit(o->surface);
    }
    // Mapped once the compositor has read the commits.
    if (!roundtrip(timeoutMs)) {
        error = QStringLiteral("Le compositeur Wayland ne répond plus.");
        return false;
    }
    return true;
}

void LiveState::destroyOverlay(LiveOutput& o) {
    if (pointerOutput == &o)
        pointerOutput = nullptr;
    if (o.viewport)
        wp_viewport_destroy(o.viewport);
    // The layer surface goes before the wl_surface it gives a role to, and the buffer after both.
    if (o.layer)
        zwlr_layer_surface_v1_destroy(o.layer);
    if (o.surface)
        wl_surface_destroy(o.surface);
    o.buffer.reset();
    // Cleared handles make a second call harmless and let showOverlays start afresh.
    o.viewport = nullptr;
    o.layer = nullptr;
    o.surface = nullptr;
    o.configured = {};
    o.configuredOnce = false;
    o.closed = false;
}

void LiveState::destroyOverlays() {
    for (auto& o : outputs)
        destroyOverlay(*o);
    pointerOutput = nullptr;
    flush();
}

} // namespace tintaro::wayland
