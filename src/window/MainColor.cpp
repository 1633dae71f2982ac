// The main colour and every view of it: the badge, the mixer's start colour, the two text
// fields, the sliders and the spin boxes, in RGB or HSL mode.
#include "window/TintaroMain.h"

#include "core/ColorText.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Glow.h"
#include "widgets/TrackBar.h"

#include <QCheckBox>
#include <QLabel>

using namespace tintaro;

namespace {
using Ext = long double;
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

TAlphaColor TTintaroMain::mainColor() const {
    return rMainColor->fillColor();
}

void TTintaroMain::SetMainColor(TAlphaColor Value, bool UpdateTracks) {
    Updating = true;
    if (!lMessage->text().isEmpty()) {
        SetErrorGlow(edHex, false);
        SetErrorGlow(edDec, false);
    }
    m_state.main.color = Value;
    if (Value != rMainColor->fillColor()) {
        rMainColor->setFillColor(Value);
        drawPalette();
    }
    edHex->setProgramText(qs(HexText(Value)));
    if (m_state.main.isRGB) {
        if (UpdateTracks) {
            tbRed->setValue(255 - RedOf(Value));
            tbGreen->setValue(255 - GreenOf(Value));
            tbBlue->setValue(255 - BlueOf(Value));
        }
        sbRedHue->setValue(RedOf(Value));
        sbGreenSaturation->setValue(GreenOf(Value));
        sbBlueLightness->setValue(BlueOf(Value));
        edDec->setProgramText(qs(DecimalRgbText(Value)));
    } else {
        if (UpdateTracks) {
            ColorToHsl(Value, MainH, MainS, MainL);
            // A grey has hue 0: leave the hue slider where it is when it sits at an end.
            const Ext hue = tbHue->value();
            if (MainS > 0.004L || (MainH > 0 && MainH < 1) || (hue > 0 && hue < 360))
                tbHue->setValue(Ext(MainH) * 360);
            // Black and near-black have no saturation to show: keep the slider's place.
            if (MainL > 0.004L)
                tbSaturation->setValue(Ext(MainS) * 100);
            tbLightness->setValue(Ext(MainL) * 100);
        }
        sbRedHue->setValue(tbHue->value());
        sbGreenSaturation->setValue(tbSaturation->value());
        sbBlueLightness->setValue(tbLightness->value());
        edDec->setProgramText(qs(DecimalHslText(MainH, MainS, MainL)));
    }
    Updating = false;
}

void TTintaroMain::RefreshFromMainColor() {
    SetMainColor(rMainColor->fillColor(), false);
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
    m_state.main.isRGB = !m_state.main.isRGB;
    for (TrackBar* t : {tbRed, tbGreen, tbBlue})
        t->setVisible(m_state.main.isRGB);
    for (TrackBar* t : {tbHue, tbSaturation, tbLightness})
        t->setVisible(!m_state.main.isRGB);
    Updating = true;
    QString filter = QStringLiteral("0123456789 ,");
    if (m_state.main.isRGB) {
        edDec->setFilter(filter);
        lRgbHsl->setText(QStringLiteral("RGB"));
        cbSwap->setText(QStringLiteral("➜ HSL"));
        for (ArrowSpinBox* s : {sbRedHue, sbGreenSaturation, sbBlueLightness})
            s->setMaximum(255);
    } else {
        edDec->setFilter(filter + QStringLiteral("°%"));
        lRgbHsl->setText(QStringLiteral("HSL"));
        cbSwap->setText(QStringLiteral("➜ RGB"));
        sbRedHue->setMaximum(360);
        sbGreenSaturation->setMaximum(100);
        sbBlueLightness->setMaximum(100);
    }
    SetMainColor(rMainColor->fillColor(), true);
}

void TTintaroMain::tbTracking(TrackBar* Sender) {
    if (Updating)
        return;
    TAlphaColor C = rMainColor->fillColor();
    if (m_state.main.isRGB) {
        const TAlphaColor v = std::uint8_t(255 - RoundHalfEven(Sender->value()));
        if (Sender == tbRed)
            C = (C & 0xFF00FFFFu) | (v << 16);
        else if (Sender == tbGreen)
            C = (C & 0xFFFF00FFu) | (v << 8);
        else
            C = (C & 0xFFFFFF00u) | v;
    } else {
        // The spin box follows without the guard: when its whole number changes it moves
        // the slider to that number, and the nested call makes the colour from it.
        if (Sender == tbHue) {
            MainH = Ext(Sender->value()) / 360;
            sbRedHue->setValue(Sender->value());
        } else if (Sender == tbSaturation) {
            MainS = Ext(Sender->value()) / 100;
            sbGreenSaturation->setValue(Sender->value());
        } else {
            MainL = Ext(tbLightness->value()) / 100;
            sbBlueLightness->setValue(tbLightness->value());
        }
        C = HslToColor(MainH, MainS, MainL);
    }
    SetMainColor(C, false);
}

void TTintaroMain::sbChange(ArrowSpinBox* box, TrackBar* rgbTrack, TrackBar* hslTrack) {
    if (Updating)
        return;
    if (m_state.main.isRGB)
        rgbTrack->setValue(255 - box->value());
    else
        hslTrack->setValue(box->value());
}

void TTintaroMain::sbRedHueChange() {
    sbChange(sbRedHue, tbRed, tbHue);
}
void TTintaroMain::sbGreenSaturationChange() {
    sbChange(sbGreenSaturation, tbGreen, tbSaturation);
}
void TTintaroMain::sbBlueLightnessChange() {
    sbChange(sbBlueLightness, tbBlue, tbLightness);
}
