#pragma once

#include "platform/ClipboardReader.h"

namespace tintaro {

// The clipboard as Qt gives it. Instant when the clipboard is this program's own or the
// platform keeps it in process (offscreen); on X11 with another owner Qt waits for it.
class QtClipboardReader final : public ClipboardReader {
public:
    bool hasText() override;
    std::optional<QString> text() override;
    std::optional<QString> selectionText() override;
};

} // namespace tintaro
