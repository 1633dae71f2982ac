#include "platform/wayland/LiveScreen.h"

#include "platform/wayland/AreaReader.h"
#include "platform/wayland/LiveState.h"

#include <wayland-client.h>

#include "wayland/screencopy-client-protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tintaro::wayland {

namespace {

// Never waits longer than this for one output's pixels.
constexpr int grabTimeoutMs = 500;

struct Frame {
    std::uint32_t version = 1;
    std::uint32_t format = 0, width = 0, height = 0, stride = 0;
    bool offered = false, offersDone = false, yInvert = false, ready = false, failed = false;
};

void frameBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
                 uint32_t height, uint32_t stride) {
    auto* f = static_cast<Frame*>(data);
    f->format = format;
    f->width = width;
    f->height = height;
    f->stride = stride;
    f->offered = true;
    if (f->version < 3)
        f->offersDone = true; // no buffer_done before version 3
}
void frameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<Frame*>(data)->yInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void frameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<Frame*>(data)->ready = true;
}
void frameFailed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->failed = true;
}
void frameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void frameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void frameBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->offersDone = true;
}
const zwlr_screencopy_frame_v1_listener frameListener = {
    frameBuffer, frameFlags, frameReady, frameFailed, frameDamage, frameDmabuf, frameBufferDone};

// An opaque 0xAARRGGBB pixel from a 32-bit word of the formats compositors offer for captures.
bool knownFormat(std::uint32_t format) {
    return format == WL_SHM_FORMAT_ARGB8888 || format == WL_SHM_FORMAT_XRGB8888 ||
           format == WL_SHM_FORMAT_ABGR8888 || format == WL_SHM_FORMAT_XBGR8888;
}
QRgb pixelOf(std::uint32_t format, std::uint32_t word) {
    if (format == WL_SHM_FORMAT_ABGR8888 || format == WL_SHM_FORMAT_XBGR8888)
        word = (word & 0xFF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
    return 0xFF000000u | word;
}

// A still pointer's picture is given again at most this many ticks in a row before it is read
// anew, whatever the watches say (five seconds at the session's 100 ms tick): a change that
// came between a read and its watch is not missed for longer.
constexpr int maxReuse = 50;
// Where the screen is read by an area reader (KWin), nothing tells of a change: a still
// pointer's picture is read again every fifth tick only (half a second). Each read makes KWin
// draw the zone anew, which costs it far more than a screencopy.
constexpr int readerReuse = 4;

} // namespace

struct LiveScreen::Watch {
    LiveState* state = nullptr;
    std::uint32_t outputName = 0;
    zwlr_screencopy_frame_v1* frame = nullptr;
    std::uint32_t version = 1;
    std::uint32_t format = 0, width = 0, height = 0, stride = 0;
    std::unique_ptr<ShmBuffer> buffer;
    bool copying = false;
    bool changed = false; // filled (the output changed), failed, or never copying

    ~Watch() {
        if (frame)
            zwlr_screencopy_frame_v1_destroy(frame);
    }
    // The compositor told the buffer it wants: the copy waits for damage.
    void offersDone() {
        if (copying || changed)
            return;
        if (!knownFormat(format) || width == 0 || height == 0) {
            changed = true;
            return;
        }
        buffer =
            std::make_unique<ShmBuffer>(state->shm, int(width), int(height), int(stride), format);
        if (!buffer->isValid()) {
            changed = true;
            return;
        }
        zwlr_screencopy_frame_v1_copy_with_damage(frame, buffer->buffer());
        copying = true;
    }

