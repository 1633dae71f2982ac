/*
 * Paints a number on a rounded shape and reports left double-clicks. The setters store a property
 * and ask for a repaint; paintEvent then draws in design units, which designTransform maps to the
 * widget's current size.
 */
#include "widgets/Badge.h"

#include "widgets/ControlLook.h"

#include <QMouseEvent>
#include <QPainter>

namespace tintaro {

namespace {
constexpr QSizeF DesignSize(26, 26);
constexpr qreal CornerRadius = 9;
constexpr qreal StrokeWidth = 1;
// The number is 20 units high, centred over all but the bottom unit.
constexpr int NumberSize = 20;
} // namespace

Badge::Badge(QWidget* parent)
    : QWidget(parent), m_fillColor(look::ShapeFill), m_strokeColor(look::ShapeStroke),
      m_designSize(DesignSize) {
    // Starts at the design size. A later setDesignSize changes the units drawn in, not the
    // widget's size.
    resize(sizeHint());
}

void Badge::setNumber(int Number) {
    if (m_number == Number)
        return;
    m_number = Number;
    update();
}

void Badge::setRoundedCorners(Corners Rounded) {
    m_corners = Rounded;
    update();
}

void Badge::setFillColor(QRgb Colour) {
    m_fillColor = Colour;
    update();
}

void Badge::setStrokeColor(QRgb Colour) {
    m_strokeColor = Colour;
    update();
}

void Badge::setDesignSize(const QSizeF& Size) {
    m_designSize = Size;
    update();
}

QSize Badge::sizeHint() const {
    return m_designSize.toSize();
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(designTransform(size(), m_designSize));
    // An empty design size falls back to the widget's own, so the shape still has an extent.
    const QSizeF design = m_designSize.isEmpty() ? QSizeF(size()) : m_designSize;
    // The outline is centred on the path, so half its width is kept free: at 26 units the path
    // runs from 0.5 to 25.5.
    const qreal h = StrokeWidth / 2;
    const QPainterPath shape =
        roundedRectPath(QRectF(h, h, design.width() - StrokeWidth, design.height() - StrokeWidth),
                        CornerRadius, m_corners);
    painter.fillPath(shape, QColor::fromRgba(m_fillColor));
    strokeOutline(painter, shape, m_strokeColor, StrokeWidth);

    if (m_number == 0)
        return;
    QFont numberFont = font();
    // Counted in design units, as the painter is already scaled.
    numberFont.setPixelSize(NumberSize);
    painter.setFont(numberFont);
    painter.setPen(QColor::fromRgba(look::TextColor));
    painter.drawText(QRectF(0, 0, design.width(), design.height() - 1), Qt::AlignCenter,
                     QString::number(m_number));
}

void Badge::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void Badge::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void Badge::mouseDoubleClickEvent(QMouseEvent* event) {
    // Other buttons emit nothing, but their events are accepted too.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

} // namespace tintaro
