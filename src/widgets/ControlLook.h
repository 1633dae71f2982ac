#pragma once
// Colours of the painted controls, named once.

#include "widgets/Look.h"

#include <QRgb>

namespace tintaro::look {

// The window's light grey face (the form, its panels, the pick legend, the text fields) and the
// neutral grey of its frame (the outline, the inactive title bar, the magnifier frame's top).
inline constexpr QRgb WindowFace = 0xFFE0E0E0;
inline constexpr QRgb FrameGrey = 0xFFA9A9A9;
// The program's name (title bar and About panel) and the home page link.
inline constexpr QRgb TitleBlue = 0xFF4169E1;
// Help texts: the options' escape line and the pick legend.
inline constexpr QRgb HelpBlue = 0xFF00008B;

// The default look of a plain shape: light grey inside a black one-unit outline.
inline constexpr QRgb ShapeFill = WindowFace;
inline constexpr QRgb ShapeStroke = 0xFF000000;
inline constexpr QRgb Transparent = 0x00000000;
inline constexpr QRgb TextColor = 0xFF000000;
inline constexpr QRgb LightText = 0xFFFFFFFF;
inline constexpr QRgb ShadowColor = 0xFF000000;

// Halo round a focused slider, and the inner glow of a pressed corner button.
inline constexpr QRgb FocusGlow = 0xFF009DFA;
// The ring of the control that has the focus (inside a corner button, round the spin box's
// arrows, on a check box or radio button): darker than the glows, the arrows' fill and a
// checked box, so it shows on them.
inline constexpr QRgb FocusRing = 0xFF003A8C;

// Colour area: filled light orange until the program sets its colour.
inline constexpr QRgb AreaInitialFill = 0xFFFFEBCD;

// Palette swatch outline; a swatch starts opaque black.
inline constexpr QRgb SwatchStroke = 0xFF808080;
inline constexpr QRgb SwatchInitial = 0xFF000000;

// Corner buttons: a light band across a grey gradient and a dark outline.
inline constexpr QRgb CornerButtonEdge = 0xFFC0C0C0;
inline constexpr QRgb CornerButtonBand = 0xFFF4F4F4;
inline constexpr QRgb CornerButtonStroke = 0xFF3E3E3E;

// The slider thumb and the spin-box arrow buttons.
inline constexpr QRgb ThumbFill = 0xFF8EC0E4;
inline constexpr QRgb ThumbStroke = 0xFF1080B2;
inline constexpr QRgb ArrowButtonStroke = 0xFF10709E;
inline constexpr QRgb ArrowGlyph = 0xFF000000;
inline constexpr QRgb ArrowHoverRim = 0xFF2A8FE8;

// Slider tracks, top to bottom at rest.
inline constexpr QRgb TrackPlain = 0xFFC8C8C8;
inline constexpr QRgb TrackRedTop = 0xFFFF2424;
inline constexpr QRgb TrackRedBottom = 0xFFA02020;
inline constexpr QRgb TrackGreenTop = 0xFF6FFC6E;
inline constexpr QRgb TrackGreenBottom = 0xFF208020;
inline constexpr QRgb TrackBlueTop = 0xFF70A0FF;
inline constexpr QRgb TrackBlueBottom = 0xFF1038A0;
inline constexpr QRgb CheckerLight = 0xFFFFFFFF;
inline constexpr QRgb CheckerDark = 0xFFCCCCCC;
inline constexpr QRgb RampOpaque = 0xFF000000;
inline constexpr QRgb RampBlack = 0xFF000000;
inline constexpr QRgb RampWhite = 0xFFFFFFFF;

// The size grip's dots: a dark dot with a light one beneath it for relief.
inline constexpr QRgb GripDot = 0xFF808080;
inline constexpr QRgb GripHighlight = 0xFFFFFFFF;

} // namespace tintaro::look
