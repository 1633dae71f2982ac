#pragma once

#include <QString>

#include <optional>

namespace tintaro {

// Reads text from the clipboard without ever holding the caller up for more than a moment: a
// clipboard owner that does not answer in time counts as holding no text.
class ClipboardReader {
public:
    ClipboardReader() = default;
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;
    virtual ~ClipboardReader() = default;

    // True when the clipboard offers text, an empty one included.
    virtual bool hasText() = 0;

    // The clipboard's text; none when it holds no text or its owner does not give it in time.
    virtual std::optional<QString> text() = 0;

    // The text selected in some program (what the middle button pastes), where the system has
    // such a selection; none otherwise, or when its owner does not give it in time.
    virtual std::optional<QString> selectionText() = 0;
};

} // namespace tintaro
