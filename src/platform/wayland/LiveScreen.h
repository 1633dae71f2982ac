#pragma once

#include "core/OutputPixel.h"
#include "platform/ScreenSource.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

struct zwlr_screencopy_frame_v1;

namespace tintaro::wayland {

struct LiveState;
struct LiveOutput;
class ShmBuffer;

// The screen as a live session sees it: the pointer over the overlays and grabs by screencopy on
// the capture's own connection. Physical desktop: the outputs' logical layout times the largest
// pixel ratio; exact on the output under the pointer whatever its scale, and for every output
// when they share one scale.
//
// A still pointer costs no capture: once the same zone is asked for twice in a row, a frame
// "copied with damage" waits on each output it covers, and the last picture is given again until
// the compositor fills that frame (the output changed), the zone moves, or five seconds pass.
// Through an area reader, which tells of no change, a still pointer's zone is read every fifth
// grab.
class LiveScreen final : public ScreenSource {
public:
    explicit LiveScreen(LiveState& state);
    ~LiveScreen() override;

    QSize desktopSize() const override;
    QPointF pointerPosition() const override;
    qreal scale() const override;
    QImage grab(const QRect& rect) const override;
    // Pixels once the pointer has been over an overlay: before that its place is unknown.
    bool ready() const override;
    // Each output's pixels where the desktop places them.
    std::vector<QRect> screens() const override;
    // Forgets the last picture and its watches (the session ended).
    void forget();
    // Captures read from the compositor so far (watches not counted).
    std::uint64_t capturesRead() const { return m_captures; }

private:
    // What to ask an output for to cover the part of a desktop rectangle on it.
    struct Request {
        OutputPlace place;
        QPoint origin; // the output's corner on the desktop
        QRect part;    // the rectangle's part on the output, its own pixels as shown
        bool whole = false;
        IRect region;   // logical units, relative to the output (unused when whole)
        IRect covered;  // the shown pixels the capture holds
        IRect inBuffer; // the same in the buffer's orientation
    };
    // A frame waiting for the output to change.
    struct Watch;

    // `whole`: the whole output rather than a region around the part.
    Request requestFor(const LiveOutput& output, const QRect& rect, bool whole = false) const;
    zwlr_screencopy_frame_v1* captureFrame(const LiveOutput& output, const Request& r) const;
    // Copies the part of rect on output into image (at rect's origin); false on a failure.
    bool grabFrom(LiveOutput& output, const QRect& rect, QImage& image, bool whole = false) const;
    // The same through the state's area reader, where the compositor has no screencopy.
    bool readFrom(const LiveOutput& output, const Request& req, const QRect& rect,
                  QImage& image) const;
    // Reads rect from the outputs.
    QImage grabNow(const QRect& rect) const;
    // Sets a watch on each output rect covers; false where the compositor cannot copy with
    // damage.
    bool watch(const QRect& rect) const;
    // True while every watch still waits: nothing under rect changed since they were set.
    bool unchanged() const;
    void dropWatches() const;
    // Where an output's top-left corner lies on the physical desktop, in whole pixels.
    QPoint originOf(const LiveOutput& output) const;

    LiveState& m_state;
    // The last grab's buffer, kept for the next one of the same size.
    mutable std::unique_ptr<ShmBuffer> m_buffer;
    // The last picture, what it showed and how often it was given again.
    mutable QImage m_last;
    mutable QRect m_lastRect;
    mutable QSize m_lastDesktop;
    mutable int m_reused = 0;
    mutable std::uint64_t m_captures = 0;
    mutable std::vector<std::unique_ptr<Watch>> m_watches;
};

} // namespace tintaro::wayland
