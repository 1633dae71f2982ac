// The mixer: the main colour area as a gradient from the main colour to one palette slot.
#include "window/TintaroMain.h"

#include "core/MixerBlend.h"
#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

using namespace tintaro;

void TTintaroMain::SetMixerSlot(int Tag) {
    setMessage({});
    if (rPaletteNum2->number() == 0) {
        rMainColor->setFillKind(ColorArea::FillKind::Gradient);
        rMainColor->setGradientStart(rMainColor->fillColor());
        rPaletteNum2->setVisible(true);
    }
    m_state.palette.mixerSlot = Tag;
    rPaletteNum2->setNumber(Tag);
    rMainColor->setGradientEnd(Palette[Tag]->color());
}

void TTintaroMain::rPaletteNum2DblClick() {
    setMessage({});
    rMainColor->setFillKind(ColorArea::FillKind::Solid);
    rPaletteNum2->setVisible(false);
    m_state.palette.mixerSlot = 0;
    rPaletteNum2->setNumber(0);
}

void TTintaroMain::rMainColorMouseMove(QPointF Pos, qreal Width) {
    const int slot = rPaletteNum2->number();
    if (slot == 0)
        return;
    // The bubble's right edge, where its pointer is, stands 2 units left of the mouse and
    // its top 8 units above it, in the window's design units.
    const QRectF area = slResize->designRect(rMainColor);
    const qreal toDesignX = Width > 0 ? area.width() / Width : 1;
    const qreal toDesignY = rMainColor->height() > 0 ? area.height() / rMainColor->height() : 1;
    const QRectF bubble = slResize->designRect(crInfo);
    slResize->place(crInfo,
                    QRectF(area.x() + Pos.x() * toDesignX - 112, area.y() + Pos.y() * toDesignY - 8,
                           bubble.width(), bubble.height()));
    GradientColor =
        BlendAt(rMainColor->fillColor(), Palette[slot]->color(), float(Pos.x()), float(Width));
    ShowColorInfo(GradientColor);
}

void TTintaroMain::rMainColorDblClick() {
    if (pickRunning())
        return;
    if (rPaletteNum2->number() != 0) {
        // A blend is always opaque; before the first pointer move there is none yet, and
        // the nothing that stands for it is refused like black instead of being stored.
        AddToPalette(GradientColor | EmptyColor);
    } else {
        AddToPalette(rMainColor->fillColor());
    }
}

void TTintaroMain::rMainColorMouseEnter() {
    if (pickRunning()) {
        PickMouseEnter();
        return;
    }
    if (rPaletteNum2->number() != 0) {
        crInfo->show();
        crInfo->raise();
    }
}

void TTintaroMain::rMainColorMouseLeave() {
    if (pickRunning()) {
        PickMouseLeave();
        return;
    }
    if (rPaletteNum2->number() != 0)
        crInfo->hide();
}
