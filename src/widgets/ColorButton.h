#pragma once
// A colour swatch with a grey outline and its tag number standing over its upper-left
// corner. It reports double-clicks, context-menu requests, enters and leaves. It takes the
// focus from the keyboard only (a click leaves the focus where it was) and then shows a
// two-tone ring that stands out on any colour; Enter or Space act as a double-click, the
// Menu key or Shift+F10 ask for its menu, the arrows, Home and End ask to move to a neighbour.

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

    // Where a menu opened from the keyboard or a screen reader stands: under the swatch's
    // lower-left corner, on the screen.
    QPoint menuAnchor() const;

    // A step as large as this from Home or End reaches the first or last neighbour whatever
    // the row's length.
    static constexpr int FarStep = 1000;

signals:
    void doubleClicked();
    // GlobalPos: where a menu for this button should open.
    void menuRequested(QPoint GlobalPos);
    void entered();
    void left();
    // The arrows ask for the neighbour Step away (-1 left or up, +1 right or down), Home and
    // End for the first or last one (-FarStep, +FarStep); the owner of the row moves the focus.
    void stepRequested(int Step);
    // The focus came or went, whatever the reason.
    void focusChanged(bool Focused);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The swatch takes the pointer: its presses do not reach the controls below it.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRgb m_color;
    int m_tag = 0;
    QSizeF m_designSize;
};

} // namespace tintaro
