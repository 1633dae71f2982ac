#pragma once
// A container that lays its children out on a fixed design surface and stretches that
// surface to its own size: each child sits at its design rectangle multiplied by the width
// and height factors, each axis by its own factor, and its font follows the smaller factor
// (a pixel font rounded to whole pixels, never much above its share).
// Children follow each resize; a hidden layout catches up when it is shown.

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <vector>

namespace tintaro {

class ScaledLayout final : public QWidget {
    Q_OBJECT
public:
    // designSize: the surface in design units the children's rectangles refer to.
    explicit ScaledLayout(QSizeF designSize, QWidget* parent = nullptr);

    QSizeF designSize() const { return m_designSize; }

    // Makes child ours (reparenting it when needed) and puts it at rect, in design units.
    // The child's font at its first placing is the design font its scaled fonts come from,
    // so place children while the layout is at its design size or give setDesignFont.
    void place(QWidget* child, QRectF rect);
    // The font a placed child has at factor 1; does nothing for a child not placed here.
    void setDesignFont(QWidget* child, const QFont& font);
    // The design rectangle of a placed child, or an empty one.
    QRectF designRect(const QWidget* child) const;

    // Width and height of the widget over those of the design surface (1 when it is empty).
    double widthFactor() const;
    double heightFactor() const;

    // When set, every mouse press, release, move, double-click, wheel turn and context-menu
    // request that reaches the container itself is taken, so nothing beneath it reacts.
    void setCatchesPointer(bool on) { m_catchesPointer = on; }
    bool catchesPointer() const { return m_catchesPointer; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> widget;
        QRectF rect;
        QFont font;
    };

    void apply(const Placed& placed) const;
    void relayout();
    void takePointer(QEvent* event);

    QSizeF m_designSize;
    std::vector<Placed> m_placed;
    bool m_catchesPointer = false;
};

} // namespace tintaro
