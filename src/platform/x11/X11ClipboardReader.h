#pragma once

#include "platform/ClipboardReader.h"
#include "platform/QtClipboardReader.h"

#include <memory>

namespace tintaro::x11 {

class SelectionReader;

// The clipboard and the primary selection on X11. While this program owns one, Qt holds the text
// and gives it at once; any other owner is asked on a connection of our own, and counts as holding
// no text when it does not answer within a moment (Qt itself would wait five seconds per question).
class X11ClipboardReader final : public ClipboardReader {
public:
    X11ClipboardReader();
    ~X11ClipboardReader() override;

    bool hasText() override;
    std::optional<QString> text() override;
    std::optional<QString> selectionText() override;

private:
    // Our connection for one selection (CLIPBOARD or PRIMARY), opened at its first question;
    // null when it cannot be opened, and then Qt is asked instead.
    struct Channel {
        const char* name = nullptr;
        std::unique_ptr<SelectionReader> reader;
        bool opened = false;
    };
    static SelectionReader* open(Channel& channel);

    QtClipboardReader m_local;
    Channel m_clipboard;
    Channel m_primary;
};

} // namespace tintaro::x11
