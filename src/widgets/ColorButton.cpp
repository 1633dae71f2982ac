#include "widgets/ColorButton.h"

#include "widgets/ControlLook.h"
#include "widgets/ShapePath.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tintaro {

namespace {
constexpr QSizeF DesignSize(38, 38);
constexpr qreal CornerRadius = 2;
constexpr qreal StrokeWidth = 1;
// The number's box reaches 19 units left of the swatch and 15 above it; the number is
// right-aligned in it, so it stands over the swatch's upper-left corner.
constexpr QRectF NumberBox(-19, -15, 30, 50);
constexpr int NumberSize = 12;

// Black on light swatches, white on dark ones, so the number stays readable.
QRgb numberColour(QRgb swatch) {
    const int luma = (qRed(swatch) * 299 + qGreen(swatch) * 587 + qBlue(swatch) * 114) / 1000;
    return luma < 128 && qAlpha(swatch) >= 128 ? look::LightText : look::TextColor;
}
} // namespace

ColorButton::ColorButton(QWidget* parent)
    : QWidget(parent), m_color(look::SwatchInitial), m_designSize(DesignSize) {
    resize(sizeHint());
}

void ColorButton::setColor(QRgb Colour) {
    if (m_color == Colour)
        return;
    m_color = Colour;
    update();
}

void ColorButton::setTag(int Tag) {
    m_tag = Tag;
    update();
}

void ColorButton::setDesignSize(const QSizeF& Size) {
    m_designSize = Size;
    update();
}

QSize ColorButton::sizeHint() const {
    return m_designSize.toSize();
}

void ColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(designTransform(size(), m_designSize));
    const QSizeF design = m_designSize.isEmpty() ? QSizeF(size()) : m_designSize;
    const qreal h = StrokeWidth / 2;
    const QPainterPath swatch =
        roundedRectPath(QRectF(h, h, design.width() - StrokeWidth, design.height() - StrokeWidth),
                        CornerRadius, AllCorners);
    painter.fillPath(swatch, QColor::fromRgba(m_color));
    strokeOutline(painter, swatch, look::SwatchStroke, StrokeWidth);

    if (m_tag == 0)
        return;
    QFont numberFont = font();
    numberFont.setPixelSize(NumberSize);
    painter.setFont(numberFont);
    painter.setPen(QColor::fromRgba(numberColour(m_color)));
    painter.drawText(NumberBox, Qt::AlignRight | Qt::AlignVCenter, QString::number(m_tag));
}

void ColorButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ColorButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

void ColorButton::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->globalPos());
    event->accept();
}

void ColorButton::enterEvent(QEnterEvent* event) {
    emit entered();
    QWidget::enterEvent(event);
}

void ColorButton::leaveEvent(QEvent* event) {
    emit left();
    QWidget::leaveEvent(event);
}

} // namespace tintaro
