#pragma once
// The info bubble: a rounded rectangle with a pointer on its right side, a soft shadow and
// a few centred lines of text. It never takes the pointer: the controls under it keep
// receiving moves, clicks, enters and leaves. Its owner places and sizes it; the look is
// laid out in design units scaled by width / design width, so its height may change freely.

#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QRgb>
#include <QWidget>

namespace tintaro {

class Callout final : public QWidget {
    Q_OBJECT
public:
    explicit Callout(QWidget* parent = nullptr);

    void setText(const QString& Text);
    QString text() const { return m_text; }

    void setFillColor(QRgb Colour);
    QRgb fillColor() const { return m_fillColor; }

    // The width in design units that the owner's width stands for.
    void setDesignWidth(qreal Width);
    qreal designWidth() const { return m_designWidth; }

    // The outline in design units for a bubble Height units high: the body, then the
    // pointer whose tip touches the right edge.
    QPainterPath outline(qreal Height) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal scale() const;

    QString m_text;
    QRgb m_fillColor;
    qreal m_designWidth;
    QGraphicsDropShadowEffect* m_shadow;
};

} // namespace tintaro
