#pragma once

#include <QColor>
#include <QWidget>

namespace tintaro {

// A plain rectangle: a fill (transparent allowed), an optional stroke, and the pointer
// events the form binds (press, click). With hit testing off, the pointer goes through it.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    QColor fill() const { return m_fill; }
    void setStroke(const QColor& stroke, qreal width);
    void setRadius(qreal radius);
    // Cuts the bottom-right corner off diagonally over cut design units; the design size
    // (default: the first size the shape gets) scales it with the shape.
    void setCutCorner(qreal cut);
    void setDesignSize(QSizeF size);
    // false: mouse events pass to what lies below, as if the shape were not there.
    void setHitTest(bool on);
    bool hitTest() const { return m_hitTest; }

signals:
    void pressed(QMouseEvent* event);
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

    QColor m_fill = Qt::transparent;
    QColor m_stroke = Qt::transparent;
    qreal m_strokeWidth = 0;
    qreal m_radius = 0;
    qreal m_cut = 0;
    QSizeF m_designSize;
    bool m_hitTest = true;
    bool m_pressInside = false;
};

} // namespace tintaro
