// The palette's nine colors: each handler applies the palette's rule to the state, then draws.
#include "window/TintaroMain.h"

#include "core/ColorText.h"
#include "core/Contrast.h"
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
    // The bubble over a slot follows its colour and the main colour while it shows.
    if (m_infoSlot != 0)
        ShowSlotInfo(m_infoSlot);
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

namespace {
// The bubble's heights in design units: one line ("Vide"), a colour's three lines, and the
// slot's four (its contrast with the main colour below them).
constexpr qreal OneLine = 28, ThreeLines = 50, FourLines = 64;

// Sets the bubble's text and height, its top-left corner and width unchanged.
void fillBubble(ScaledLayout* Layout, Callout* Bubble, const std::string& Text, qreal Height) {
    const QRectF at = Layout->designRect(Bubble);
    Layout->place(Bubble, QRectF(at.x(), at.y(), at.width(), Height));
    Bubble->setText(QString::fromStdString(Text));
}
} // namespace

void TTintaroMain::ShowColorInfo(TAlphaColor Color) {
    m_infoSlot = 0;
    fillBubble(slResize, crInfo, ColorInfoText(Color), Color == EmptyColor ? OneLine : ThreeLines);
}

void TTintaroMain::ShowSlotInfo(int Slot) {
    const TAlphaColor color = m_state.palette.colors[std::size_t(Slot - 1)];
    fillBubble(slResize, crInfo, SlotInfoText(color, m_state.main.color),
               color == EmptyColor ? OneLine : FourLines);
    m_infoSlot = Slot;
}

void TTintaroMain::PaletteMouseEnter(ColorButton* Sender) {
    ShowSlotInfo(Sender->tag());
    const QRectF button = slResize->designRect(Sender);
    const QRectF at = slResize->designRect(crInfo);
    slResize->place(crInfo, QRectF(button.x() - 100, 50, at.width(), at.height()));
    crInfo->show();
    crInfo->raise();
}

void TTintaroMain::PaletteMouseLeave(ColorButton*) {
    m_infoSlot = 0;
    crInfo->hide();
}

void TTintaroMain::PaletteDblClick(ColorButton* Sender) {
    showPaletteOutcome(SlotDoubleClick(m_state, Sender->tag()));
}
