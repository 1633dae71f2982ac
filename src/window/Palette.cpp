// The palette's nine colours and the mixer: each handler applies the palette's rule to the
// state, then the palette row and the editor draw it.
#include "window/TintaroMain.h"

#include "core/PaletteRules.h"
#include "editor/ColorEditor.h"
#include "palette/PaletteRow.h"

using namespace tintaro;

void TTintaroMain::drawPalette() {
    stateChanged();
    const PaletteState& palette = m_state.palette;
    m_palette->draw();
    // A pick session has the area and hides the mixer's badge until it ends.
    m_editor->drawPaletteMarks(MainColorSlot(m_state), palette.mixerSlot, m_state.main.color,
                               palette.mixerEnd, m_state.pick.running);
}

void TTintaroMain::showPaletteOutcome(const PaletteOutcome& Outcome) {
    if (Outcome.change == MessageChange::Show)
        setMessage(QString::fromStdString(Outcome.message));
    else if (Outcome.change == MessageChange::Clear)
        setMessage({});
    drawPalette();
    if (Outcome.mainColor)
        SetMainColor(*Outcome.mainColor, true);
}

void TTintaroMain::AddToPalette(TAlphaColor Color) {
    showPaletteOutcome(tintaro::AddToPalette(m_state, Color));
}
