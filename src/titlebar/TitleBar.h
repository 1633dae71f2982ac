#pragma once
// The window's title bar: the logo, the program's name, the message line and the three
// buttons (About, minimise, close). A press and a move with the left button on it move the
// window; its colour says whether the window is active.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>

#include <vector>

class QEvent;
class QLabel;
class QMouseEvent;
class QString;
class QWidget;

namespace tintaro {

class ScaledLayout;
class Shape;
class TitleBarButton;

class TitleBar final : public QObject {
    Q_OBJECT
public:
    // Builds the controls on Layout, the window's (588 x 468 units); Window is what a drag moves.
    TitleBar(ScaledLayout* Layout, QWidget* Window);

    Shape* rTitleBar = nullptr;
    QLabel* rLogo = nullptr;
    QLabel* lCaption = nullptr;
    QLabel* lMessage = nullptr;
    TitleBarButton* rAbout = nullptr;
    TitleBarButton* rMinimize = nullptr;
    TitleBarButton* rClose = nullptr;

    // The bar's colour for an active or inactive window.
    void setActive(bool Active);
    // The message line's text; empty clears it.
    void showMessage(const QString& Text);
    // The buttons' and the message line's names for a screen reader.
    void nameControls();
    // The pointer over a button and away: its hover colour, red for the close button.
    void rSysBtnMouseEnter(TitleBarButton* Sender);
    void rSysBtnMouseLeave(TitleBarButton* Sender);

signals:
    void aboutClicked();
    void minimizeClicked();
    void closeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rTitleBarMouseDown(QMouseEvent* event);
    bool titleBarDrag(QMouseEvent* event);
    // Moves the window to keep the pointer where it was pressed on it.
    void followPointer(QMouseEvent* event);

    QWidget* m_window;
    QPoint m_dragOffset;
    bool m_dragArmed = false;    // pressed on the title bar; the move waits for the pointer to go
    bool m_dragging = false;     // the window follows the pointer
    bool m_placed = false;       // the display server has shown the window where it was asked
    QElapsedTimer m_placing;     // since the window was first asked to move
    std::vector<QPoint> m_asked; // the latest places asked for, until one shows
};

} // namespace tintaro
