// The window's own frame: its activation, the size rule every size passes through, the
// message line, and the keys that stay inside an open panel.
#include "window/TintaroMain.h"

#include "core/WindowGeometry.h"
#include "panels/Panels.h"
#include "titlebar/TitleBar.h"
#include "widgets/ScaledLayout.h"

#include <QEvent>
#include <QKeyEvent>

using namespace tintaro;

QSize TTintaroMain::SizeRule(QSize proposed) {
    const SizeF s = AdjustSize({double(proposed.width()), double(proposed.height())});
    return {int(s.w), int(s.h)};
}

QString TTintaroMain::message() const {
    return QString::fromStdString(m_state.message);
}

void TTintaroMain::setMessage(const QString& text) {
    m_state.message = text.toStdString();
    m_titleBar->showMessage(text);
}

void TTintaroMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange)
        m_titleBar->setActive(isActiveWindow());
    QWidget::changeEvent(event);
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

bool TTintaroMain::focusNextPrevChild(bool next) {
    return m_panels->focusNextPrev(next) || QWidget::focusNextPrevChild(next);
}

void TTintaroMain::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel) && m_panels->cancelKey())
        return;
    QWidget::keyPressEvent(event);
}
