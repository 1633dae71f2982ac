/*
 * Replaces the base style's check-box and radio indicators with painted ones sized from the font.
 * pixelMetric() reports the indicator's side and its distance from the text, which the layout of
 * these controls asks for, and drawPrimitive() then paints into the rectangle it is given,
 * deriving corner radius, dot and focus ring from its shorter side. Other metrics and elements go
 * on to the proxied style.
 */
#include "widgets/IndicatorStyle.h"

#include "widgets/ControlLook.h"
#include "widgets/Look.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {
// At the design font of 12 pixels: a 13-pixel indicator, 5 pixels from its text.
constexpr double SizePerPixel = 13.0 / 12.0;
constexpr double GapPerPixel = 5.0 / 12.0;
constexpr unsigned Checked = 0xFF388FFF;
constexpr unsigned CheckedEdge = 0xFF1F6FD8;
constexpr unsigned Edge = 0xFF7A7A7A;
constexpr unsigned Inside = 0xFFFFFFFF;

// pixelSize() is -1 for a font set in points; QFontInfo then gives the pixels it resolves to.
int fontPixels(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}
} // namespace

IndicatorStyle::IndicatorStyle() = default;

// A font of 12 pixels gives 13 and one of 20 gives lround(21.67) = 22; the result is never under
// 5.
int IndicatorStyle::indicatorSize(const QFont& Font) {
    return std::max(5, int(std::lround(fontPixels(Font) * SizePerPixel)));
}

int IndicatorStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option,
                                const QWidget* Widget) const {
    // Without a widget the application's default font decides.
    const QFont font = Widget ? Widget->font() : QFont();
    switch (Metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize(font);
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return std::max(2, int(std::lround(fontPixels(font) * GapPerPixel)));
    default:
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
}

void IndicatorStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option,
                                   QPainter* Painter, const QWidget* Widget) const {
    if (Element != PE_IndicatorCheckBox && Element != PE_IndicatorRadioButton) {
        QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
        return;
    }
    // A partly checked box is drawn like a checked one.
    const bool on = Option->state & (State_On | State_NoChange);
    const bool hover = (Option->state & State_MouseOver) && (Option->state & State_Enabled);
    const bool focus = Option->state & State_HasFocus;
    // A square centred in the given rectangle, its one-pixel outline on whole pixels.
    const int side = std::min(Option->rect.width(), Option->rect.height());
    // The integer division keeps the origin on whole pixels: a 20 by 13 rectangle has side 13 and
    // starts 7 / 2 = 3 pixels in. The added 0.5 puts the outline's centre in the middle of a
    // pixel.
    const QRectF box(Option->rect.x() + (Option->rect.width() - side) / 2 + 0.5,
                     Option->rect.y() + (Option->rect.height() - side) / 2 + 0.5, side - 1,
                     side - 1);
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    Painter->setPen(QPen(look::argb(on ? (Element == PE_IndicatorCheckBox ? CheckedEdge : Checked)
                                       : (hover ? Checked : Edge)),
                         1));
    if (Element == PE_IndicatorCheckBox) {
        Painter->setBrush(look::argb(on ? Checked : Inside));
        const qreal radius = std::max(1.0, side / 6.0);
        Painter->drawRoundedRect(box, radius, radius);
    } else {
        Painter->setBrush(look::argb(Inside));
        Painter->drawEllipse(box);
        if (on) {
            Painter->setPen(Qt::NoPen);
            Painter->setBrush(look::argb(Checked));
            // At side 13 the box is 12 wide, and 2.7 off each side leaves a dot 6.6 across.
            const qreal inset = box.width() * 0.225;
            Painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
        }
    }
    if (focus) {
        // The focused control's box or circle gets a ring of the focus colour inside its edge,
        // as thick as the box is large, so it shows at every size.
        const qreal ring = std::max(2.0, std::round(side / 6.0));
        Painter->setPen(QPen(look::argb(look::FocusRing), ring));
        Painter->setBrush(Qt::NoBrush);
        // Puts the ring's outer edge on that of the outline, so a thicker ring grows inwards only:
        // a ring of 2 moves in by 0.5, one of 4 by 1.5.
        const qreal in = ring / 2 - 0.5;
        const QRectF inner = box.adjusted(in, in, -in, -in);
        if (Element == PE_IndicatorCheckBox)
            Painter->drawRoundedRect(inner, std::max(1.0, side / 6.0), std::max(1.0, side / 6.0));
        else
            Painter->drawEllipse(inner);
    }
    // Painted last, so the half-transparent grey dims outline, fill and ring alike.
    if (!(Option->state & State_Enabled)) {
        Painter->setPen(Qt::NoPen);
        Painter->setBrush(QColor(224, 224, 224, 128));
        Painter->drawRect(box);
    }
    Painter->restore();
}

} // namespace tintaro
