/*
 * Paints a plain rectangle, rounded or with its lower right corner cut off, and reports pointer
 * events as signals. The setters of its look store their values and ask for a repaint, and
 * paintEvent() works from what is stored. A click is a left press followed by a left release
 * within the widget.
 */
#include "widgets/Shape.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

namespace tintaro {

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setFill(const QColor& fill) {
    if (m_fill == fill)
        return;
    m_fill = fill;
    update();
}

void Shape::setStroke(const QColor& stroke, qreal width) {
    m_stroke = stroke;
    m_strokeWidth = width;
    update();
}

void Shape::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void Shape::setCutCorner(qreal cut) {
    m_cut = cut;
    update();
}

void Shape::setDesignSize(QSizeF size) {
    m_designSize = size;
    update();
}

void Shape::setHitTest(bool on) {
    m_hitTest = on;
    // With hit testing off, mouse events pass to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void Shape::paintEvent(QPaintEvent*) {
    if (m_fill.alpha() == 0 && (m_strokeWidth <= 0 || m_stroke.alpha() == 0))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    const qreal half = m_strokeWidth > 0 ? m_strokeWidth / 2 : 0;
    // The pen is centred on the edge, so half its width comes off each side to keep the outline
    // inside the widget.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setBrush(m_fill);
    if (m_strokeWidth > 0)
        p.setPen(QPen(m_stroke, m_strokeWidth));
    else
        p.setPen(Qt::NoPen);
    if (m_cut > 0) {
        const qreal scale = m_designSize.isEmpty() ? 1.0 : width() / m_designSize.width();
        // The width alone sets the scale: a cut of 20 on a design 200 wide becomes 30 at a width
        // of 300.
        const qreal cut = m_cut * scale;
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPolygon(QPolygonF({r.topLeft(), r.topRight(), QPointF(r.right(), r.bottom() - cut),
                                 QPointF(r.right() - cut, r.bottom()), r.bottomLeft()}));
        return;
    }
    p.drawRoundedRect(r, m_radius, m_radius);
}

void Shape::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so it also cancels a left click under way.
    m_pressInside = event->button() == Qt::LeftButton;
    emit pressed(event);
}

void Shape::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressInside && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressInside = false;
    if (click)
        emit clicked();
}

void Shape::enterEvent(QEnterEvent*) {
    emit entered();
}
void Shape::leaveEvent(QEvent*) {
    emit left();
}

} // namespace tintaro
