/*
 * Draws a two-arrow stepper and turns input into steps. Mouse, key, wheel and timer input all end
 * in stepBy, which calls setValue and emits stepped only if the stored number changed. A press
 * starts a timer whose ticks call repeat until a release or a loss of focus calls stopRepeat.
 * Hovering runs apart from this: an animation drives m_rim, the strength with which paintEvent
 * draws the rim.
 */
#include "widgets/ArrowSpinBox.h"

#include "core/Color.h"
#include "widgets/ControlLook.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {

constexpr double ButtonSide = 19.0;
// Centres the buttons across the design width: (21 - 19) / 2 leaves 1 unit on each side.
constexpr double ButtonLeft = (ArrowSpinBox::DesignWidth - ButtonSide) / 2;
constexpr double ButtonRadius = 2.0;
constexpr int RimFadeMs = 150;
constexpr int PageSteps = 10;
// Qt reports wheel turns in eighths of a degree, and a usual notch of 15 degrees gives 120.
constexpr int WheelNotch = 120;
constexpr double FocusRingWidth = 2.0;

} // namespace

ArrowSpinBox::ArrowSpinBox(QWidget* parent)
    : QWidget(parent), m_repeatTimer(new QTimer(this)), m_rimFade(new QVariantAnimation(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, move events would arrive only while a button is held, and the hover rim
    // would not follow the pointer.
    setMouseTracking(true);
    connect(m_repeatTimer, &QTimer::timeout, this, &ArrowSpinBox::repeat);
    m_rimFade->setDuration(RimFadeMs);
    connect(m_rimFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_rim = v.toDouble();
        update();
    });
}

QSize ArrowSpinBox::sizeHint() const {
    return {DesignWidth, DesignHeight};
}

QSize ArrowSpinBox::minimumSizeHint() const {
    return {8, 12};
}

void ArrowSpinBox::setValue(double v) {
    if (std::isnan(v)) {
        return;
    }
    // The limit is applied in long long, before narrowing, so the result fits an int. With a
    // maximum of 100, 2.5 becomes 2, 3.5 becomes 4 and 250 becomes 100.
    const long long whole = std::clamp<long long>(RoundHalfEven(v), 0, m_max);
    if (whole == m_value) {
        return;
    }
    m_value = static_cast<int>(whole);
    update();
    // Sent after the value is stored, so a reader that asks back gets the new number. Unlike
    // stepped, it also goes out for values set by the program.
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
}

void ArrowSpinBox::setMaximum(int max) {
    // Never below 0, because std::clamp in setValue needs its upper limit to be no less than its
    // lower one.
    m_max = std::max(0, max);
    setValue(m_value);
}

void ArrowSpinBox::setAutoRepeatDelays(int initialMs, int intervalMs) {
    m_initialDelay = std::max(0, initialMs);
    // At least 1 ms: a timer with interval 0 would fire on every pass of the event loop.
    m_interval = std::max(1, intervalMs);
}

void ArrowSpinBox::stepBy(int steps) {
    const int before = m_value;
    // Adding as double keeps a very large step from overflowing int; setValue then limits the sum.
    // At either limit the value stays put and nothing is emitted.
    setValue(static_cast<double>(m_value) + steps);
    if (m_value != before) {
        emit stepped(m_value);
    }
}

QRectF ArrowSpinBox::buttonRect(Button b) const {
    // Width and height scale separately. At 42 x 76 both factors are 2, so the upper button is 38
    // x 38 at (2, 0) and the lower one starts at y = 38.
    const double sx = width() / static_cast<double>(DesignWidth);
    const double sy = height() / static_cast<double>(DesignHeight);
    const double top = b == Button::Up ? 0.0 : ButtonSide;
    return {ButtonLeft * sx, top * sy, ButtonSide * sx, ButtonSide * sy};
}

ArrowSpinBox::Button ArrowSpinBox::buttonAt(QPointF pos) const {
    // The whole width counts, so the thin margins beside the buttons are not dead spots.
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < 0 || pos.y() >= height()) {
        return Button::None;
    }
    return pos.y() < height() / 2.0 ? Button::Up : Button::Down;
}

void ArrowSpinBox::setHovered(Button b) {
    if (b == m_hovered) {
        return;
    }
    m_hovered = b;
    // Entering a button fades its rim in from 0. Leaving fades out from the current strength, so a
    // rim caught at 0.4 does not jump to full first, and m_rimButton is kept so that paintEvent
    // still knows where to draw it.
    m_rimFade->stop();
    if (b != Button::None) {
        m_rimButton = b;
        m_rimFade->setStartValue(0.0);
        m_rimFade->setEndValue(1.0);
    } else {
        m_rimFade->setStartValue(m_rim);
        m_rimFade->setEndValue(0.0);
    }
    m_rimFade->start();
}

