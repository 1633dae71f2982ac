#pragma once
// The font families of the window, chosen in one place: the program's name in a monospace
// italic (title bar and About panel), the colour texts in a sans serif that fits their fields.

#include <QFont>

namespace tintaro {

// Cascadia Code, else Fira Code, else the system's monospace font, at this pixel size.
QFont titleFont(int pixelSize);

// Trebuchet MS at 16 pixels, else DejaVu Sans at 12 (wider, so "360° 100% 100%" still fits),
// else the system's sans serif at 12.
QFont fieldFont();

} // namespace tintaro
