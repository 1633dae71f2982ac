// The keyboard while a panel is open: the focus stays among the panel's own controls, so
// nothing under the veil can be reached or typed into, and Escape closes the panel as its
// own way of closing does.
#include "panels/Panels.h"

#include "widgets/Shape.h"

#include <QEvent>
#include <QList>
#include <QWidget>

namespace tintaro {

namespace {

// The panel's controls that Tab stops at, in the window's tab order.
QList<QWidget*> tabStops(QWidget* window, const QWidget* panel) {
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (panel->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops << w;
    return stops;
}

} // namespace

QWidget* Panels::openPanel() const {
    for (QWidget* panel : {static_cast<QWidget*>(pnOptions), static_cast<QWidget*>(pnAbout)})
        if (panel && panel->isVisibleTo(m_window))
            return panel;
    return nullptr;
}

bool Panels::focusNextPrev(bool Next) {
    QWidget* panel = openPanel();
    if (!panel)
        return false;
    const QList<QWidget*> stops = tabStops(m_window, panel);
    if (stops.isEmpty())
        return true;
    const int n = int(stops.size());
    int i = int(stops.indexOf(m_window->focusWidget()));
    if (i < 0)
        i = Next ? -1 : 0;
    stops[((Next ? i + 1 : i - 1) % n + n) % n]->setFocus(Next ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
    return true;
}

bool Panels::cancelKey() {
    if (pnOptions && pnOptions->isVisibleTo(m_window)) {
        cbOkClick(); // closes only when "Ok" would
        return true;
    }
    if (pnAbout && pnAbout->isVisibleTo(m_window)) {
        rBevelAboutClick();
        return true;
    }
    return false;
}

bool Panels::eventFilter(QObject* watched, QEvent* event) {
    // A panel opening or closing; not the window being minimised or restored with it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !event->spontaneous() &&
        (watched == pnOptions || watched == pnAbout))
        panelFocus(static_cast<QWidget*>(watched), event->type() == QEvent::Show);
    return QObject::eventFilter(watched, event);
}

void Panels::panelFocus(QWidget* Panel, bool Shown) {
    QWidget* focus = m_window->focusWidget();
    if (Shown) {
        if (focus && !Panel->isAncestorOf(focus))
            m_focusBeforePanel = focus;
        const QList<QWidget*> stops = tabStops(m_window, Panel);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
        else if (focus) // a panel without controls: the keys go to the window
            focus->clearFocus();
        return;
    }
    QWidget* back = m_focusBeforePanel;
    m_focusBeforePanel = nullptr;
    if (back && back->isVisibleTo(m_window) && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    else if (focus && Panel->isAncestorOf(focus))
        focus->clearFocus();
}

} // namespace tintaro
