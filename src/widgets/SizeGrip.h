#pragma once
// The grip in a frameless window's bottom-right corner: dragging it with the left button
// resizes the window from that corner. Every size it asks for goes through a size rule.

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

namespace tintaro {

class SizeGrip final : public QWidget {
    Q_OBJECT
public:
    using SizeRule = std::function<QSize(QSize)>;

    explicit SizeGrip(QWidget* parent = nullptr);

    // The rule that turns a proposed window size into the one applied; none applies sizes as
    // proposed.
    void setSizeRule(SizeRule rule) { m_rule = std::move(rule); }

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void resizeTo(QPoint globalPointer);

    SizeRule m_rule;
    // Set while we resize the window ourselves (no window manager to do it).
    bool m_resizing = false;
    QPoint m_pressPointer;
    QSize m_pressSize;
};

} // namespace tintaro
