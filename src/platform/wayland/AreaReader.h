#pragma once

#include <QImage>
#include <QRect>

namespace tintaro::wayland {

// Reads the screen for a live session where the compositor offers no screencopy (KWin): a
// rectangle of the compositor's logical space, in the physical pixels of the output it lies on,
// as shown. It waits for the answer, never longer than the limit given.
class AreaReader {
public:
    virtual ~AreaReader() = default;
    // The pixels, RGB32; null on a refusal, a failure or silence.
    virtual QImage read(const QRect& logicalArea, int limitMs) = 0;
};

} // namespace tintaro::wayland
