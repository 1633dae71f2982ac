#pragma once

#include "platform/ClipboardReader.h"
#include "platform/QtClipboardReader.h"

#include <memory>

namespace tintaro::x11 {

class SelectionReader;

// The clipboard on X11. While this program owns it, Qt holds the text and gives it at once;
// any other owner is asked on a connection of our own, and counts as holding no text when it
// does not answer within a moment (Qt itself would wait five seconds per question).
class X11ClipboardReader final : public ClipboardReader {
public:
    X11ClipboardReader();
    ~X11ClipboardReader() override;

    bool hasText() override;
    std::optional<QString> text() override;

private:
    // Our connection, opened at the first question; null when it cannot be opened, and then
    // Qt is asked instead.
    SelectionReader* selection();

    QtClipboardReader m_local;
    std::unique_ptr<SelectionReader> m_selection;
    bool m_opened = false;
};

} // namespace tintaro::x11
