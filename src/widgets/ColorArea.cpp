/*
 * Paints a colour area with one rounded corner and turns pointer events over it into signals. The
 * setters store a value and ask for a repaint; the shape and its edge are built in design units at
 * each paint and mapped to the widget's size. The picture takes another path: it is resampled to
 * device pixels when it is set and when the widget is resized, and painting only draws that ready
 * copy.
 */
#include "widgets/ColorArea.h"

#include "widgets/ControlLook.h"
#include "widgets/ShapePath.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <vector>

namespace tintaro {

namespace {
constexpr QSizeF DesignSize(457, 395);
constexpr qreal CornerRadius = 9;
constexpr qreal StrokeWidth = 1;
} // namespace

ColorArea::ColorArea(QWidget* parent)
    : QWidget(parent), m_fillColor(look::AreaInitialFill), m_gradientStart(look::ShapeFill),
      m_gradientEnd(look::ShapeFill), m_strokeColor(look::ShapeStroke), m_designSize(DesignSize) {
    // Without tracking, moves would arrive only while a button is held, and mouseMoved would stay
    // silent on hover.
    setMouseTracking(true);
}

void ColorArea::setFillColor(QRgb Colour) {
    m_fillColor = Colour;
    update();
}

void ColorArea::setFillKind(FillKind Kind) {
    if (m_fillKind == Kind)
        return;
    m_fillKind = Kind;
    update();
}

void ColorArea::setGradientStart(QRgb Colour) {
    if (m_gradientStart == Colour)
        return;
    m_gradientStart = Colour;
    update();
}

void ColorArea::setGradientEnd(QRgb Colour) {
    if (m_gradientEnd == Colour)
        return;
    m_gradientEnd = Colour;
    update();
}

void ColorArea::setPicture(const QImage& Picture) {
    m_picture = Picture;
    // Done here because a new picture brings no resize event. A null picture empties the shown
    // copy too, which sends painting back to the solid fill.
    rescalePicture();
    update();
}

void ColorArea::setStrokeColor(QRgb Colour) {
    m_strokeColor = Colour;
    update();
}

void ColorArea::setDesignSize(const QSizeF& Size) {
    m_designSize = Size;
    update();
}

QSize ColorArea::sizeHint() const {
    return m_designSize.toSize();
}

QImage ColorArea::scaledNearest(const QImage& Source, const QSize& Target) {
    if (Source.isNull() || Target.isEmpty())
        return {};
    if (Source.size() == Target)
        return Source;
    // One 32-bit value per pixel, so that the scan lines below can be read and written as QRgb.
    const QImage src = Source.convertToFormat(QImage::Format_ARGB32);
    QImage out(Target, QImage::Format_ARGB32);
    const qint64 sw = src.width(), sh = src.height();
    const qint64 dw = Target.width(), dh = Target.height();
    std::vector<int> column(static_cast<std::size_t>(dw));
    // Integer division gives the floor: 3 source columns over 7 target ones give 0, 0, 0, 1, 1, 2,
    // 2. As x stays below dw, the result stays below sw; 64 bits keep the product from
    // overflowing.
    for (qint64 x = 0; x < dw; ++x)
        column[std::size_t(x)] = int(x * sw / dw);
    for (qint64 y = 0; y < dh; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(int(y * sh / dh)));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
        for (qint64 x = 0; x < dw; ++x)
            line[x] = in[column[std::size_t(x)]];
    }
    return out;
}

void ColorArea::rescalePicture() {
    const qreal ratio = devicePixelRatioF();
    // At ratio 1.5 a 457 by 395 widget gets a 686 by 593 image.
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    m_shownPicture = scaledNearest(m_picture, device);
    // Makes the image count as widget-sized when drawn; otherwise it would come out larger by the
    // ratio.
    m_shownPicture.setDevicePixelRatio(ratio);
}

void ColorArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_picture.isNull())
        rescalePicture();
}

void ColorArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTransform toPixels = designTransform(size(), m_designSize);
    const QSizeF design = m_designSize.isEmpty() ? QSizeF(size()) : m_designSize;
    const QPainterPath shape =
        roundedRectPath(QRectF(QPointF(0, 0), design), CornerRadius, Corner::TopLeft);

    if (m_fillKind == FillKind::Picture && !m_shownPicture.isNull()) {
        // Crisp: clipped to the shape, never smoothed.
        painter.save();
        // The painter has no transform here, as the image already has its final size, so the shape
        // is mapped instead.
        painter.setClipPath(toPixels.map(shape));
        painter.drawImage(QPointF(0, 0), m_shownPicture);
        painter.restore();
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(toPixels);
        if (m_fillKind == FillKind::Gradient) {
            QLinearGradient gradient(0, design.height() / 2, design.width(), design.height() / 2);
            gradient.setColorAt(0, QColor::fromRgba(m_gradientStart));
            gradient.setColorAt(1, QColor::fromRgba(m_gradientEnd));
            painter.fillPath(shape, gradient);
        } else {
            painter.fillPath(shape, QColor::fromRgba(m_fillColor));
        }
    }

    // The stroke runs up the left side, round the corner and along the top.
    painter.setRenderHint(QPainter::Antialiasing);
    // Set again because the picture branch leaves the painter untransformed.
    painter.setTransform(toPixels);
    // Half a stroke inwards, so the line covers 0 to 1 and is not cut by the widget's edge.
    const qreal h = StrokeWidth / 2;
    const qreal r = CornerRadius;
    QPainterPath edge;
    edge.moveTo(h, design.height());
    edge.lineTo(h, r);
    // The box is 17 wide from 0.5, so the arc has radius 8.5 about (9, 9). It starts at 180
    // degrees, where the line ended, and turns clockwise to (9, 0.5).
    edge.arcTo(QRectF(h, h, 2 * r - StrokeWidth, 2 * r - StrokeWidth), 180, -90);
    edge.lineTo(design.width(), h);
    strokeOutline(painter, edge, m_strokeColor, StrokeWidth);
}

void ColorArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ColorArea::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ColorArea::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position(), width());
    // The base class ignores the event, so moves can go on to the parent, unlike presses.
    QWidget::mouseMoveEvent(event);
}

void ColorArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

void ColorArea::enterEvent(QEnterEvent* event) {
    emit entered();
    QWidget::enterEvent(event);
}

void ColorArea::leaveEvent(QEvent* event) {
    emit left();
    QWidget::leaveEvent(event);
}

} // namespace tintaro
