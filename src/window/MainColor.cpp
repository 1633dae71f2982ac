// The main colour and every view of it: the badge, the mixer's start colour, the two text
// fields, the sliders and the spin boxes, in RGB or HSL mode. Each handler applies the
// core's rule (core/MainColorRules.h) to the state, then draws the state; the controls
// report only the user's actions, so drawing them never comes back here.
#include "window/TintaroMain.h"

#include "core/MainColorRules.h"
#include "editor/ColorEditor.h"

using namespace tintaro;

void TTintaroMain::SetMainColor(TAlphaColor Value, bool UpdateTracks) {
    const bool changed = Value != m_state.main.color;
    ApplyMainColor(m_state.main, Value, UpdateTracks);
    if (changed) {
        m_editor->setFillColor(Value);
        drawPalette();
    }
    showMainColor();
}

void TTintaroMain::showMainColor() {
    stateChanged();
    if (!m_state.message.empty()) {
        SetErrorGlow(m_editor->edHex, false);
        SetErrorGlow(m_editor->edDec, false);
    }
    m_editor->showMainColor(ViewMainColor(m_state.main), m_state.main.isRGB);
}

void TTintaroMain::RefreshFromMainColor() {
    SetMainColor(m_state.main.color, false);
}

void TTintaroMain::SetErrorGlow(ColorEdit* Field, bool IsError) {
    m_editor->setFieldError(Field, IsError);
    if (!IsError)
        setMessage({});
}
