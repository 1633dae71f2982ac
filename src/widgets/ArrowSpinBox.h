#pragma once
// A spin box that shows only its two arrow buttons, one above the other: the upper one adds
// one, the lower one takes one away, again and again while it is held. It holds a whole
// number from 0 to a maximum. Arrow keys, Page Up/Down (ten) and the wheel step it too.
// Only the user's steps are reported (stepped()); a value set by the program is drawn and not
// echoed.

#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace tintaro {

class ArrowSpinBox final : public QWidget {
    Q_OBJECT
public:
    // Design size of the control: 21 x 38, the two 19 x 19 buttons centred in it.
    static constexpr int DesignWidth = 21;
    static constexpr int DesignHeight = 38;

    explicit ArrowSpinBox(QWidget* parent = nullptr);

    int value() const { return m_value; }
    // Rounds v half to even and limits it to 0..maximum; NaN is ignored. Reports nothing.
    void setValue(double v);

    int maximum() const { return m_max; }
    // A maximum below 0 counts as 0. A value above the new maximum is lowered to it, silently.
    void setMaximum(int max);

    // The user's steps, as an assistive technology presses an arrow: stepped() when the value
    // changed.
    void stepBy(int steps);

    // How long a held button waits before repeating, then between repeats (milliseconds).
    void setAutoRepeatDelays(int initialMs, int intervalMs);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user changed the whole number: a click or a held button, a key, the wheel. Sent
    // after the value is stored.
    void stepped(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Button { None, Up, Down };

    QRectF buttonRect(Button b) const;
    Button buttonAt(QPointF pos) const;
    void setHovered(Button b);
    void repeat();
    void stopRepeat();

    int m_value = 0;
    int m_max = 100;
    Button m_pressed = Button::None;
    Button m_hovered = Button::None;
    // The button whose rim is drawn (stays set while the rim fades out) and its strength 0..1.
    Button m_rimButton = Button::None;
    double m_rim = 0.0;
    bool m_pointerOnPressed = false;
    int m_initialDelay = 400;
    int m_interval = 60;
    int m_wheelRest = 0;
    QTimer* m_repeatTimer;
    QVariantAnimation* m_rimFade;
};

} // namespace tintaro
