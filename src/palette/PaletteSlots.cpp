// The palette's nine colors: each handler applies the palette's rule to the state, then draws.
#include "window/TintaroMain.h"

#include "core/ColorText.h"
#include "core/PaletteRules.h"
#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

using namespace tintaro;

void TTintaroMain::drawPalette() {
    const PaletteState& palette = m_state.palette;
    for (int n = 1; n <= 9; ++n)
        Palette[n]->setColor(palette.colors[std::size_t(n - 1)]);
    nameSlots();
    SetPaletteNum(MainColorSlot(m_state));
    rPaletteNum2->setNumber(palette.mixerSlot);
    rMainColor->setGradientStart(m_state.main.color);
    rMainColor->setGradientEnd(palette.mixerEnd);
    // A pick session has the area and hides the mixer's badge until it ends.
    if (!pickRunning()) {
        rPaletteNum2->setVisible(palette.mixerSlot != 0);
        rMainColor->setFillKind(palette.mixerSlot != 0 ? ColorArea::FillKind::Gradient
                                                       : ColorArea::FillKind::Solid);
    }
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

void TTintaroMain::setSlotColor(int Slot, TAlphaColor Color) {
    m_state.palette.colors[std::size_t(Slot - 1)] = Color;
    drawPalette();
}

bool TTintaroMain::ApplyColorToSlot(TAlphaColor Value, ColorButton* Slot) {
    if (!Slot)
        return false;
    const PaletteOutcome outcome = tintaro::ApplyColorToSlot(m_state, Slot->tag(), Value);
    showPaletteOutcome(outcome);
    return outcome.applied;
}

void TTintaroMain::AddToPalette(TAlphaColor Color) {
    showPaletteOutcome(tintaro::AddToPalette(m_state, Color));
}

void TTintaroMain::ShowColorInfo(TAlphaColor Color) {
    const qreal height = Color == EmptyColor ? 28 : 50;
    const QRectF at = slResize->designRect(crInfo);
    slResize->place(crInfo, QRectF(at.x(), at.y(), at.width(), height));
    crInfo->setText(QString::fromStdString(ColorInfoText(Color)));
}

void TTintaroMain::PaletteMouseEnter(ColorButton* Sender) {
    ShowColorInfo(m_state.palette.colors[std::size_t(Sender->tag() - 1)]);
    const QRectF button = slResize->designRect(Sender);
    const QRectF at = slResize->designRect(crInfo);
    slResize->place(crInfo, QRectF(button.x() - 100, 50, at.width(), at.height()));
    crInfo->show();
    crInfo->raise();
}

void TTintaroMain::PaletteMouseLeave(ColorButton*) {
    crInfo->hide();
}

void TTintaroMain::PaletteDblClick(ColorButton* Sender) {
    showPaletteOutcome(SlotDoubleClick(m_state, Sender->tag()));
}
