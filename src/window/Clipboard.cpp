// Where the menus read the clipboard: the platform's reader, which never keeps the window
// waiting on another program that does not answer. ReadClipboardText gives its text, empty
// when it holds none (the message line then says so); ClipboardHasText whether it holds text.
#include "window/TintaroMain.h"

#include "platform/ClipboardReader.h"
#include "platform/PlatformFactory.h"
#include "widgets/ColorEdit.h"

using namespace tintaro;

ClipboardReader& TTintaroMain::clipboardReader() {
    if (!m_clipboard)
        m_clipboard = PlatformFactory::createClipboardReader();
    return *m_clipboard;
}

bool TTintaroMain::ClipboardHasText() {
    return clipboardReader().hasText();
}

void TTintaroMain::pasteThroughReader(ColorEdit* Field) {
    Field->setPasteSource(
        [this](QClipboard::Mode Mode) {
            return Mode == QClipboard::Selection ? clipboardReader().selectionText()
                                                 : clipboardReader().text();
        },
        [this] { return clipboardReader().hasText(); });
}