void ArrowSpinBox::mousePressEvent(QMouseEvent* event) {
    const Button b = buttonAt(event->position());
    if (event->button() != Qt::LeftButton || b == Button::None) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    m_pressed = b;
    m_pointerOnPressed = true;
    // The first step comes at once and the timer only adds more, so a short click counts exactly
    // one.
    stepBy(b == Button::Up ? 1 : -1);
    m_repeatTimer->start(m_initialDelay);
    update();
    event->accept();
}

void ArrowSpinBox::mouseMoveEvent(QMouseEvent* event) {
    const Button b = buttonAt(event->position());
    setHovered(b);
    if (m_pressed != Button::None) {
        // A held button repeats only while the pointer stays on it.
        m_pointerOnPressed = b == m_pressed;
    }
    event->accept();
}

void ArrowSpinBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        stopRepeat();
    }
    event->accept();
}

void ArrowSpinBox::leaveEvent(QEvent* event) {
    setHovered(Button::None);
    QWidget::leaveEvent(event);
}

void ArrowSpinBox::repeat() {
    // The first tick comes after the initial delay, later ones at the shorter interval: by default
    // steps fall at 0, 400, 460 and 520 ms. The timer keeps running while the pointer is off the
    // button, so repeating resumes when it returns.
    m_repeatTimer->setInterval(m_interval);
    if (m_pressed != Button::None && m_pointerOnPressed) {
        stepBy(m_pressed == Button::Up ? 1 : -1);
    }
}

void ArrowSpinBox::stopRepeat() {
    m_repeatTimer->stop();
    m_pressed = Button::None;
    update();
}

void ArrowSpinBox::wheelEvent(QWheelEvent* event) {
    // Fine wheels and touchpads send parts of a notch, so the remainder is kept. Three turns of 50
    // add up to 150: one step, with 30 left over. Division truncates toward zero, so downward
    // turns work the same way.
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / WheelNotch;
    m_wheelRest -= notches * WheelNotch;
    stepBy(notches);
    event->accept();
}

void ArrowSpinBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        break;
    case Qt::Key_Down:
        stepBy(-1);
        break;
    case Qt::Key_PageUp:
        stepBy(PageSteps);
        break;
    case Qt::Key_PageDown:
        stepBy(-PageSteps);
        break;
    default:
        // Other keys go to the base class, so that Tab and shortcuts keep working for the rest of
        // the window.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ArrowSpinBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ArrowSpinBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A button still held when the focus moves away would otherwise go on stepping.
    stopRepeat();
}

void ArrowSpinBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sy = height() / static_cast<double>(DesignHeight);
    const QRectF up = buttonRect(Button::Up);
    const QRectF down = buttonRect(Button::Down);
    const QRectF pair = up.united(down);
    const double radius = ButtonRadius * sy;

    // The shadow under the pair, down and to the right.
    QColor shadow = look::argb(look::ShadowColor);
    shadow.setAlphaF(0.3f);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(pair.translated(1.0, 1.0), radius, radius);

    for (const Button b : {Button::Up, Button::Down}) {
        const QRectF r = buttonRect(b);
        QColor fill = look::argb(look::ThumbFill);
        // The darker fill shows only while the pointer is on the held button, the same condition
        // under which repeat steps.
        if (b == m_pressed && m_pointerOnPressed) {
            fill = fill.darker(115);
        }
        p.setBrush(fill);
        p.setPen(QPen(look::argb(look::ArrowButtonStroke), 1.0));
        // Half a pixel inward on each side keeps the one-pixel outline within the button.
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

        if (b == m_rimButton && m_rim > 0.0) {
            QColor rim = look::argb(look::ArrowHoverRim);
            rim.setAlphaF(static_cast<float>(m_rim));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(rim, 1.5));
            p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
        }

        // A small black triangle, pointing up on the upper button and down on the lower one.
        const QPointF c = r.center();
        const double half = r.width() * 0.22;
        const double rise = r.height() * 0.13;
        // Y grows downward, so -1 puts the tip above the centre and the base below it.
        const double dir = b == Button::Up ? -1.0 : 1.0;
        QPainterPath arrow;
        arrow.moveTo(c.x() - half, c.y() - dir * rise);
        arrow.lineTo(c.x() + half, c.y() - dir * rise);
        arrow.lineTo(c.x(), c.y() + dir * rise);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(look::argb(look::ArrowGlyph));
        p.drawPath(arrow);
    }

    // The focus: a solid ring just inside the pair's outline (there is no room outside it).
    if (hasFocus()) {
        // The ring is never thinner than 2 pixels. At design height the inset is 2, so the stroke
        // covers the band from 1 to 3 pixels inside the pair's edge.
        const double w = std::max(FocusRingWidth, FocusRingWidth * sy);
        const double inset = 1.0 + w / 2;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(look::argb(look::FocusRing), w));
        p.drawRoundedRect(pair.adjusted(inset, inset, -inset, -inset), radius, radius);
    }
}

} // namespace tintaro
