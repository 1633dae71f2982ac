// The mixer: the main colour area as a gradient from the main colour to one palette slot,
// with the bubble telling the blend under the pointer.
#include "window/TintaroMain.h"

#include "core/PaletteRules.h"
#include "palette/PaletteRow.h"
#include "picker/PickController.h"

using namespace tintaro;

void TTintaroMain::SetMixerSlot(int Tag) {
    showPaletteOutcome(tintaro::SetMixerSlot(m_state, Tag));
}

void TTintaroMain::rMainColorMouseMove(QPointF Pos, qreal Width, QPointF At) {
    const std::optional<TAlphaColor> blend = MixerBlendAt(m_state, float(Pos.x()), float(Width));
    if (blend)
        m_palette->showBlend(At, *blend);
}

void TTintaroMain::rMainColorMouseEnter() {
    if (m_state.pick.running) {
        m_pick->pointerEntered();
        return;
    }
    if (m_state.palette.mixerSlot != 0)
        m_palette->showBubble();
}

void TTintaroMain::rMainColorMouseLeave() {
    if (m_state.pick.running) {
        m_pick->pointerLeft();
        return;
    }
    if (m_state.palette.mixerSlot != 0)
        m_palette->hideBubble();
}
