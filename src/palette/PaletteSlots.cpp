// The palette's nine colors.
#include "window/TintaroMain.h"

#include "core/ColorReader.h"
#include "core/ColorText.h"
#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

using namespace tintaro;

std::array<TAlphaColor, 9> TTintaroMain::paletteColors() const {
    std::array<TAlphaColor, 9> colors{};
    for (int n = 1; n <= 9; ++n)
        colors[n - 1] = Palette[n]->color();
    return colors;
}

void TTintaroMain::drawPalette() {
    const TAlphaColor main = m_state.main.color;
    // The badge names the slot that holds the main colour; black is never a slot's colour.
    SetPaletteNum(main == EmptyColor ? 0 : PaletteSlotOf(m_state.palette.colors, main));
    if (m_state.palette.mixerSlot != 0)
        rMainColor->setGradientStart(main);
}

void TTintaroMain::setSlotColor(int Slot, TAlphaColor Color) {
    m_state.palette.colors[std::size_t(Slot - 1)] = Color;
    Palette[Slot]->setColor(Color);
}

bool TTintaroMain::ApplyColorToSlot(TAlphaColor Value, ColorButton* Slot) {
    if (!Slot)
        return false;
    const int same = PaletteSlotOf(paletteColors(), Value);
    if (same != 0) {
        setMessage(QString::fromStdString(DuplicateColorMessage(same)));
        return false;
    }
    const int target = Slot->tag();
    if (target == rPaletteNum->number())
        SetPaletteNum(0);
    else if (Value == rMainColor->fillColor())
        SetPaletteNum(target);
    else if (target == rPaletteNum2->number())
        rMainColor->setGradientEnd(Value);
    setSlotColor(Slot->tag(), Value);
    return true;
}

void TTintaroMain::AddToPalette(TAlphaColor Color) {
    if (Color == EmptyColor) {
        setMessage(QStringLiteral("Couleur noire pas affectable à la palette"));
        return;
    }
    // The whole palette is searched for the colour before the first empty slot is taken.
    ColorButton* free = nullptr;
    for (int n = 1; n <= 9; ++n) {
        if (Palette[n]->color() == Color) {
            setMessage(QString::fromStdString(DuplicateColorMessage(n)));
            return;
        }
        if (!free && Palette[n]->color() == EmptyColor)
            free = Palette[n];
    }
    if (!free) {
        setMessage(QStringLiteral("Plus de place dans la palette"));
        return;
    }
    setSlotColor(free->tag(), Color);
    setMessage({});
    if (rMainColor->fillColor() == Color)
        SetPaletteNum(free->tag());
}

void TTintaroMain::ShowColorInfo(TAlphaColor Color) {
    const qreal height = Color == EmptyColor ? 28 : 50;
    const QRectF at = slResize->designRect(crInfo);
    slResize->place(crInfo, QRectF(at.x(), at.y(), at.width(), height));
    crInfo->setText(QString::fromStdString(ColorInfoText(Color)));
}

void TTintaroMain::PaletteMouseEnter(ColorButton* Sender) {
    ShowColorInfo(Sender->color());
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
    if (Sender->tag() == rPaletteNum->number())
        setMessage(QStringLiteral("Couleur déjà affectée"));
    else if (Sender->tag() == rPaletteNum2->number())
        setMessage(QStringLiteral("Couleur du mélangeur"));
    else
        SetMainColor(Sender->color(), true);
}
