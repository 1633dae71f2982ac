/*
 * Answers text queries for the clipboard and the primary selection, each over its own lazily
 * opened SelectionReader, and turns to m_local when this application owns the selection or the
 * reader has no connection.
 */
#include "platform/x11/X11ClipboardReader.h"

#include "platform/x11/X11Selection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tintaro::x11 {

namespace {
// How long one step of a transfer may take before the owner is given up on.
constexpr std::chrono::milliseconds AnswerLimit{300};

bool ownClipboard() {
    return QGuiApplication::clipboard()->ownsClipboard();
}

bool ownSelection() {
    return QGuiApplication::clipboard()->ownsSelection();
}
} // namespace

X11ClipboardReader::X11ClipboardReader()
    : m_clipboard{"CLIPBOARD", nullptr}, m_primary{"PRIMARY", nullptr} {}
X11ClipboardReader::~X11ClipboardReader() = default;

// The channel keeps ownership of the reader. Since opened is set before the first attempt, a
// reader that failed to connect is not built again: later calls get null and take the local path.
SelectionReader* X11ClipboardReader::open(Channel& channel) {
    if (!channel.opened) {
        channel.opened = true;
        channel.reader = std::make_unique<SelectionReader>(AnswerLimit, channel.name);
    }
    return channel.reader->connected() ? channel.reader.get() : nullptr;
}

bool X11ClipboardReader::hasText() {
    if (ownClipboard())
        return m_local.hasText();
    SelectionReader* s = open(m_clipboard);
    return s ? s->offersText() : m_local.hasText();
}

std::optional<QString> X11ClipboardReader::text() {
    if (ownClipboard())
        return m_local.text();
    SelectionReader* s = open(m_clipboard);
    // Only a null reader leads to m_local; a connected one that yields no text has its empty
    // result returned as it is.
    return s ? s->text() : m_local.text();
}

std::optional<QString> X11ClipboardReader::selectionText() {
    if (ownSelection())
        return m_local.selectionText();
    SelectionReader* s = open(m_primary);
    return s ? s->text() : m_local.selectionText();
}

} // namespace tintaro::x11
