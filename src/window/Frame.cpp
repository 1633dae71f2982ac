// The window's own frame: title bar colours, dragging, the title-bar buttons and the size
// rule every size passes through.
#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"
#include "widgets/ColorArea.h"
#include "widgets/ControlLook.h"
#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "widgets/TitleBarButton.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

using namespace tintaro;

namespace {
constexpr unsigned TitleActive = 0xFFB0C4DE;
constexpr unsigned TitleInactive = look::FrameGrey;
constexpr unsigned CloseHover = 0xFFC40000;
constexpr unsigned ButtonHover = 0xE0E0E0E0;
// How far the pointer goes with the button held on the title bar before the window moves, in
// pixels: a click or a double-click made with a slightly shaking hand stays one.
constexpr int MoveThreshold = 4;
} // namespace

QSize TTintaroMain::SizeRule(QSize proposed) {
    const SizeF s = AdjustSize({double(proposed.width()), double(proposed.height())});
    return {int(s.w), int(s.h)};
}

QString TTintaroMain::message() const {
    return QString::fromStdString(m_state.message);
}

void TTintaroMain::setMessage(const QString& text) {
    m_state.message = text.toStdString();
    lMessage->setText(text);
}

void TTintaroMain::FormActivate() {
    rTitleBar->setFill(QColor::fromRgba(TitleActive));
}
void TTintaroMain::FormDeactivate() {
    rTitleBar->setFill(QColor::fromRgba(TitleInactive));
}

void TTintaroMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QWidget::changeEvent(event);
}

void TTintaroMain::rTitleBarMouseDown(QMouseEvent* event) {
    m_dragArmed = false;
    m_dragging = false;
    // The left button alone moves the window: not with another button, a modifier key, or
    // as the second press of a double-click.
    if (event->type() == QEvent::MouseButtonDblClick || event->buttons() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier)
        return;
    // The move starts once the pointer has gone a few pixels with the button held, not on
    // the press: a window manager's move takes the pointer and its release, and a click or a
    // double-click must stay one.
    m_dragArmed = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

// A move of the pointer with the button held on the title bar: true when it is the window's.
bool TTintaroMain::titleBarDrag(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (m_dragging) {
        move(at - m_dragOffset);
        return true;
    }
    if (!m_dragArmed)
        return false;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_dragArmed = false;
        return false;
    }
    const QPoint pressedAt = pos() + m_dragOffset;
    if ((at - pressedAt).manhattanLength() < MoveThreshold)
        return true;
    m_dragArmed = false;
    // The window manager moves the window from here on, a few pixels behind the pointer.
    if (windowHandle() && windowHandle()->startSystemMove())
        return true;
    // Without a window manager the window follows the pointer itself.
    m_dragging = true;
    move(at - m_dragOffset);
    return true;
}

bool TTintaroMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rMainColor && event->type() == QEvent::Resize)
        slArea->setGeometry(rMainColor->rect());
    // A panel opening or closing; not the window being minimised or restored with it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous() &&
        (watched == pnOptions || watched == pnAbout))
        panelFocus(static_cast<QWidget*>(watched), event->type() == QEvent::Show);
    if (watched == rTitleBar) {
        if (event->type() == QEvent::MouseMove && titleBarDrag(static_cast<QMouseEvent*>(event)))
            return true;
        if (event->type() == QEvent::MouseButtonRelease && (m_dragArmed || m_dragging)) {
            m_dragArmed = false;
            m_dragging = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTintaroMain::rMinimizeClick() {
    showMinimized();
}
void TTintaroMain::rCloseClick() {
    close();
}

void TTintaroMain::rSysBtnMouseEnter(TitleBarButton* Sender) {
    Sender->setFillColor(Sender == rClose ? CloseHover : ButtonHover);
}

void TTintaroMain::rSysBtnMouseLeave(TitleBarButton* Sender) {
    Sender->setFillColor(0x00000000);
}

void TTintaroMain::resizeEvent(QResizeEvent* event) {
    // A size from the window manager passes through the size rule before it stays.
    const QSize wanted = SizeRule(size());
    if (wanted != size() && !m_adjusting) {
        m_adjusting = true;
        resize(wanted);
        m_adjusting = false;
        return;
    }
    slResize->setGeometry(rect());
    QWidget::resizeEvent(event);
}
