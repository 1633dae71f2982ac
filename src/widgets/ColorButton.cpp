#include "widgets/ColorButton.h"

#include "widgets/ControlLook.h"
#include "widgets/ShapePath.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tintaro {

namespace {
constexpr QSizeF DesignSize(38, 38);
constexpr qreal CornerRadius = 2;
constexpr qreal StrokeWidth = 1;
// The number's box reaches 19 units left of the swatch and 15 above it; the number is
// right-aligned in it, so it stands over the swatch's upper-left corner.
constexpr QRectF NumberBox(-19, -15, 30, 50);
constexpr int NumberSize = 12;
// The focus ring: a dark band along the edge and a white band inside it, each 2 units wide
// and never under 2 pixels. One of the two always stands out, whatever the swatch's colour.
constexpr qreal FocusBand = 2;
constexpr int FocusBandMinPixels = 2;
constexpr qreal NumberHalo = 3;

// Black on light swatches, white on dark ones, so the number stays readable.
QRgb numberColour(QRgb swatch) {
    const int luma = (qRed(swatch) * 299 + qGreen(swatch) * 587 + qBlue(swatch) * 114) / 1000;
    return luma < 128 && qAlpha(swatch) >= 128 ? look::LightText : look::TextColor;
}
} // namespace

ColorButton::ColorButton(QWidget* parent)
    : QWidget(parent), m_color(look::SwatchInitial), m_designSize(DesignSize) {
    setFocusPolicy(Qt::TabFocus);
    resize(sizeHint());
}

QPoint ColorButton::menuAnchor() const {
    return mapToGlobal(rect().bottomLeft() + QPoint(0, 1));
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

    if (hasFocus()) {
        // Drawn in whole pixels, so that neither band fades into the swatch at small sizes.
        painter.save();
        painter.resetTransform();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const qreal scale = std::min(width() / design.width(), height() / design.height());
        const int band = std::max(FocusBandMinPixels, qRound(FocusBand * scale));
        const auto ring = [this](int inset, int width) {
            QPainterPath outer, inner;
            outer.addRect(QRectF(rect().adjusted(inset, inset, -inset, -inset)));
            const int in = inset + width;
            inner.addRect(QRectF(rect().adjusted(in, in, -in, -in)));
            return outer.subtracted(inner);
        };
        painter.fillPath(ring(0, band), QColor::fromRgba(look::FocusRing));
        painter.fillPath(ring(band, band), QColor::fromRgba(look::LightText));
        painter.restore();
    }

    if (m_tag == 0)
        return;
    QFont numberFont = font();
    numberFont.setPixelSize(NumberSize);
    const QRgb ink = numberColour(m_color);
    const QString number = QString::number(m_tag);
    if (!hasFocus()) {
        painter.setFont(numberFont);
        painter.setPen(QColor::fromRgba(ink));
        painter.drawText(NumberBox, Qt::AlignRight | Qt::AlignVCenter, number);
        return;
    }
    // Over the ring the number keeps a halo of the other colour, so it reads on either band.
    const QFontMetricsF metrics(numberFont);
    QPainterPath text;
    text.addText(NumberBox.right() - metrics.horizontalAdvance(number),
                 NumberBox.center().y() + (metrics.ascent() - metrics.descent()) / 2, numberFont,
                 number);
    const QRgb halo = ink == look::LightText ? look::TextColor : look::LightText;
    painter.strokePath(
        text, QPen(QColor::fromRgba(halo), NumberHalo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, QColor::fromRgba(ink));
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
    // From the keyboard the menu stands by the swatch, not wherever the pointer rests.
    emit menuRequested(event->reason() == QContextMenuEvent::Keyboard ? menuAnchor()
                                                                      : event->globalPos());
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

void ColorButton::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries the keypad modifier; Shift, Control and Alt make other keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        if (!event->isAutoRepeat())
            emit doubleClicked();
    } else if ((mods == Qt::NoModifier && key == Qt::Key_Menu) ||
               (mods == Qt::ShiftModifier && key == Qt::Key_F10)) {
        emit menuRequested(menuAnchor());
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Left || key == Qt::Key_Up)) {
        emit stepRequested(-1);
    } else if (mods == Qt::NoModifier && (key == Qt::Key_Right || key == Qt::Key_Down)) {
        emit stepRequested(1);
    } else if (mods == Qt::NoModifier && key == Qt::Key_Home) {
        emit stepRequested(-FarStep);
    } else if (mods == Qt::NoModifier && key == Qt::Key_End) {
        emit stepRequested(FarStep);
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ColorButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
    emit focusChanged(true);
}

void ColorButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
    emit focusChanged(false);
}

} // namespace tintaro
