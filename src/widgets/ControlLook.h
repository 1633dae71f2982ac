#pragma once
// Colours of the track bars, the arrow spin box and the size grip, named once.

#include "widgets/Look.h"

namespace tintaro::look {

// Halo round a focused slider or spin box.
inline constexpr unsigned FocusGlow = 0xFF009DFA;

// The slider thumb and the spin-box arrow buttons.
inline constexpr unsigned ThumbFill = 0xFF8EC0E4;
inline constexpr unsigned ThumbStroke = 0xFF1080B2;
inline constexpr unsigned ArrowButtonStroke = 0xFF10709E;
inline constexpr unsigned ArrowGlyph = 0xFF000000;
inline constexpr unsigned ArrowHoverRim = 0xFF2A8FE8;
inline constexpr unsigned ShadowColor = 0xFF000000;

// Slider tracks, top to bottom at rest.
inline constexpr unsigned TrackPlain = 0xFFC8C8C8;
inline constexpr unsigned TrackRedTop = 0xFFFF2424;
inline constexpr unsigned TrackRedBottom = 0xFFA02020;
inline constexpr unsigned TrackGreenTop = 0xFF6FFC6E;
inline constexpr unsigned TrackGreenBottom = 0xFF208020;
inline constexpr unsigned TrackBlueTop = 0xFF70A0FF;
inline constexpr unsigned TrackBlueBottom = 0xFF1038A0;
inline constexpr unsigned CheckerLight = 0xFFFFFFFF;
inline constexpr unsigned CheckerDark = 0xFFCCCCCC;
inline constexpr unsigned RampOpaque = 0xFF000000;
inline constexpr unsigned RampBlack = 0xFF000000;
inline constexpr unsigned RampWhite = 0xFFFFFFFF;

// The size grip's dots: a dark dot with a light one beneath it for relief.
inline constexpr unsigned GripDot = 0xFF808080;
inline constexpr unsigned GripHighlight = 0xFFFFFFFF;

} // namespace tintaro::look
