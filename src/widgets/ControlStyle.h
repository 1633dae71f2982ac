#pragma once
// The common look of the window's menus, group boxes and panels: one style sheet, set on a
// widget when it first shows, since style sheets are slow to set up at start.

class QWidget;

namespace tintaro {

// Gives on (and its children) the menus' and group boxes' look, once.
void ApplyControlStyle(QWidget* on);

} // namespace tintaro