    static Watch* of(void* data) { return static_cast<Watch*>(data); }
    static void onBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
                         uint32_t height, uint32_t stride) {
        Watch* w = of(data);
        w->format = format;
        w->width = width;
        w->height = height;
        w->stride = stride;
        if (w->version < 3) // no buffer_done before version 3
            w->offersDone();
    }
    static void onFlags(void*, zwlr_screencopy_frame_v1*, uint32_t) {}
    static void onReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
        of(data)->changed = true;
    }
    static void onFailed(void* data, zwlr_screencopy_frame_v1*) { of(data)->changed = true; }
    static void onDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {
    }
    static void onDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
    static void onBufferDone(void* data, zwlr_screencopy_frame_v1*) { of(data)->offersDone(); }
    static constexpr zwlr_screencopy_frame_v1_listener listener = {
        onBuffer, onFlags, onReady, onFailed, onDamage, onDmabuf, onBufferDone};
};

LiveScreen::LiveScreen(LiveState& state) : m_state(state) {}

LiveScreen::~LiveScreen() = default;

QSize LiveScreen::desktopSize() const {
    const QRect bounds = m_state.logicalBounds();
    if (bounds.isEmpty())
        return {};
    // The layout at the largest scale, widened to hold each output's every pixel (a logical
    // size rounded down would lose the last column).
    const qreal ratio = m_state.desktopRatio();
    QRect desktop(0, 0, int(std::lround(bounds.width() * ratio)),
                  int(std::lround(bounds.height() * ratio)));
    for (const auto& o : m_state.outputs)
        desktop |= QRect(originOf(*o), o->shownSize());
    return desktop.size();
}

QPointF LiveScreen::pointerPosition() const {
    const LiveOutput* o = m_state.pointerOutput;
    if (!o)
        return {};
    // The pixel that holds the pointer on its own output (the overlay's coordinates are the
    // output's), placed on the desktop: whole numbers.
    OutputPlace local = o->place();
    local.x = local.y = 0;
    const IPoint pixel =
        PixelUnderPointer(m_state.pointerLogical.x(), m_state.pointerLogical.y(), local);
    return QPointF(originOf(*o) + QPoint(pixel.x, pixel.y));
}

QPoint LiveScreen::originOf(const LiveOutput& output) const {
    const QPointF origin = m_state.physicalOrigin(output);
    return {int(std::lround(origin.x())), int(std::lround(origin.y()))};
}

qreal LiveScreen::scale() const {
    return m_state.pointerOutput ? m_state.pointerOutput->pixelRatio() : 1.0;
}

std::vector<QRect> LiveScreen::screens() const {
    std::vector<QRect> out;
    for (const auto& o : m_state.outputs)
        out.push_back(QRect(originOf(*o), o->shownSize()));
    return out;
}

bool LiveScreen::ready() const {
    return m_state.active && m_state.pointerOutput && !m_state.isDead();
}

QImage LiveScreen::grab(const QRect& rect) const {
    if (rect.isEmpty() || !m_state.active || m_state.isDead() ||
        !QRect(QPoint(0, 0), desktopSize()).contains(rect)) {
        dropWatches();
        m_last = QImage();
        return {};
    }
    const QSize desktop = desktopSize();
    const bool same = !m_last.isNull() && rect == m_lastRect && desktop == m_lastDesktop;
    if (same && !m_watches.empty() && m_reused < maxReuse && unchanged()) {
        ++m_reused; // a still pointer over a still screen: nothing to read
        return m_last;
    }
    if (same && !m_state.screencopy && m_reused < readerReuse) {
        ++m_reused;
        return m_last;
    }
    // The zone asked for again: from now on its outputs are watched (set before the read, so
    // that a change during the read is seen). A moving zone is read without watches.
    dropWatches();
    if (same && !watch(rect))
        dropWatches();
    m_reused = 0;
    m_last = grabNow(rect);
    m_lastRect = rect;
    m_lastDesktop = desktop;
    if (m_last.isNull())
        dropWatches();
    return m_last;
}

void LiveScreen::forget() {
    dropWatches();
    m_last = QImage();
    m_reused = 0;
}

QImage LiveScreen::grabNow(const QRect& rect) const {
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Each output holds its own part; a part beyond every output stays black.
    for (auto& o : m_state.outputs) {
        if (!grabFrom(*o, rect, image))
            return {};
    }
    return image;
}

