#pragma once
// A colour swatch with a grey outline and its tag number standing over its upper-left
// corner. It reports double-clicks, context-menu requests, enters and leaves.

#include <QRgb>
#include <QWidget>

namespace tintaro {

class ColorButton final : public QWidget {
    Q_OBJECT
public:
    explicit ColorButton(QWidget* parent = nullptr);

    void setColor(QRgb Colour);
    QRgb color() const { return m_color; }

    // The number shown; 0 shows none.
    void setTag(int Tag);
    int tag() const { return m_tag; }

    void setDesignSize(const QSizeF& Size);
    QSizeF designSize() const { return m_designSize; }

    QSize sizeHint() const override;

signals:
    void doubleClicked();
    // GlobalPos: where a menu for this button should open.
    void menuRequested(QPoint GlobalPos);
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The swatch takes the pointer: its presses do not reach the controls below it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRgb m_color;
    int m_tag = 0;
    QSizeF m_designSize;
};

} // namespace tintaro
