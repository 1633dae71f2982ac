/*
 * Paints a flat button in design units stretched to the widget's size and turns mouse events into
 * signals. The setters store a value and schedule a repaint; paintEvent then fills the background,
 * installs the scale and lets drawGlyph work in design coordinates. A press and its release are
 * linked by m_pressed. Hovering changes no colour here: the receiver of entered and left has to do
 * that.
 */
#include "widgets/TitleBarButton.h"

#include "widgets/ControlLook.h"
#include "widgets/ShapePath.h"

#include <QMouseEvent>
#include <QPainter>

namespace tintaro {

namespace {
// Centring a 12 x 12 box in this size gives ((28 - 12) / 2, (18 - 12) / 2) = (8, 3), the origin
// below.
constexpr QSizeF DesignSize(28, 18);
// Each glyph is drawn in a 12 x 12 box; the cross sits one unit lower than the others.
constexpr QPointF GlyphOrigin(8, 3);
constexpr QPointF CrossOrigin(8, 4);
constexpr qreal GlyphPen = 1.3;

// Leaves the painter translated and its pen or brush changed, so anything drawn afterwards needs a
// save and restore around this call.
void drawGlyph(QPainter& painter, TitleBarButton::Glyph kind, const QColor& colour) {
    QPen pen(colour, GlyphPen);
    pen.setCapStyle(Qt::FlatCap);
    switch (kind) {
    case TitleBarButton::Glyph::Close:
        painter.translate(CrossOrigin);
        painter.setPen(pen);
        painter.drawLine(QPointF(2, 2), QPointF(10, 10));
        painter.drawLine(QPointF(10, 2), QPointF(2, 10));
        break;
    case TitleBarButton::Glyph::Minimize:
        painter.translate(GlyphOrigin);
        painter.fillRect(QRectF(2, 8.5, 8, 2), colour);
        break;
    case TitleBarButton::Glyph::Help: {
        painter.translate(GlyphOrigin);
        QPainterPath hook;
        hook.arcMoveTo(QRectF(3.2, 0.8, 5.6, 5.2), 160);
        // The sweep ends at 160 - 230 = -70 degrees, just right of the bottom, from where the
        // lines lead down to the stem.
        hook.arcTo(QRectF(3.2, 0.8, 5.6, 5.2), 160, -230);
        hook.lineTo(6, 6.8);
        hook.lineTo(6, 8.2);
        painter.setPen(pen);
        painter.drawPath(hook);
        // Without a pen the dot keeps its radius of 0.9; an outline would add half the pen width.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(6, 10.2), 0.9, 0.9);
        break;
    }
    }
}
} // namespace

TitleBarButton::TitleBarButton(Glyph Kind, QWidget* parent)
    : QWidget(parent), m_glyph(Kind), m_fillColor(look::Transparent), m_glyphColor(look::TextColor),
      m_designSize(DesignSize) {
    resize(sizeHint());
}

void TitleBarButton::setFillColor(QRgb Colour) {
    m_fillColor = Colour;
    update();
}

void TitleBarButton::setGlyphColor(QRgb Colour) {
    m_glyphColor = Colour;
    update();
}

// Changes the scale and the size hint but not the widget's current size: 56 x 36 set on a 28 x 18
// button halves the glyph.
void TitleBarButton::setDesignSize(const QSizeF& Size) {
    m_designSize = Size;
    update();
}

QSize TitleBarButton::sizeHint() const {
    return m_designSize.toSize();
}

void TitleBarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Filled before the transform is set, because rect() is already in pixels.
    painter.fillRect(rect(), QColor::fromRgba(m_fillColor));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(designTransform(size(), m_designSize));
    drawGlyph(painter, m_glyph, QColor::fromRgba(m_glyphColor));
}

void TitleBarButton::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TitleBarButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on the release of any button, and before the signal, so a receiver finds the press
    // finished.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void TitleBarButton::enterEvent(QEnterEvent* event) {
    emit entered();
    QWidget::enterEvent(event);
}

void TitleBarButton::leaveEvent(QEvent* event) {
    emit left();
    QWidget::leaveEvent(event);
}

} // namespace tintaro
