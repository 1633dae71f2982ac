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
} // namespace

X11ClipboardReader::X11ClipboardReader() = default;
X11ClipboardReader::~X11ClipboardReader() = default;

SelectionReader* X11ClipboardReader::selection() {
    if (!m_opened) {
        m_opened = true;
        m_selection = std::make_unique<SelectionReader>(AnswerLimit);
    }
    return m_selection->connected() ? m_selection.get() : nullptr;
}

bool X11ClipboardReader::hasText() {
    if (ownClipboard())
        return m_local.hasText();
    SelectionReader* s = selection();
    return s ? s->offersText() : m_local.hasText();
}

std::optional<QString> X11ClipboardReader::text() {
    if (ownClipboard())
        return m_local.text();
    SelectionReader* s = selection();
    return s ? s->text() : m_local.text();
}

} // namespace tintaro::x11
