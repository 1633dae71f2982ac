// The palette's nine colors.
#include "window/TintaroMain.h"

#include "core/ColorReader.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"

using namespace tintaro;

std::array<TAlphaColor, 9> TTintaroMain::paletteColors() const {
    std::array<TAlphaColor, 9> colors{};
    for (int n = 1; n <= 9; ++n)
        colors[n - 1] = Palette[n]->color();
    return colors;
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
    Slot->setColor(Value);
    return true;
}
