#pragma once
// Check-box and radio-button indicators that keep their proportion to the control's text:
// the indicator is a little taller than the font's pixel size, and the gap to the text
// follows it, so both grow and shrink with a scaled font. Checked, the box fills and the
// circle shows a dot in the checked colour; the outline turns that colour under the pointer.

#include <QProxyStyle>

namespace tintaro {

class IndicatorStyle final : public QProxyStyle {
public:
    IndicatorStyle();

    // The indicator's side in pixels for a control in Font.
    static int indicatorSize(const QFont& Font);

    int pixelMetric(PixelMetric Metric, const QStyleOption* Option = nullptr,
                    const QWidget* Widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget = nullptr) const override;
};

} // namespace tintaro
