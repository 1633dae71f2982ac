// The window's own frame: title bar colours, dragging, the title-bar buttons and the size
// rule every size passes through.
#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"
#include "widgets/ColorArea.h"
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
constexpr unsigned TitleInactive = 0xFFA9A9A9;
constexpr unsigned CloseHover = 0xFFC40000;
constexpr unsigned ButtonHover = 0xE0E0E0E0;
} // namespace

QSize TTintaroMain::SizeRule(QSize proposed) {
    const SizeF s = AdjustSize({double(proposed.width()), double(proposed.height())});
    return {int(s.w), int(s.h)};
}

QString TTintaroMain::message() const {
    return lMessage->text();
}

void TTintaroMain::setMessage(const QString& text) {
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
    // The left button alone moves the window: not with another button, a modifier key, or
    // as the second press of a double-click.
    if (event->type() == QEvent::MouseButtonDblClick || event->buttons() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier)
        return;
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // Without a window manager the window follows the pointer itself.
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

bool TTintaroMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rMainColor && event->type() == QEvent::Resize)
        slArea->setGeometry(rMainColor->rect());
    if (watched == rTitleBar && m_dragging) {
        if (event->type() == QEvent::MouseMove) {
            auto* e = static_cast<QMouseEvent*>(event);
            move(e->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
            return true;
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
