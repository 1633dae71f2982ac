/*
 * Keeps one value and maps it to a thumb position and back. Pointer, wheel and keys all end in
 * moveTo, which stores through setValue and emits moved; a program that calls setValue directly
 * takes the same rounding and limits without the signal. Painting derives the thumb from m_value
 * through travelFraction and thumbCentreY, and valueAtY is the inverse used for the pointer.
 * m_turned is applied in both directions, in the steps and in the gradient, so these have to
 * change together.
 */
#include "widgets/TrackBar.h"

#include "core/Color.h"
#include "widgets/ControlLook.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {

// The design surface: the track keeps 5 units left and right and 3 above and below; the
// 13 x 9 thumb's centre runs from half a thumb inside the track's top to its bottom.
constexpr double TrackMarginX = 5.0;
constexpr double TrackMarginY = 3.0;
constexpr double ThumbWidth = 13.0;
constexpr double ThumbHeight = 9.0;
constexpr double ThumbRadius = 2.0;
// This is 3 + 4.5 = 7.5 units, which leaves 252 - 15 = 237 units of travel.
constexpr double TravelTop = TrackMarginY + ThumbHeight / 2;
constexpr double TravelLength = TrackBar::DesignHeight - 2 * TravelTop;
constexpr double CheckerCell = 4.0;
constexpr int PageSteps = 10;
constexpr int WheelNotch = 120;

} // namespace

TrackBar::TrackBar(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize TrackBar::sizeHint() const {
    // 19 * 1.35 = 25.65, rounded to 26 pixels.
    return {static_cast<int>(std::lrint(DesignWidth * WidthScale)), static_cast<int>(DesignHeight)};
}

QSize TrackBar::minimumSizeHint() const {
    return {8, 20};
}

void TrackBar::setKind(Kind kind) {
    m_kind = kind;
    update();
}

void TrackBar::setTurned(bool turned) {
    m_turned = turned;
    update();
}

void TrackBar::setRange(double min, double max) {
    // Every comparison with NaN is false, so std::min and std::max could not order such bounds.
    if (std::isnan(min) || std::isnan(max)) {
        return;
    }
    m_min = std::min(min, max);
    m_max = std::max(min, max);
    setValue(m_value);
    // setValue repaints only when the value changes, yet new bounds can move the thumb of an
    // unchanged value: 50 is halfway along 0 to 100 but a quarter of the way along 0 to 200.
    update();
}

void TrackBar::setStep(double step) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(step > 0.0) || std::isinf(step)) {
        return;
    }
    m_step = step;
    setValue(m_value);
}

// Multiples count from zero, not from m_min, and the limit comes after the rounding, so a bound
// off the step grid can still be held. With step 10 and range 0 to 96, 96 rounds to 100 and is
// limited to 96.
double TrackBar::normalized(double v) const {
    const long long n = RoundHalfEven(static_cast<long double>(v) / m_step);
    return std::clamp(static_cast<double>(n) * m_step, m_min, m_max);
}

void TrackBar::setValue(double v) {
    if (std::isnan(v)) {
        return;
    }
    const double next = normalized(v);
    if (next == m_value) {
        return;
    }
    m_value = next;
    update();
    // Sent after the store, because reportedValue reads m_value.
    QAccessibleValueChangeEvent changed(this, reportedValue());
    QAccessible::updateAccessibility(&changed);
}

void TrackBar::moveTo(double v) {
    const double before = m_value;
    setValue(v);
    // Compares stored values, not v, so a move that rounds back to the same step stays silent:
    // with step 1, going from 40 to 40.3 emits nothing.
    if (m_value != before) {
        emit moved(m_value);
    }
}

double TrackBar::travelFraction() const {
    // An empty range has no span to divide by; its fraction is 0 before turning.
    const double f = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0;
    return m_turned ? 1.0 - f : f;
}

double TrackBar::thumbCentreY() const {
    // At height 504, value 25 of 0 to 100 gives (7.5 + 0.25 * 237) * 504 / 252 = 133.5.
    return (TravelTop + travelFraction() * TravelLength) * height() / DesignHeight;
}

double TrackBar::valueAtY(double y) const {
    const double designY = height() > 0 ? y * DesignHeight / height() : 0.0;
    // A pointer above or below the travel yields the value at that end, so a drag may leave the
    // widget.
    double f = std::clamp((designY - TravelTop) / TravelLength, 0.0, 1.0);
    if (m_turned) {
        f = 1.0 - f;
    }
    return m_min + f * (m_max - m_min);
}

void TrackBar::stepOnScreen(int steps) {
    const double delta = steps * m_step;
    moveTo(m_value + (m_turned ? -delta : delta));
}

void TrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const double y = event->position().y();
    const double centre = thumbCentreY();
    const double halfThumb = ThumbHeight / 2 * height() / DesignHeight;
    m_dragging = true;
    if (std::abs(y - centre) <= halfThumb) {
        // Grabbing the thumb moves it with the pointer without a jump.
        m_grabOffset = y - centre;
    } else {
        // Clears the offset left by an earlier thumb drag, so that the thumb centres on the
        // pointer.
        m_grabOffset = 0.0;
        moveTo(valueAtY(y));
    }
    event->accept();
}

void TrackBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        event->ignore();
        return;
    }
    // Removing the offset gives the wanted centre: a thumb grabbed 3 pixels below its centre aims
    // 3 pixels above the pointer.
    moveTo(valueAtY(event->position().y() - m_grabOffset));
    event->accept();
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_dragging) {
        moveTo(valueAtY(event->position().y() - m_grabOffset));
        m_dragging = false;
    }
    event->accept();
}

