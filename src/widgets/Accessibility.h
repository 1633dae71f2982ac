#pragma once
// What assistive technologies (a screen reader, through AT-SPI) see of our painted controls:
// each kind gets Qt's accessibility interface with its role, its name (the widget's
// accessibleName, set by its owner) and its value. The track bars are sliders with their
// value and range, the spin boxes hold two buttons (their arrows), the palette swatches, badges
// and title-bar buttons are buttons or labels that can be pressed as a click would.

namespace tintaro {

// Registers the interfaces with Qt once; later calls do nothing. Call before the controls are
// first asked for (the window does it when it builds them).
void InstallAccessibility();

} // namespace tintaro
