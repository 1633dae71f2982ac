#pragma once
// The info bubble: a rounded rectangle with a pointer on its right side (or on its top side,
// where its owner asks), a soft shadow and a few centred lines of text. It never takes the
// pointer: the controls under it keep receiving moves, clicks, enters and leaves. Its owner
// places and sizes it; the look is laid out in design units scaled by width / design width,
// so its height may change freely.

#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QRgb>
#include <QWidget>

namespace tintaro {

class Callout final : public QWidget {
    Q_OBJECT
public:
    explicit Callout(QWidget* parent = nullptr);

    // The side the pointer stands on: the right one near the top, or the top one.
    enum class Side { Right, Top };
    // How far the pointer reaches out of the body, in design units.
    static constexpr qreal PointerLength = 13;

    // The pointer on Where; on the top side its tip stands At design units from the left edge
    // (kept clear of the rounded corners), on the right side At is not used.
    void setPointer(Side Where, qreal At = 0);
    Side pointerSide() const { return m_side; }

    void setText(const QString& Text);
    QString text() const { return m_text; }

    void setFillColor(QRgb Colour);
    QRgb fillColor() const { return m_fillColor; }

    // The width in design units that the owner's width stands for.
    void setDesignWidth(qreal Width);
    qreal designWidth() const { return m_designWidth; }

    // The outline in design units for a bubble Height units high: the body, then the
    // pointer whose tip touches the right edge (or the top edge).
    QPainterPath outline(qreal Height) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    qreal scale() const;
    // The tip's distance from the left edge when the pointer is on the top side.
    qreal topTip() const;

    QString m_text;
    QRgb m_fillColor;
    qreal m_designWidth;
    Side m_side = Side::Right;
    qreal m_tipAt = 0;
    QGraphicsDropShadowEffect* m_shadow;
};

} // namespace tintaro
