/*
 * Shows a drop-shadow effect without offset as a halo round a widget. Focus events seen by the
 * event filter and calls to setError() each store a flag, and refresh() derives colour and
 * visibility from both.
 */
#include "widgets/Glow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace tintaro {

namespace {
const QColor FocusGlow = QColor::fromRgba(0xE6009DFA); // opacity 0.9
const QColor ErrorGlow = QColor::fromRgba(0xE6DC143C);
} // namespace

Glow::Glow(QWidget* target)
    : QObject(target), m_target(target), m_effect(new QGraphicsDropShadowEffect(target)) {
    m_effect->setOffset(0, 0);
    m_effect->setBlurRadius(8);
    target->setGraphicsEffect(m_effect);
    target->installEventFilter(this);
    // The target may already have the focus, and then no FocusIn would come to report it.
    m_focused = target->hasFocus();
    refresh();
}

void Glow::setError(bool isError) {
    m_error = isError;
    refresh();
}

bool Glow::isShown() const {
    return m_effect->isEnabled();
}

bool Glow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::FocusIn) {
        m_focused = true;
        refresh();
    } else if (watched == m_target && event->type() == QEvent::FocusOut) {
        m_focused = false;
        refresh();
    }
    // The base returns false, so the target still receives the event.
    return QObject::eventFilter(watched, event);
}

void Glow::refresh() {
    m_effect->setColor(m_error ? ErrorGlow : FocusGlow);
    m_effect->setEnabled(m_error || m_focused);
}

} // namespace tintaro
