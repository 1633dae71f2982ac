#include "widgets/CornerButton.h"

#include "widgets/ControlLook.h"
#include "widgets/DropShadow.h"
#include "widgets/ShapePath.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace tintaro {

namespace {
constexpr qreal CornerRadius = 2;
constexpr qreal StrokeWidth = 1;
constexpr int DefaultTextSize = 12;
constexpr qreal Padding = 6;
constexpr qreal IconTextGap = 4;
// The inner glow: rings inside the outline, fading inwards.
constexpr qreal GlowOpacity[] = {0.9, 0.6, 0.35, 0.15};
constexpr DropShadow Shadow{4, 45, 0.3, 0.6};
// The focus ring: a solid band just inside the outline.
constexpr qreal FocusRingWidth = 2;
constexpr qreal FocusRingGap = 1;
} // namespace

CornerButton::CornerButton(QWidget* parent) : CornerButton(QString(), parent) {}

CornerButton::CornerButton(const QString& Text, QWidget* parent)
    : QAbstractButton(parent), m_textSize(DefaultTextSize),
      m_shadow(new QGraphicsDropShadowEffect(this)) {
    setText(Text);
    applyDropShadow(*m_shadow, Shadow, 1);
    setGraphicsEffect(m_shadow);
}

void CornerButton::setDesignSize(const QSizeF& Size) {
    m_designSize = Size;
    applyDropShadow(*m_shadow, Shadow, scale());
    update();
}

void CornerButton::setTextSize(int Size) {
    m_textSize = Size;
    updateGeometry();
    update();
}

qreal CornerButton::scale() const {
    if (m_designSize.isEmpty() || width() <= 0 || height() <= 0)
        return 1.0;
    return std::min(width() / m_designSize.width(), height() / m_designSize.height());
}

QSize CornerButton::sizeHint() const {
    if (!m_designSize.isEmpty())
        return m_designSize.toSize();
    QFont f = font();
    f.setPixelSize(m_textSize);
    const QFontMetricsF metrics(f);
    qreal w = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    qreal h = text().isEmpty() ? 0 : metrics.height();
    if (!icon().isNull()) {
        w += iconSize().width() + (text().isEmpty() ? 0 : IconTextGap);
        h = std::max<qreal>(h, iconSize().height());
    }
    return QSizeF(w + 2 * Padding, h + 2 * Padding).toSize().expandedTo(QSize(22, 22));
}

void CornerButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    applyDropShadow(*m_shadow, Shadow, scale());
}

void CornerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform toPixels = designTransform(size(), m_designSize);
    painter.setTransform(toPixels);
    const QSizeF design = m_designSize.isEmpty() ? QSizeF(size()) : m_designSize;
    const qreal h = StrokeWidth / 2;
    const QRectF body(h, h, design.width() - StrokeWidth, design.height() - StrokeWidth);

    QLinearGradient background(0, 0, 0, design.height());
    background.setColorAt(0, QColor::fromRgba(look::CornerButtonEdge));
    background.setColorAt(0.25, QColor::fromRgba(look::CornerButtonBand));
    background.setColorAt(0.6, QColor::fromRgba(look::CornerButtonBand));
    background.setColorAt(1, QColor::fromRgba(look::CornerButtonEdge));
    const QPainterPath shape = roundedRectPath(body, CornerRadius, AllCorners);
    painter.fillPath(shape, background);

    if (isDown() || isChecked()) {
        QColor glow = QColor::fromRgba(look::FocusGlow);
        qreal inset = StrokeWidth;
        for (const qreal opacity : GlowOpacity) {
            glow.setAlphaF(float(opacity));
            const QRectF ring = body.adjusted(inset, inset, -inset, -inset);
            strokeOutline(painter, roundedRectPath(ring, CornerRadius, AllCorners), glow.rgba(),
                          StrokeWidth);
            inset += StrokeWidth;
        }
    }
    strokeOutline(painter, shape, look::CornerButtonStroke, StrokeWidth);
    if (hasFocus()) {
        const qreal inset = StrokeWidth + FocusRingGap;
        strokeOutline(
            painter,
            roundedRectPath(body.adjusted(inset, inset, -inset, -inset), CornerRadius, AllCorners),
            look::FocusRing, FocusRingWidth);
    }

    // Icon and text, centred side by side.
    QFont textFont = font();
    textFont.setPixelSize(m_textSize);
    const QFontMetricsF metrics(textFont);
    const bool hasIcon = !icon().isNull();
    const QSizeF iconArea = hasIcon ? QSizeF(iconSize()) : QSizeF();
    const qreal textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const qreal gap = hasIcon && textWidth > 0 ? IconTextGap : 0;
    qreal x = (design.width() - iconArea.width() - gap - textWidth) / 2;
    if (hasIcon) {
        const QRectF iconBox(QPointF(x, (design.height() - iconArea.height()) / 2), iconArea);
        const QRect device = toPixels.mapRect(iconBox).toAlignedRect();
        painter.save();
        painter.resetTransform();
        icon().paint(&painter, device, Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        painter.restore();
        x += iconArea.width() + gap;
    }
    if (textWidth > 0) {
        painter.setFont(textFont);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(QRectF(x, 0, textWidth, design.height()), Qt::AlignCenter, text());
    }
}

} // namespace tintaro
