// The palette's context menu: which items it enables for its slot, and the items that change
// the palette (paste a colour into the slot, replace, delete, empty). The copies and the
// palette files are the palette row's own.
#include "window/TintaroMain.h"

#include "core/PaletteRules.h"
#include "palette/PaletteRow.h"
#include "widgets/ColorButton.h"

#include <QAction>

using namespace tintaro;

void TTintaroMain::pmPalettePopup(ColorButton* Sender) {
    const int slot = Sender->tag();
    m_palette->showMenuItems(slot, PaletteMenuFor(m_state, slot, ClipboardHasText()));
}

void TTintaroMain::mnPasteClick(QAction* Sender) {
    const int slot = m_palette->menuSlot();
    if (slot == 0)
        return;
    const QString text = ReadClipboardText();
    if (text.isEmpty())
        return;
    // The text form the item stands for: 1 RGB, 2 RGB Hexa, 0 HSL.
    const int form = Sender ? Sender->data().toInt() : 1;
    ApplyColorText(text, form == 2, form > 0, m_palette->Palette[std::size_t(slot)]);
}

void TTintaroMain::mnReplaceClick() {
    showPaletteOutcome(ReplaceSlot(m_state, m_palette->menuSlot()));
}

void TTintaroMain::mnDeleteClick() {
    showPaletteOutcome(DeleteSlot(m_state, m_palette->menuSlot()));
}

void TTintaroMain::mnEmptyClick() {
    showPaletteOutcome(EmptyPalette(m_state));
}
