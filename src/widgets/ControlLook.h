#pragma once
// Colours and sizes of the painted controls (colour area, badges, callout, title-bar
// buttons, palette swatches, corner buttons), named once.

#include <QRgb>

namespace tintaro::look {

// The default look of a plain shape: light grey inside a black one-unit outline.
inline constexpr QRgb ShapeFill = 0xFFE0E0E0;
inline constexpr QRgb ShapeStroke = 0xFF000000;
inline constexpr QRgb Transparent = 0x00000000;
inline constexpr QRgb TextColor = 0xFF000000;
inline constexpr QRgb LightText = 0xFFFFFFFF;

// Colour area: filled light orange until the program sets its colour.
inline constexpr QRgb AreaInitialFill = 0xFFFFEBCD;

// Palette swatch outline.
inline constexpr QRgb SwatchStroke = 0xFF808080;
// A swatch starts opaque black.
inline constexpr QRgb SwatchInitial = 0xFF000000;

// Corner buttons: a light band across a grey gradient, a dark outline, a blue inner glow
// while pressed.
inline constexpr QRgb CornerButtonEdge = 0xFFC0C0C0;
inline constexpr QRgb CornerButtonBand = 0xFFF4F4F4;
inline constexpr QRgb CornerButtonStroke = 0xFF3E3E3E;
inline constexpr QRgb PressedGlow = 0xFF009DFA;

inline constexpr QRgb ShadowColor = 0xFF000000;

} // namespace tintaro::look
