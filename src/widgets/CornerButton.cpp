/*
 * Draws a push button whose measures are kept in design units and turned into pixels at its
 * present size. The design size feeds scale(), the one factor for font, shadow and the gap beside
 * the picture, and designTransform(), which places the outline, the picture box and the text box.
 * textFont() fits the text into what textBox() and pictureRoom() leave, and painting uses the same
 * three, so what was measured is what gets drawn. The shadow effect holds plain pixel lengths, so
 * it is set again when the design size or the widget's size changes.
 */
#include "widgets/CornerButton.h"

#include "widgets/ControlLook.h"
#include "widgets/DropShadow.h"
#include "widgets/ShapePath.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {
constexpr qreal CornerRadius = 2;
constexpr qreal StrokeWidth = 1;
constexpr int DefaultTextSize = 12;
constexpr qreal Padding = 6;
constexpr qreal IconTextGap = 4;
// The text keeps this far from the sides, in design units.
constexpr qreal TextInset = 3;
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
    // The widget takes ownership of the effect. Giving the button another effect would delete this
    // one and leave m_shadow dangling.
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

// The smaller ratio, so that what it scales outgrows neither side: a 100 by 20 design shown at 150
// by 40 gives min(1.5, 2) = 1.5. Without a design size, or while the widget has no area, a unit
// counts as one pixel.
qreal CornerButton::scale() const {
    if (m_designSize.isEmpty() || width() <= 0 || height() <= 0)
        return 1.0;
    return std::min(width() / m_designSize.width(), height() / m_designSize.height());
}

QRect CornerButton::textBox() const {
    const QSizeF design = m_designSize.isEmpty() ? QSizeF(size()) : m_designSize;
    const QRectF inner(TextInset, StrokeWidth, design.width() - 2 * TextInset,
                       design.height() - 2 * StrokeWidth);
    // Whole pixels only, so the text never reaches the outline's anti-aliased edge.
    const QRectF px = designTransform(size(), m_designSize).mapRect(inner);
    // QRect's corner constructor counts the last pixel as inside, hence the minus 1: edges at 3
    // and 77 give pixels 3 to 76, a width of 74.
    return QRect(QPoint(int(std::ceil(px.left())), int(std::ceil(px.top()))),
                 QPoint(int(std::floor(px.right())) - 1, int(std::floor(px.bottom())) - 1));
}

QFont CornerButton::textFont() const {
    QFont f = font();
    // Whole pixels, never much above the button's share, and smaller still if the text and
    // the picture would not fit beside each other.
    int px = std::max(1, int(std::floor(m_textSize * scale() + 0.25)));
    // With a text size of 12, a scale of 0.9 gives floor(11.05) = 11 and a scale of 1.5 gives
    // floor(18.25) = 18.
    f.setPixelSize(px);
    if (text().isEmpty())
        return f;
    const qreal room = textBox().width() - pictureRoom();
    // Measured again at each step, since text widths do not shrink evenly with the font size. It
    // stops at 1 pixel, so in a very narrow button the text can still be wider than the room.
    while (px > 1 && QFontMetricsF(f).horizontalAdvance(text()) > room)
        f.setPixelSize(--px);
    return f;
}

QRectF CornerButton::pictureBox() const {
    if (icon().isNull())
        return {};
    return designTransform(size(), m_designSize).mapRect(QRectF(QPointF(), QSizeF(iconSize())));
}

qreal CornerButton::pictureRoom() const {
    const QRectF picture = pictureBox();
    if (picture.isEmpty())
        return 0;
    // The gap counts only when text follows, so a picture alone is centred by its own width.
    return picture.width() + (text().isEmpty() ? 0 : IconTextGap * scale());
}

QSize CornerButton::sizeHint() const {
    if (!m_designSize.isEmpty())
        return m_designSize.toSize();
    // Without a design size the hint is in pixels: a 16-pixel icon alone asks for 16 + 2 * 6 = 28
    // each way.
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
    // Inset by half the stroke, so a line centred on this edge stays within the design rectangle.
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

    // Picture and text, centred side by side, drawn in pixels so the text keeps its hinting.
    painter.resetTransform();
    // The local variable hides the method of the same name, so the call needs this->.
    const QFont textFont = this->textFont();
    const qreal textWidth =
        text().isEmpty() ? 0 : QFontMetricsF(textFont).horizontalAdvance(text());
    const QRectF picture = pictureBox();
    // In a button 100 wide at scale 1, a picture of 16, the gap of 4 and a text of 40 start at
    // (100 - 20 - 40) / 2 = 20, and the text then starts at 40.
    qreal x = (width() - pictureRoom() - textWidth) / 2;
    if (!picture.isEmpty()) {
        const QRectF at(QPointF(x, (height() - picture.height()) / 2), picture.size());
        icon().paint(&painter, at.toAlignedRect(), Qt::AlignCenter,
                     isEnabled() ? QIcon::Normal : QIcon::Disabled);
        x += pictureRoom();
    }
    if (textWidth > 0) {
        painter.setFont(textFont);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        const QRect box = textBox();
        painter.drawText(QRectF(x, box.top(), textWidth, box.height()), Qt::AlignCenter, text());
    }
}

} // namespace tintaro
