#include "widgets/Callout.h"

#include "widgets/ControlLook.h"
#include "widgets/DropShadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace tintaro {

namespace {
constexpr qreal DesignWidth = 110;
constexpr qreal DesignHeight = 50;
constexpr qreal CornerRadius = 3;
constexpr qreal StrokeWidth = 1;
// The pointer: Callout::PointerLength (13) units long, 13 wide at its base; on the right side,
// its base starts 3 units from the top.
constexpr qreal PointerWidth = 13;
constexpr qreal PointerOffset = 3;
// The text is centred over the body, left of the pointer on the right side, below it on the
// top side.
constexpr qreal TextWidth = 96;
constexpr int TextSize = 12;
constexpr int MinTextSize = 8;
constexpr qreal TextMargin = 2;
constexpr DropShadow Shadow{3, 45, 0.3, 0.6};
} // namespace

Callout::Callout(QWidget* parent)
    : QWidget(parent), m_fillColor(look::ShapeFill), m_designWidth(DesignWidth),
      m_shadow(new QGraphicsDropShadowEffect(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyDropShadow(*m_shadow, Shadow, 1);
    setGraphicsEffect(m_shadow);
    resize(sizeHint());
}

void Callout::setText(const QString& Text) {
    m_text = Text;
    update();
}

void Callout::setPointer(Side Where, qreal At) {
    if (m_side == Where && m_tipAt == At)
        return;
    m_side = Where;
    m_tipAt = At;
    update();
}

qreal Callout::topTip() const {
    const qreal h = StrokeWidth / 2;
    const qreal low = h + CornerRadius + PointerWidth / 2;
    const qreal high = m_designWidth - h - CornerRadius - PointerWidth / 2;
    return low < high ? std::clamp(m_tipAt, low, high) : m_designWidth / 2;
}

void Callout::setFillColor(QRgb Colour) {
    m_fillColor = Colour;
    update();
}

void Callout::setDesignWidth(qreal Width) {
    m_designWidth = Width;
    applyDropShadow(*m_shadow, Shadow, scale());
    update();
}

QSize Callout::sizeHint() const {
    return QSizeF(m_designWidth, DesignHeight).toSize();
}

qreal Callout::scale() const {
    return m_designWidth > 0 && width() > 0 ? width() / m_designWidth : 1.0;
}

QPainterPath Callout::outline(qreal Height) const {
    const qreal h = StrokeWidth / 2;
    const bool onTop = m_side == Side::Top;
    // The body, a rounded rectangle; the pointer stands out of its top edge or its right one.
    const qreal left = h, top = onTop ? PointerLength : h, bottom = Height - h;
    const qreal right = onTop ? m_designWidth - h : m_designWidth - PointerLength;
    const qreal r = std::min({CornerRadius, (right - left) / 2, (bottom - top) / 2});

    QPainterPath path;
    path.moveTo(left + r, top);
    if (onTop) {
        const qreal tip = topTip();
        path.lineTo(tip - PointerWidth / 2, top);
        path.lineTo(tip, h);
        path.lineTo(tip + PointerWidth / 2, top);
    }
    path.lineTo(right - r, top);
    path.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -90);
    if (!onTop) {
        const qreal baseTop = std::clamp(PointerOffset, top + r, bottom - r);
        const qreal baseBottom = std::min(baseTop + PointerWidth, bottom - r);
        path.lineTo(right, baseTop);
        path.lineTo(m_designWidth - h, (baseTop + baseBottom) / 2);
        path.lineTo(right, baseBottom);
    }
    path.lineTo(right, bottom - r);
    path.arcTo(QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(left + r, bottom);
    path.arcTo(QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(left, top + r);
    path.arcTo(QRectF(left, top, 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

void Callout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyDropShadow(*m_shadow, Shadow, scale());
}

void Callout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = scale();
    painter.scale(s, s);
    const qreal height = this->height() / s;
    const QPainterPath shape = outline(height);
    painter.fillPath(shape, QColor::fromRgba(m_fillColor));
    QPen pen(QColor::fromRgba(look::ShapeStroke), StrokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.strokePath(shape, pen);

    // A line too wide for the body gets a smaller font rather than spilling out; the other
    // lines keep theirs. The lines keep the full font's spacing, centred as a block.
    QFont full = font();
    full.setPixelSize(TextSize);
    const QFontMetricsF metrics(full);
    const QStringList lines = m_text.split(QLatin1Char('\n'));
    const qreal room = TextWidth - 2 * TextMargin;
    const qreal step = metrics.lineSpacing();
    // The body: below the pointer on the top side, left of it on the right side.
    const qreal bodyTop = m_side == Side::Top ? PointerLength : 0;
    const qreal textLeft = m_side == Side::Top ? (m_designWidth - TextWidth) / 2 : 0;
    qreal y = bodyTop + (height - bodyTop - (step * qreal(lines.size()) - metrics.leading())) / 2;
    painter.setPen(QColor::fromRgba(look::TextColor));
    for (const QString& line : lines) {
        QFont lineFont = full;
        const qreal wide = metrics.horizontalAdvance(line);
        if (wide > room)
            lineFont.setPixelSize(std::max(MinTextSize, int(TextSize * room / wide)));
        painter.setFont(lineFont);
        painter.drawText(QRectF(textLeft, y, TextWidth, metrics.height()), Qt::AlignCenter, line);
        y += step;
    }
}

} // namespace tintaro
