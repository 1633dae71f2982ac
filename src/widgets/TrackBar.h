#pragma once
// A vertical slider drawn by us: a painted track (a colour gradient, the hue spectrum, a
// transparency ramp over a checker or a black-to-white ramp) and a small thumb. Its value
// grows downwards, from the minimum at the top, unless the slider is turned by 180 degrees.
// A press on the track jumps there and drags; a press on the thumb drags it without a jump.
// Arrow keys, Page Up/Down (ten steps), Home/End and the wheel move the thumb on screen: up
// is up whichever way the slider is turned. Only the user's moves are reported (moved()); a
// value set by the program is drawn and not echoed.

#include <QWidget>

namespace tintaro {

class TrackBar final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Plain, Red, Green, Blue, Hue, Alpha, BlackWhite };

    // Design size of the slider: 19 x 252, drawn 1.35 times wider.
    static constexpr double DesignWidth = 19.0;
    static constexpr double DesignHeight = 252.0;
    static constexpr double WidthScale = 1.35;

    explicit TrackBar(Kind kind = Kind::Plain, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Bounds in either order; the value is brought back into the new range.
    void setRange(double min, double max);

    double step() const { return m_step; }
    // A positive step; the value is brought onto the new step. Other steps are ignored.
    void setStep(double step);

    double value() const { return m_value; }
    // Rounds v to the nearest multiple of the step (an exact half to the even multiple) and
    // limits it to the range; NaN is ignored. Reports nothing: the program's own value.
    void setValue(double v);

    // The user's move, as an assistive technology makes it: setValue, then moved() when the
    // value changed.
    void moveTo(double v);

    // What assistive technologies are told the value is: the value itself, or counted from
    // the other end of the range (minimum + maximum - value) when reversed. Moves and value
    // changes are announced in the same terms.
    double reportedValue() const { return m_reversed ? m_min + m_max - m_value : m_value; }
    bool reportedReversed() const { return m_reversed; }
    void setReportedReversed(bool reversed) { m_reversed = reversed; }

    // The unit said after the value to assistive technologies (" degrés"); none by default.
    QString valueUnit() const { return m_unit; }
    void setValueUnit(const QString& unit) { m_unit = unit; }

    bool turned() const { return m_turned; }
    // Turned by 180 degrees: the minimum sits at the bottom and the track is drawn upside down.
    void setTurned(bool turned);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the value, with the pointer (continuously while dragging), the keyboard
    // or the wheel; sent after the value is stored, so a value set from the receiver wins.
    void moved(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double normalized(double v) const;
    // Where the thumb's centre is along the travel: 0 at the top, 1 at the bottom.
    double travelFraction() const;
    double valueAtY(double y) const;
    double thumbCentreY() const;
    // Moves the thumb by a number of steps, downwards on screen for a positive count.
    void stepOnScreen(int steps);
    void paintTrack(QPainter& p, const QRectF& track) const;

    Kind m_kind;
    double m_min = 0.0;
    double m_max = 100.0;
    double m_step = 1.0;
    double m_value = 0.0;
    bool m_turned = false;
    bool m_dragging = false;
    double m_grabOffset = 0.0;
    int m_wheelRest = 0;
    QString m_unit;
    bool m_reversed = false;
};

} // namespace tintaro
