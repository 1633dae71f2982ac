// The mixer: the main colour area as a gradient from the main colour to one palette slot.
#include "window/TintaroMain.h"

#include "core/PaletteRules.h"
#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

using namespace tintaro;

void TTintaroMain::SetMixerSlot(int Tag) {
    showPaletteOutcome(tintaro::SetMixerSlot(m_state, Tag));
}

void TTintaroMain::rPaletteNum2DblClick() {
    showPaletteOutcome(MixerOff(m_state));
}

void TTintaroMain::rMainColorMouseMove(QPointF Pos, qreal Width) {
    const std::optional<TAlphaColor> blend = MixerBlendAt(m_state, float(Pos.x()), float(Width));
    if (!blend)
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
    ShowColorInfo(*blend);
}

void TTintaroMain::rMainColorDblClick() {
    if (pickRunning())
        return;
    showPaletteOutcome(AreaDoubleClick(m_state));
}

void TTintaroMain::rMainColorMouseEnter() {
    if (pickRunning()) {
        PickMouseEnter();
        return;
    }
    if (m_state.palette.mixerSlot != 0) {
        crInfo->show();
        crInfo->raise();
    }
}

void TTintaroMain::rMainColorMouseLeave() {
    if (pickRunning()) {
        PickMouseLeave();
        return;
    }
    if (m_state.palette.mixerSlot != 0)
        crInfo->hide();
}
