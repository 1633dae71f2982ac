#pragma once
// Every text a colour is turned into: the editor's display texts, the info bubble, the
// clipboard formats the user lays out in the options panel, and the palette text.
// All functions are pure and return UTF-8 ("°" is two bytes). Clearing the message line
// when a clipboard text is built is the caller's job (the window clears it first).

#include "core/Color.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tintaro {

// Prefix, separator and suffix exactly as typed in the options panel (escapes such as
// "\t" and "\r" still unexpanded), and whether numbers are zero-padded.
struct FormatOptions {
    std::string header, sep, footer;
    bool zeros = false;

    bool operator==(const FormatOptions&) const = default;
};

// The clipboard layout of the options panel. A ClipboardOptions{} is that of a first start:
// its values are the defaults of the settings' key table (Settings.cpp), hslUnits off.
struct ClipboardOptions {
    ClipboardOptions();

    FormatOptions rgb, rgbHex, hsl;
    bool hslUnits = false; // "Unités": a degree sign after the hue, "%" after S and L
    std::string paletteHeader, paletteSep, paletteFooter;
    bool paletteVoid = false; // "Ignorer les vides": empty slots are left out

    bool operator==(const ClipboardOptions&) const = default;
};

// Red, green and blue as two upper-case hex digits each, joined by single spaces: "FF 80 00".
std::string HexText(TAlphaColor Color);

// Decimal digits left-padded with "0" to three characters (0 -> "000", 42 -> "042").
// Values above 999 keep all their digits.
std::string Pad3(unsigned Value);

// The option fields' escapes: "\t" -> tab, "\r" -> CR LF, then every "%" doubled, so the
// result can stand in a pattern. Lower-case letters only; any other backslash stays.
std::string ExpandEscapes(std::string_view Text);

// Only the "\t" and "\r" escapes: for the palette's framing texts, which are joined to the
// result as they are and never filled, so their "%" stay single.
std::string ExpandLineEscapes(std::string_view Text);

// Fills a pattern. Knows exactly "%u", "%.3u" (at least three digits), "%x", "%.2x"
// (upper-case hex, at least two digits) and "%%" (one "%"). The number directives take
// Numbers in order; a number directive beyond the last number, and any other "%" (a lone
// one, "%d", "%5u"...), are copied as they stand. Nothing else is interpreted.
std::string FillPattern(std::string_view Pattern, std::initializer_list<unsigned> Numbers);

// The clipboard text of a colour: RGB Hexa when IsHex, else RGB when IsRGB, else HSL
// (hue 0..360, saturation and lightness 0..100, rounded half to even). Color 0 asks for
// the unfilled pattern, with every "%" the user typed still doubled.
std::string BuildColorText(TAlphaColor Color, bool IsHex, bool IsRGB,
                           const ClipboardOptions& Options);

// The whole palette in the RGB (IsHex false) or RGB Hexa format: each kept slot's text,
// joined by the palette separator and framed by the palette prefix and suffix. An empty
// slot is left out when paletteVoid is set, else written as black.
std::string PaletteText(const std::array<TAlphaColor, 9>& Slots /*slot 1 at index 0*/, bool IsHex,
                        const ClipboardOptions& Options);

// The decimal field in RGB mode: "255, 128, 000".
std::string DecimalRgbText(TAlphaColor Color);

// The decimal field in HSL mode, from the sliders' fractions: "030° 100% 050%".
std::string DecimalHslText(float MainH, float MainS, float MainL);

// The info bubble: "Vide" for EmptyColor, else three lines joined by CR LF: the hex groups,
// the decimal bytes, and hue, saturation, lightness ("30° 100% 50%"), none zero-padded.
std::string ColorInfoText(TAlphaColor Color);

} // namespace tintaro
