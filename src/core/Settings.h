#pragma once
// Everything Tintaro keeps between runs, and how it stands in the settings file: sections
// "Window", "Colors" and "Options". One table in Settings.cpp lists every key with its
// section, type and default; LoadSettings and SaveSettings both walk it.

#include "core/Color.h"
#include "core/ColorText.h"
#include "core/IniFile.h"

#include <array>
#include <optional>
#include <string>

namespace tintaro {

inline constexpr int PaletteSlots = 9;

// A Settings{} holds what a first start uses: each value as the key table in Settings.cpp
// reads it from a file without the key (Left and Top absent).
struct Settings {
    Settings();

    // "Window"
    long long width{};                  // not a number reads as 0
    std::optional<long long> left, top; // absent when not stored or not a number
    // "Colors"
    std::array<TAlphaColor, PaletteSlots> palette{}; // slot 1 first
    TAlphaColor mainColor{};
    bool isRGB{};
    long long gradient{}; // the mixer's slot as stored; 0 when off
    // "Options": the clipboard formats, texts as typed. Their hslUnits is not stored: it is
    // off when loaded and not written.
    ClipboardOptions clipboard;
    bool zoom29{};      // the 29 x 25 capture size; 15 x 13 otherwise
    int sampleSize = 1; // a pick's sample: the pixel (1) or the N x N mean, N odd up to 11

    bool operator==(const Settings&) const = default;
};

// Every key read; absent keys take their defaults. Hand-edited values give:
// - "Main": exactly six hexadecimal digits (either case) are the opaque colour; anything
//   else (shorter, longer, other characters) is the default ABCDEF.
// - "Palette": slot n is the six characters from index 7(n-1), read as an opaque colour
//   when they are six hexadecimal digits; a group cut short, missing or holding other
//   characters is an empty slot ("FF" and fewer than six digits is no opaque colour).
//   000000 is an empty slot too, as black can't be stored.
// - "Zoom": "2" is the 29 x 25 size, any other text 15 x 13.
// - "Sample": the decimal digits of 1, 3, 5, 7, 9 or 11 (ParseSampleSize); anything else
//   ("4", "13", "-3", "5x", a blank inside quotation marks, nothing) is 1, the pixel alone.
// - Option texts: cut to their field's length (OptionTextLimit), ill-formed UTF-8 as U+FFFD.
//   The clipboard options' hslUnits is off.
Settings LoadSettings(const IniFile& ini);

// Writes every key: Window Top, Left, Width (an absent Left or Top is not written);
// Colors Main (six upper-case digits), Palette (nine groups of six digits and a comma,
// 63 characters), Gradient (only when not 0, so an earlier slot stays stored), IsRGB;
// the options, then Zoom ("2" or "1") and Sample (the size in decimal, "1" to "11").
void SaveSettings(IniFile& ini, const Settings& s);

// The settings in the file at path; defaults when there is no file or it can't be read.
Settings LoadSettingsFile(const std::string& path);

// Loads the file at path anew to keep its other content, writes every key and saves it
// atomically. False, the file untouched, when it exists but can't be read or replaced.
bool SaveSettingsFile(const std::string& path, const Settings& s);

// The most UTF-16 units the option field holding text takes (6): text is one of the texts of
// options (a prefix, separator or suffix), found by its address; 0 for any other string.
// Loading cuts longer hand-edited texts to it, so what is used and saved is what the field
// would hold.
std::size_t OptionTextLimit(const ClipboardOptions& options, const std::string& text);

// The settings file beside the program at executablePath (bytes, as the system names it), or
// nullopt when they must go to the user's own folder: the program's folder is not the user's,
// others may write into it, the user may not, or the program is installed (its menu entry in
// ../share/applications).
std::optional<std::string> SettingsBesideExecutable(const std::string& executablePath);

// The settings file of a program: its path with the extension replaced by ".ini", or
// ".ini" added when the file name has none ("/opt/tintaro/tintaro" -> ".../tintaro.ini").
std::string SettingsPathFor(const std::string& executablePath);

} // namespace tintaro