bool LiveScreen::watch(const QRect& rect) const {
    if (!m_state.screencopy || m_state.screencopyVersion < 2) // no copy with damage
        return false;
    for (auto& o : m_state.outputs) {
        const Request req = requestFor(*o, rect);
        if (req.part.isEmpty() || req.region.empty() || req.inBuffer.empty())
            continue;
        auto w = std::make_unique<Watch>();
        w->state = &m_state;
        w->outputName = o->name;
        w->version = m_state.screencopyVersion;
        w->frame = captureFrame(*o, req);
        zwlr_screencopy_frame_v1_add_listener(w->frame, &Watch::listener, w.get());
        m_watches.push_back(std::move(w));
    }
    m_state.flush();
    return !m_watches.empty();
}

bool LiveScreen::unchanged() const {
    for (const auto& w : m_watches) {
        const bool present = std::any_of(m_state.outputs.begin(), m_state.outputs.end(),
                                         [&](const auto& o) { return o->name == w->outputName; });
        if (w->changed || !present)
            return false;
    }
    return true;
}

void LiveScreen::dropWatches() const {
    if (m_watches.empty())
        return;
    m_watches.clear();
    m_state.flush();
}

LiveScreen::Request LiveScreen::requestFor(const LiveOutput& output, const QRect& rect,
                                           bool whole) const {
    Request r;
    r.place = output.place();
    r.origin = originOf(output);
    // The output's own physical pixels as shown, relative to its top-left corner.
    r.part = rect.translated(-r.origin) & QRect(0, 0, r.place.pixels.w, r.place.pixels.h);
    if (r.part.isEmpty())
        return r;
    // The region in logical units around the part, on whole physical pixels where the scale
    // allows it; the pixels it covers, as shown and in the output's buffer. A quarter-turned
    // output is read whole: wlroots 0.15 turns a region's box the wrong way round on it (a
    // region near one corner comes back from the opposite one), and a whole output has no box
    // to turn.
    r.whole = whole || (m_state.screencopy && SwapsAxes(r.place.transform));
    r.region = r.whole ? IRect{0, 0, 1, 1}
                       : LogicalRegionCovering(
                             {r.part.x(), r.part.y(), r.part.width(), r.part.height()}, r.place);
    r.covered = r.whole ? IRect{0, 0, r.place.pixels.w, r.place.pixels.h}
                        : PhysicalOfRegion(r.region, r.place);
    r.inBuffer = ShownRectToBuffer(r.covered, r.place.pixels, r.place.transform);
    return r;
}

zwlr_screencopy_frame_v1* LiveScreen::captureFrame(const LiveOutput& output,
                                                   const Request& r) const {
    return r.whole ? zwlr_screencopy_manager_v1_capture_output(m_state.screencopy, 0, output.output)
                   : zwlr_screencopy_manager_v1_capture_output_region(
                         m_state.screencopy, 0, output.output, r.region.x, r.region.y, r.region.w,
                         r.region.h);
}

