#pragma once
// What assistive technologies (a screen reader, through AT-SPI) see of our painted controls:
// each kind gets Qt's accessibility interface with its role, its name (the widget's
// accessibleName, set by its owner) and its value. The track bars are sliders with their
// value and range, the spin boxes hold two buttons (their arrows), the palette swatches, badges
// and title-bar buttons are buttons or labels that can be pressed as a click would. A picture
// that only decorates stays out of the tree.

class QWidget;

namespace tintaro {

// Registers the interfaces with Qt once; later calls do nothing. Call before the controls are
// first asked for (the window does it when it builds them).
void InstallAccessibility();

// Leaves Decoration, a child of a scaled layout that says nothing (a logo), out of the tree a
// screen reader walks: the layout does not count it among its children.
void HideFromScreenReader(QWidget* Decoration);

} // namespace tintaro
