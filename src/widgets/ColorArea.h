#pragma once
// The large colour area: a rectangle with only its top-left corner rounded and a stroke on
// its top and left sides. It is filled with a solid colour, a horizontal gradient through
// its middle, or a picture drawn crisp (one picture pixel per screen pixel at design size,
// nearest neighbour otherwise). Other controls may sit on it as children.

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QWidget>

namespace tintaro {

class ColorArea final : public QWidget {
    Q_OBJECT
public:
    enum class FillKind { Solid, Gradient, Picture };

    explicit ColorArea(QWidget* parent = nullptr);

    // The colour of the solid fill; kept whatever the fill kind shows.
    void setFillColor(QRgb Colour);
    QRgb fillColor() const { return m_fillColor; }

    void setFillKind(FillKind Kind);
    FillKind fillKind() const { return m_fillKind; }

    // The gradient runs from the start colour at the left edge to the end colour at the right.
    void setGradientStart(QRgb Colour);
    QRgb gradientStart() const { return m_gradientStart; }
    void setGradientEnd(QRgb Colour);
    QRgb gradientEnd() const { return m_gradientEnd; }

    // The picture is stretched over the whole area at its size on screen. Without a picture
    // the Picture kind shows the fill colour.
    void setPicture(const QImage& Picture);
    const QImage& picture() const { return m_picture; }

    void setStrokeColor(QRgb Colour);
    QRgb strokeColor() const { return m_strokeColor; }

    // Corner radius and stroke are given in design units and follow the area's size.
    void setDesignSize(const QSizeF& Size);
    QSizeF designSize() const { return m_designSize; }

    QSize sizeHint() const override;

    // Nearest-neighbour enlargement or reduction: target pixel x takes source column
    // floor(x * source width / target width), rows alike.
    static QImage scaledNearest(const QImage& Source, const QSize& Target);

signals:
    // Pos in the area's own coordinates; Width its current width.
    void mouseMoved(QPointF Pos, qreal Width);
    void doubleClicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The area takes the pointer: its presses do not reach the controls below it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rescalePicture();

    QRgb m_fillColor;
    FillKind m_fillKind = FillKind::Solid;
    QRgb m_gradientStart;
    QRgb m_gradientEnd;
    QRgb m_strokeColor;
    QImage m_picture;
    QImage m_shownPicture; // m_picture at the area's size in device pixels
    QSizeF m_designSize;
};

} // namespace tintaro