bool LiveScreen::grabFrom(LiveOutput& output, const QRect& rect, QImage& image, bool whole) const {
    const Request req = requestFor(output, rect, whole);
    if (req.part.isEmpty() || req.region.empty() || req.inBuffer.empty())
        return true;
    if (!m_state.screencopy)
        return readFrom(output, req, rect, image);
    const OutputPlace& place = req.place;
    const QRect& part = req.part;
    const IRect& inBuffer = req.inBuffer;
    const QPoint origin = req.origin;

    Frame f;
    f.version = m_state.screencopyVersion;
    zwlr_screencopy_frame_v1* frame = captureFrame(output, req);
    ++m_captures;
    zwlr_screencopy_frame_v1_add_listener(frame, &frameListener, &f);
    const auto release = [&](bool result) {
        zwlr_screencopy_frame_v1_destroy(frame);
        m_state.flush();
        return result;
    };
    if (!m_state.waitFor([&] { return f.offersDone || f.failed; }, grabTimeoutMs) || f.failed ||
        !f.offered || !knownFormat(f.format) || f.width == 0 || f.height == 0)
        return release(false);
    // A compositor that rounds a region otherwise (a logical size rounded down at 1.5 leaves
    // the last physical column out of every region) gives a frame of another size: the whole
    // output then, whose buffer holds every pixel.
    const bool exact = int(f.width) == inBuffer.w && int(f.height) == inBuffer.h;
    if (!exact && !req.whole) {
        release(true);
        return grabFrom(output, rect, image, true);
    }
    if (!m_buffer || m_buffer->width() != int(f.width) || m_buffer->height() != int(f.height) ||
        m_buffer->stride() != int(f.stride) || m_buffer->format() != f.format) {
        m_buffer.reset();
        m_buffer = std::make_unique<ShmBuffer>(m_state.shm, int(f.width), int(f.height),
                                               int(f.stride), f.format);
        if (!m_buffer->isValid()) {
            m_buffer.reset();
            return release(false);
        }
    }
    zwlr_screencopy_frame_v1_copy(frame, m_buffer->buffer());
    if (!m_state.waitFor([&] { return f.ready || f.failed; }, grabTimeoutMs) || !f.ready)
        return release(false);

    // The frame holds the covered pixels in the buffer's orientation (a whole output's frame of
    // another size than its mode, which no compositor gives, is spread over them in proportion).
    const QPoint dest = part.topLeft() + origin - rect.topLeft();
    for (int row = 0; row < part.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(dest.y() + row));
        for (int col = 0; col < part.width(); ++col) {
            const IPoint b =
                ShownToBuffer({part.x() + col, part.y() + row}, place.pixels, place.transform);
            int x = b.x - inBuffer.x, y = b.y - inBuffer.y;
            if (!exact) {
                x = int(std::int64_t(x) * f.width / inBuffer.w);
                y = int(std::int64_t(y) * f.height / inBuffer.h);
            }
            if (x < 0 || y < 0 || x >= int(f.width) || y >= int(f.height))
                continue;
            if (f.yInvert)
                y = int(f.height) - 1 - y;
            std::uint32_t word;
            std::memcpy(&word, m_buffer->data() + std::size_t(y) * f.stride + std::size_t(x) * 4,
                        4);
            out[dest.x() + col] = pixelOf(f.format, word);
        }
    }
    return release(true);
}

bool LiveScreen::readFrom(const LiveOutput& output, const Request& req, const QRect& rect,
                          QImage& image) const {
    if (!m_state.areaReader)
        return false;
    // The region on the compositor's logical desktop; the reader gives it as shown, in the
    // output's physical pixels.
    const QPoint corner = output.logicalRect().topLeft();
    const QRect area(corner.x() + req.region.x, corner.y() + req.region.y, req.region.w,
                     req.region.h);
    ++m_captures;
    const QImage shot = m_state.areaReader->read(area, grabTimeoutMs);
    if (shot.isNull())
        return false;
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    // A reader that rounds the region's pixels otherwise gives a picture of another size: it is
    // spread over the covered pixels in proportion.
    const IRect& covered = req.covered;
    const bool exact = pixels.width() == covered.w && pixels.height() == covered.h;
    const QPoint dest = req.part.topLeft() + req.origin - rect.topLeft();
    for (int row = 0; row < req.part.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(dest.y() + row));
        int y = req.part.y() + row - covered.y;
        if (!exact)
            y = int(std::int64_t(y) * pixels.height() / covered.h);
        if (y < 0 || y >= pixels.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int col = 0; col < req.part.width(); ++col) {
            int x = req.part.x() + col - covered.x;
            if (!exact)
                x = int(std::int64_t(x) * pixels.width() / covered.w);
            if (x >= 0 && x < pixels.width())
                out[dest.x() + col] = 0xFF000000u | in[x];
        }
    }
    return true;
}

} // namespace tintaro::wayland
