// The keyboard while a panel is open: the focus stays among the panel's own controls, so
// nothing under the veil can be reached or typed into, and Escape closes the panel as its
// own way of closing does.
#include "window/TintaroMain.h"

#include "widgets/Shape.h"

#include <QKeyEvent>

namespace {

QWidget* openPanel(const TTintaroMain& form) {
    for (QWidget* panel :
         {static_cast<QWidget*>(form.pnOptions), static_cast<QWidget*>(form.pnAbout)})
        if (panel && panel->isVisibleTo(&form))
            return panel;
    return nullptr;
}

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

bool TTintaroMain::focusNextPrevChild(bool next) {
    QWidget* panel = openPanel(*this);
    if (!panel)
        return QWidget::focusNextPrevChild(next);
    const QList<QWidget*> stops = tabStops(this, panel);
    if (stops.isEmpty())
        return true;
    const int n = int(stops.size());
    int i = int(stops.indexOf(focusWidget()));
    if (i < 0)
        i = next ? -1 : 0;
    stops[((next ? i + 1 : i - 1) % n + n) % n]->setFocus(next ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
    return true;
}

void TTintaroMain::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        if (pnOptions && pnOptions->isVisibleTo(this))
            return cbOkClick(); // closes only when "Ok" would
        if (pnAbout && pnAbout->isVisibleTo(this))
            return rBevelAboutClick();
    }
    QWidget::keyPressEvent(event);
}

void TTintaroMain::panelFocus(QWidget* Panel, bool Shown) {
    QWidget* focus = focusWidget();
    if (Shown) {
        if (focus && !Panel->isAncestorOf(focus))
            m_focusBeforePanel = focus;
        const QList<QWidget*> stops = tabStops(this, Panel);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
        else if (focus) // a panel without controls: the keys go to the window
            focus->clearFocus();
        return;
    }
    QWidget* back = m_focusBeforePanel;
    m_focusBeforePanel = nullptr;
    if (back && back->isVisibleTo(this) && back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    else if (focus && Panel->isAncestorOf(focus))
        focus->clearFocus();
}
