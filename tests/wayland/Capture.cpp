/*
 * Captures screen pixels from the compositor through the wlr screencopy protocol and returns them
 * as 0xRRGGBB words, row by row from the top. capture() asks for a region and captureOutput() for
 * the whole first output; both pass their new frame to copyFrame(), which waits for the buffer
 * offer, makes a shared-memory buffer to match, requests the copy, waits for its outcome and
 * converts the pixels. The frame's callbacks only record what they are told in a Frame on
 * copyFrame()'s stack. They run while sync() dispatches events, so the waiting loops must keep
 * calling it.
 */
#include "WlDrive.h"

#include <cstring>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "wayland/screencopy-client-protocol.h"

namespace wldrive {
namespace {

// What the events of one frame have said so far. offersDone means that the buffer's parameters are
// final; ready or failed ends the copy.
struct Frame {
    uint32_t format = 0, width = 0, height = 0, stride = 0;
    bool offered = false, offersDone = false, ready = false, failed = false, yInvert = false;
    // The frame inherits the manager's version, which decides whether the offers end with
    // onBuffer() or onBufferDone().
    uint32_t version = 1;
};

void onBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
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
// The flag means that the rows come bottom first; copyFrame() then reads them in reverse.
void onFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<Frame*>(data)->yInvert = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}
void onReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    static_cast<Frame*>(data)->ready = true;
}
void onFailed(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->failed = true;
}
// Nothing is done with these two events, but libwayland aborts on an event whose listener entry is
// null, so they need a function.
void onDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void onBufferDone(void* data, zwlr_screencopy_frame_v1*) {
    static_cast<Frame*>(data)->offersDone = true;
}
const zwlr_screencopy_frame_v1_listener frameListener = {onBuffer, onFlags,  onReady,     onFailed,
                                                         onDamage, onDmabuf, onBufferDone};

// 0xRRGGBB of one pixel in the wl_shm formats a compositor offers for screen captures.
uint32_t rgb(uint32_t format, uint32_t word) {
    switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888:
        return word & 0xFFFFFF;
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_XBGR8888:
        // Red and blue change places: 0xFF332211 holds red 0x11 in its lowest byte and gives
        // 0x112233.
        return ((word & 0xFF) << 16) | (word & 0xFF00) | ((word >> 16) & 0xFF);
    default:
        throw std::runtime_error("unexpected buffer format " + std::to_string(format));
    }
}

} // namespace

std::vector<uint32_t> Session::capture(int x, int y, int width, int height, bool withCursor,
                                       int& capturedWidth, int& capturedHeight) {
    needs(screencopy, "zwlr_screencopy_manager_v1");
    needs(shm, "wl_shm");
    // An empty list is turned into null, so that needs() throws before front() is used.
    needs(outputs.empty() ? nullptr : outputs.front()->output, "wl_output");
    // The region relative to the output holding its top-left corner.
    const Output& o = outputAt(x, y);
    // With an output placed at x = 1920, a layout x of 2000 becomes 80. outputAt() treats an
    // output without a known place as lying at 0,0, so there the coordinates already fit.
    if (o.placed) {
        x -= o.x;
        y -= o.y;
    }
    return copyFrame(zwlr_screencopy_manager_v1_capture_output_region(
                         screencopy, withCursor ? 1 : 0, o.output, x, y, width, height),
                     capturedWidth, capturedHeight);
}

std::vector<uint32_t> Session::captureOutput(int& capturedWidth, int& capturedHeight) {
    needs(screencopy, "zwlr_screencopy_manager_v1");
    needs(shm, "wl_shm");
    needs(outputs.empty() ? nullptr : outputs.front()->output, "wl_output");
    return copyFrame(
        zwlr_screencopy_manager_v1_capture_output(screencopy, 0, outputs.front()->output),
        capturedWidth, capturedHeight);
}

// Takes over the frame and destroys it once the copy is over. The two sizes are those of the
// compositor's buffer, which can differ from the region asked for on a scaled output, and are set
// only on success.
std::vector<uint32_t> Session::copyFrame(zwlr_screencopy_frame_v1* frame, int& capturedWidth,
                                         int& capturedHeight) {
    Frame f;
    f.version = screencopyVersion;
    zwlr_screencopy_frame_v1_add_listener(frame, &frameListener, &f);
    while (!f.offersDone && !f.failed)
        sync();
    // Pixels are read below as four-byte words, so a stride shorter than four bytes per pixel
    // would make the reads run past the row.
    if (f.failed || !f.offered || f.height == 0 || f.stride < f.width * 4) {
        zwlr_screencopy_frame_v1_destroy(frame);
        throw std::runtime_error("the compositor offers no usable shm buffer");
    }

    const size_t size = size_t{f.stride} * f.height;
    const int fd = memfd_create("tintaro-capture", MFD_CLOEXEC);
    void* pixels = MAP_FAILED;
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0) {
        pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (pixels == MAP_FAILED) {
        if (fd >= 0)
            close(fd);
        zwlr_screencopy_frame_v1_destroy(frame);
        throw std::runtime_error("cannot map a capture buffer");
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<int32_t>(f.width),
                                                  static_cast<int32_t>(f.height),
                                                  static_cast<int32_t>(f.stride), f.format);
    zwlr_screencopy_frame_v1_copy(frame, buffer);
    std::string error;
    // The error is kept instead of thrown on, so that the frame, buffer, pool, mapping and
    // descriptor below are released whatever the outcome.
    try {
        while (!f.ready && !f.failed)
            sync();
    } catch (const std::exception& e) {
        error = e.what();
    }
    std::vector<uint32_t> out;
    if (f.ready) {
        out.reserve(size_t{f.width} * f.height);
        for (uint32_t row = 0; row < f.height && error.empty(); ++row) {
            const uint32_t source = f.yInvert ? f.height - 1 - row : row;
            const auto* line =
                static_cast<const unsigned char*>(pixels) + size_t{source} * f.stride;
            for (uint32_t col = 0; col < f.width; ++col) {
                uint32_t word;
                std::memcpy(&word, line + size_t{col} * 4, 4);
                try {
                    out.push_back(rgb(f.format, word));
                } catch (const std::exception& e) {
                    error = e.what();
                    // This leaves only the inner loop; the outer one stops because error is no
                    // longer empty.
                    break;
                }
            }
        }
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    wl_buffer_destroy(buffer);
    wl_shm_pool_destroy(pool);
    munmap(pixels, size);
    close(fd);
    if (error.empty() && !f.ready)
        error = "the capture failed";
    if (!error.empty())
        throw std::runtime_error(error);
    capturedWidth = static_cast<int>(f.width);
    capturedHeight = static_cast<int>(f.height);
    return out;
}

} // namespace wldrive
