#pragma once
// A push button with a grey vertical gradient, a dark outline with small rounded corners,
// a drop shadow and a blue inner glow while it is pressed or checked. Shows its text,
// its icon, or both.

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>

namespace tintaro {

class CornerButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CornerButton(QWidget* parent = nullptr);
    explicit CornerButton(const QString& Text, QWidget* parent = nullptr);

    // Outline, glow, shadow, icon and text size are given in design units and follow the
    // button's size; an empty design size draws them at one unit per pixel.
    void setDesignSize(const QSizeF& Size);
    QSizeF designSize() const { return m_designSize; }

    // Text height in design units. The picture's box is iconSize(), in design units too.
    void setTextSize(int Size);
    int textSize() const { return m_textSize; }
    // The font the text is drawn in at the button's present size, and the pixels it must
    // stay within (inside the outline).
    QFont textFont() const;
    QRect textBox() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal scale() const;
    // The picture's size in pixels (empty without one), and the width it takes beside the text.
    QRectF pictureBox() const;
    qreal pictureRoom() const;

    QSizeF m_designSize;
    int m_textSize;
    QGraphicsDropShadowEffect* m_shadow;
};

} // namespace tintaro
