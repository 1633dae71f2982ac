#include "widgets/ScaledLayout.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tintaro {

namespace {

// Edges are rounded rather than sizes, so children that touch at design size still touch.
int edge(double v) {
    return static_cast<int>(std::lrint(v));
}

} // namespace

ScaledLayout::ScaledLayout(QSizeF designSize, QWidget* parent)
    : QWidget(parent), m_designSize(designSize) {
    resize(sizeHint());
}

QSize ScaledLayout::sizeHint() const {
    return m_designSize.toSize();
}

double ScaledLayout::widthFactor() const {
    return m_designSize.width() > 0 ? width() / m_designSize.width() : 1.0;
}

double ScaledLayout::heightFactor() const {
    return m_designSize.height() > 0 ? height() / m_designSize.height() : 1.0;
}

void ScaledLayout::place(QWidget* child, QRectF rect) {
    if (!child || child == this) {
        return;
    }
    if (child->parentWidget() != this) {
        child->setParent(this);
        child->show();
    }
    auto found = std::find_if(m_placed.begin(), m_placed.end(),
                              [child](const Placed& p) { return p.widget == child; });
    if (found == m_placed.end()) {
        m_placed.push_back({child, rect, child->font()});
        found = std::prev(m_placed.end());
    } else {
        found->rect = rect;
    }
    apply(*found);
}

void ScaledLayout::setDesignFont(QWidget* child, const QFont& font) {
    for (Placed& p : m_placed) {
        if (p.widget == child) {
            p.font = font;
            apply(p);
        }
    }
}

QRectF ScaledLayout::designRect(const QWidget* child) const {
    for (const Placed& p : m_placed) {
        if (p.widget == child) {
            return p.rect;
        }
    }
    return {};
}

void ScaledLayout::apply(const Placed& placed) const {
    QWidget* w = placed.widget;
    if (!w) {
        return;
    }
    const double fx = widthFactor();
    const double fy = heightFactor();
    const QRectF& r = placed.rect;
    const int left = edge(r.left() * fx);
    const int top = edge(r.top() * fy);
    w->setGeometry(left, top, edge(r.right() * fx) - left, edge(r.bottom() * fy) - top);

    // Text keeps its proportions and fits its box whichever way the surface is stretched.
    // Fonts come in whole pixels: rounding to the nearest would make a small text up to half
    // a pixel (7 % at 7 px) wider than its share, and a text that fits at design size would
    // be cut in a small window. A quarter pixel above the share is the most taken.
    const double f = std::min(fx, fy);
    QFont font = placed.font;
    if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * f + 0.25))));
    } else if (font.pointSizeF() > 0) {
        font.setPointSizeF(std::max(0.5, font.pointSizeF() * f));
    }
    w->setFont(font);
}

void ScaledLayout::relayout() {
    std::erase_if(m_placed, [](const Placed& p) { return p.widget.isNull(); });
    for (const Placed& p : m_placed) {
        apply(p);
    }
}

void ScaledLayout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void ScaledLayout::takePointer(QEvent* event) {
    if (m_catchesPointer) {
        event->accept();
    } else {
        event->ignore();
    }
}

void ScaledLayout::mousePressEvent(QMouseEvent* event) {
    takePointer(event);
}
void ScaledLayout::mouseReleaseEvent(QMouseEvent* event) {
    takePointer(event);
}
void ScaledLayout::mouseDoubleClickEvent(QMouseEvent* event) {
    takePointer(event);
}
void ScaledLayout::mouseMoveEvent(QMouseEvent* event) {
    takePointer(event);
}
void ScaledLayout::wheelEvent(QWheelEvent* event) {
    takePointer(event);
}
void ScaledLayout::contextMenuEvent(QContextMenuEvent* event) {
    takePointer(event);
}

} // namespace tintaro
