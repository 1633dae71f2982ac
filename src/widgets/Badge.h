#pragma once
// A small square tag that shows a number (nothing for 0) over a rounded shape. Which corners
// are rounded, the fill and the stroke can be set; everything follows the badge's size.

#include "widgets/ShapePath.h"

#include <QRgb>
#include <QWidget>

namespace tintaro {

class Badge final : public QWidget {
    Q_OBJECT
public:
    explicit Badge(QWidget* parent = nullptr);

    void setNumber(int Number);
    int number() const { return m_number; }

    void setRoundedCorners(Corners Rounded);
    Corners roundedCorners() const { return m_corners; }

    void setFillColor(QRgb Colour);
    QRgb fillColor() const { return m_fillColor; }
    void setStrokeColor(QRgb Colour);
    QRgb strokeColor() const { return m_strokeColor; }

    void setDesignSize(const QSizeF& Size);
    QSizeF designSize() const { return m_designSize; }

    QSize sizeHint() const override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The badge takes the pointer: presses and double-clicks stop here.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_number = 0;
    Corners m_corners{Corner::TopLeft, Corner::BottomRight};
    QRgb m_fillColor;
    QRgb m_strokeColor;
    QSizeF m_designSize;
};

} // namespace tintaro