void TrackBar::wheelEvent(QWheelEvent* event) {
    // Fine-grained wheels send parts of a notch, so the remainder is kept between events: three
    // deltas of 50 make 150, which is one step with 30 left over. Division truncates towards zero,
    // so the other direction behaves alike.
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / WheelNotch;
    m_wheelRest -= notches * WheelNotch;
    // Turning the wheel away from the user lifts the thumb.
    stepOnScreen(-notches);
    event->accept();
}

void TrackBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepOnScreen(-1);
        break;
    case Qt::Key_Down:
        stepOnScreen(1);
        break;
    case Qt::Key_PageUp:
        stepOnScreen(-PageSteps);
        break;
    case Qt::Key_PageDown:
        stepOnScreen(PageSteps);
        break;
    case Qt::Key_Home:
        // Home means the top of the track, which holds the maximum when turned.
        moveTo(m_turned ? m_max : m_min);
        break;
    case Qt::Key_End:
        moveTo(m_turned ? m_min : m_max);
        break;
    default:
        QWidget::keyPressEvent(event);
        // Skips the accept below, leaving the base class to decide what happens to unhandled keys.
        return;
    }
    event->accept();
}

void TrackBar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void TrackBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Ends the drag, so later pointer moves are not followed until a new press.
    m_dragging = false;
    update();
}

void TrackBar::paintTrack(QPainter& p, const QRectF& track) const {
    const double sy = height() / DesignHeight;
    // The gradient's ends sit where the thumb's centre stops, so the colour under the thumb
    // is the one its value stands for.
    QLinearGradient g(0, TravelTop * sy, 0, (DesignHeight - TravelTop) * sy);
    auto stop = [&](double at, unsigned colour) {
        g.setColorAt(m_turned ? 1.0 - at : at, look::argb(colour));
    };
    switch (m_kind) {
    case Kind::Plain:
        p.fillRect(track, look::argb(look::TrackPlain));
        return;
    case Kind::Red:
        stop(0, look::TrackRedTop);
        stop(1, look::TrackRedBottom);
        break;
    case Kind::Green:
        stop(0, look::TrackGreenTop);
        stop(1, look::TrackGreenBottom);
        break;
    case Kind::Blue:
        stop(0, look::TrackBlueTop);
        stop(1, look::TrackBlueBottom);
        break;
    case Kind::Hue:
        // Seven stops cover six equal parts of the colour circle; i % 6 brings the last one back
        // to the hue of the first.
        for (int i = 0; i <= 6; ++i) {
            g.setColorAt(m_turned ? 1.0 - i / 6.0 : i / 6.0, QColor::fromHsvF((i % 6) / 6.0, 1, 1));
        }
        break;
    case Kind::Alpha: {
        // Uses the vertical scale on both axes, so the cells stay square when the slider is drawn
        // wider.
        const double cell = CheckerCell * sy;
        p.save();
        p.setClipRect(track);
        p.fillRect(track, look::argb(look::CheckerLight));
        for (int row = 0; row * cell < track.height(); ++row) {
            // Starting at row % 2 and skipping every other column makes the dark cells alternate.
            // The clip cuts those that overrun the track.
            for (int col = row % 2; col * cell < track.width(); col += 2) {
                p.fillRect(QRectF(track.left() + col * cell, track.top() + row * cell, cell, cell),
                           look::argb(look::CheckerDark));
            }
        }
        p.restore();
        // Shares the opaque end's colour with alpha 0, so only the transparency varies along the
        // ramp.
        QColor clear = look::argb(look::RampOpaque);
        clear.setAlpha(0);
        g.setColorAt(m_turned ? 1.0 : 0.0, clear);
        stop(1, look::RampOpaque);
        break;
    }
    case Kind::BlackWhite:
        stop(0, look::RampBlack);
        stop(1, look::RampWhite);
        break;
    }
    p.fillRect(track, g);
}

void TrackBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = width() / DesignWidth;
    const double sy = height() / DesignHeight;
    const QRectF track(TrackMarginX * sx, TrackMarginY * sy, width() - 2 * TrackMarginX * sx,
                       height() - 2 * TrackMarginY * sy);

    if (hasFocus()) {
        QColor glow = look::argb(look::FocusGlow);
        p.setBrush(Qt::NoBrush);
        // The rings grow outwards by a pixel each and fade through alphas 0.72, 0.54, 0.36 and
        // 0.18.
        for (int ring = 1; ring <= 4; ++ring) {
            glow.setAlphaF(0.9f * (1.0f - ring / 5.0f));
            p.setPen(QPen(glow, 1.0));
            p.drawRoundedRect(track.adjusted(-ring + 0.5, -ring + 0.5, ring - 0.5, ring - 0.5),
                              ring, ring);
        }
    }

    paintTrack(p, track);

    const double cy = thumbCentreY();
    const QRectF thumb((DesignWidth - ThumbWidth) / 2 * sx, cy - ThumbHeight / 2 * sy,
                       ThumbWidth * sx, ThumbHeight * sy);
    const double radius = ThumbRadius * sy;
    QColor shadow = look::argb(look::ShadowColor);
    p.setPen(Qt::NoPen);
    // The second layer is larger by 0.8 pixels on each side and fainter, which softens the
    // shadow's edge.
    for (int layer = 0; layer < 2; ++layer) {
        shadow.setAlphaF(layer == 0 ? 0.35f : 0.2f);
        p.setBrush(shadow);
        const double grow = layer * 0.8;
        p.drawRoundedRect(thumb.translated(0.8, 1.8).adjusted(-grow, -grow, grow, grow),
                          radius + grow, radius + grow);
    }
    p.setBrush(look::argb(look::ThumbFill));
    p.setPen(QPen(look::argb(look::ThumbStroke), 1.0));
    // Inset by half the pen width, so the one-pixel border stays within the thumb's rectangle.
    p.drawRoundedRect(thumb.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

} // namespace tintaro
