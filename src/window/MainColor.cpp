// The main colour and every view of it: the badge, the mixer's start colour, the two text
// fields, the sliders and the spin boxes, in RGB or HSL mode. Each handler applies the
// core's rule (core/MainColorRules.h) to the state, then draws the state; the controls
// report only the user's actions, so drawing them never comes back here.
#include "window/TintaroMain.h"

#include "core/MainColorRules.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Glow.h"
#include "widgets/TrackBar.h"

#include <QLabel>

using namespace tintaro;

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

TAlphaColor TTintaroMain::mainColor() const {
    return m_state.main.color;
}

void TTintaroMain::SetMainColor(TAlphaColor Value, bool UpdateTracks) {
    const bool changed = Value != m_state.main.color;
    ApplyMainColor(m_state.main, Value, UpdateTracks);
    if (changed) {
        rMainColor->setFillColor(Value);
        drawPalette();
    }
    showMainColor();
}

void TTintaroMain::showMainColor() {
    if (!m_state.message.empty()) {
        SetErrorGlow(edHex, false);
        SetErrorGlow(edDec, false);
    }
    const MainColorView v = ViewMainColor(m_state.main);
    const bool rgb = m_state.main.isRGB;
    for (TrackBar* t : {tbRed, tbGreen, tbBlue})
        t->setVisible(rgb);
    for (TrackBar* t : {tbHue, tbSaturation, tbLightness})
        t->setVisible(!rgb);
    const QString filter = qs(v.decFilter);
    if (edDec->filter() != filter)
        edDec->setFilter(filter);
    edHex->setProgramText(qs(v.hex));
    edDec->setProgramText(qs(v.dec));
    lRgbHsl->setText(qs(v.modeLabel));
    cbSwap->setText(qs(v.swapText));
    const std::array<TrackBar*, 3> sliders =
        rgb ? std::array{tbRed, tbGreen, tbBlue} : std::array{tbHue, tbSaturation, tbLightness};
    const std::array<ArrowSpinBox*, 3> spins{sbRedHue, sbGreenSaturation, sbBlueLightness};
    for (std::size_t i = 0; i < 3; ++i) {
        sliders[i]->setValue(v.sliders[i]);
        spins[i]->setMaximum(v.spinMax[i]);
        spins[i]->setValue(v.spins[i]);
    }
    nameModeControls();
}

void TTintaroMain::RefreshFromMainColor() {
    SetMainColor(m_state.main.color, false);
}

void TTintaroMain::SetPaletteNum(int Tag) {
    rPaletteNum->setNumber(Tag);
}

void TTintaroMain::SetErrorGlow(QWidget* Control, bool IsError) {
    Glow* glow = Control->findChild<Glow*>(QString(), Qt::FindDirectChildrenOnly);
    if (glow)
        glow->setError(IsError);
    if (!IsError)
        setMessage({});
}

void TTintaroMain::cbSwapClick() {
    SwapMainMode(m_state.main);
    showMainColor();
}

void TTintaroMain::tbTracking(TrackBar* Sender) {
    const int i = Sender == tbRed || Sender == tbHue            ? 0
                  : Sender == tbGreen || Sender == tbSaturation ? 1
                                                                : 2;
    SetMainColor(MoveMainSlider(m_state.main, i, Sender->value()), false);
}

void TTintaroMain::sbChange(ArrowSpinBox* box, int Index) {
    SetMainColor(SetMainSpinBox(m_state.main, Index, box->value()), false);
}

void TTintaroMain::sbRedHueChange() {
    sbChange(sbRedHue, 0);
}
void TTintaroMain::sbGreenSaturationChange() {
    sbChange(sbGreenSaturation, 1);
}
void TTintaroMain::sbBlueLightnessChange() {
    sbChange(sbBlueLightness, 2);
}
