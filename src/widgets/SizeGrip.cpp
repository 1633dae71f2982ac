#include "widgets/SizeGrip.h"

#include "widgets/ControlLook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tintaro {

namespace {

// The grip picture is 20 x 20 in the widget's bottom-right corner: six dots on a diagonal
// staircase, each 2 x 2 with a light dot under it for relief.
constexpr int PictureSide = 20;
constexpr int DotSize = 2;
constexpr int DotPitch = 4;

} // namespace

SizeGrip::SizeGrip(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeFDiagCursor);
    resize(sizeHint());
}

void SizeGrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPoint corner(width() - (width() - PictureSide) / 2,
                        height() - (height() - PictureSide) / 2);
    // Column i from the right, row j from the bottom: a staircase of 3, 2 and 1 dots.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3 - i; ++j) {
            const int x = corner.x() - DotPitch * (i + 1);
            const int y = corner.y() - DotPitch * (j + 1);
            p.fillRect(x + 1, y + 1, DotSize, DotSize, look::argb(look::GripHighlight));
            p.fillRect(x, y, DotSize, DotSize, look::argb(look::GripDot));
        }
    }
}

void SizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    QWidget* top = window();
    if (QWindow* handle = top->windowHandle()) {
        if (handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge)) {
            return;
        }
    }
    // No window manager took the resize: follow the pointer ourselves.
    m_resizing = true;
    m_pressPointer = event->globalPosition().toPoint();
    m_pressSize = top->size();
}

void SizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!m_resizing) {
        event->ignore();
        return;
    }
    resizeTo(event->globalPosition().toPoint());
    event->accept();
}

void SizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (m_resizing && event->button() == Qt::LeftButton) {
        resizeTo(event->globalPosition().toPoint());
        m_resizing = false;
    }
    event->accept();
}

void SizeGrip::resizeTo(QPoint globalPointer) {
    const QPoint moved = globalPointer - m_pressPointer;
    QSize proposed(m_pressSize.width() + moved.x(), m_pressSize.height() + moved.y());
    proposed = proposed.expandedTo(QSize(1, 1));
    const QSize size = m_rule ? m_rule(proposed) : proposed;
    QWidget* top = window();
    if (size.isValid() && size != top->size()) {
        top->resize(size);
    }
}

} // namespace tintaro
