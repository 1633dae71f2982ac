// The mixer: the main colour area as a gradient from the main colour to one palette slot.
#include "window/TintaroMain.h"

#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"

using namespace tintaro;

void TTintaroMain::SetMixerSlot(int Tag) {
    setMessage({});
    if (rPaletteNum2->number() == 0) {
        rMainColor->setFillKind(ColorArea::FillKind::Gradient);
        rMainColor->setGradientStart(rMainColor->fillColor());
        rPaletteNum2->setVisible(true);
    }
    rPaletteNum2->setNumber(Tag);
    rMainColor->setGradientEnd(Palette[Tag]->color());
}

void TTintaroMain::rPaletteNum2DblClick() {
    setMessage({});
    rMainColor->setFillKind(ColorArea::FillKind::Solid);
    rPaletteNum2->setVisible(false);
    rPaletteNum2->setNumber(0);
}
