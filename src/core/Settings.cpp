#include "core/Settings.h"

#include <cstdio>
#include <string_view>
#include <variant>

namespace tintaro {

namespace {

// How a value stands in the file.
enum class Form {
    Integer,        // decimal; not a number reads as the default
    NonZeroInteger, // the same, but 0 is not written: the value stored before stays
    Edge,           // an integer that may be absent: not stored or not a number
    Boolean,        // "1" or "0", read as an integer, true when not 0
    Text,           // as typed
    MainColor,      // RRGGBB
    PaletteColors,  // nine groups RRGGBB followed by a comma
    Zoom,           // "2" for the 29 x 25 capture size, "1" otherwise
};

using Field = std::variant<long long Settings::*, std::optional<long long> Settings::*,
                           bool Settings::*, std::string Settings::*, TAlphaColor Settings::*,
                           std::array<TAlphaColor, PaletteSlots> Settings::*>;

struct Key {
    const char* section;
    const char* key;
    Form form;
    const char* def; // the default as it would stand in the file; nullptr for Edge
    Field field;
};

// Every key, in the order it is written.
const Key keys[] = {
    {"Window", "Top", Form::Edge, nullptr, &Settings::top},
    {"Window", "Left", Form::Edge, nullptr, &Settings::left},
    {"Window", "Width", Form::Integer, "0", &Settings::width},
    {"Colors", "Main", Form::MainColor, "ABCDEF", &Settings::mainColor},
    {"Colors", "Palette", Form::PaletteColors, "", &Settings::palette},
    {"Colors", "Gradient", Form::NonZeroInteger, "0", &Settings::gradient},
    {"Colors", "IsRGB", Form::Boolean, "1", &Settings::isRGB},
    {"Options", "RGBHeader", Form::Text, "", &Settings::rgbHeader},
    {"Options", "RGBSep", Form::Text, ",", &Settings::rgbSep},
    {"Options", "RGBFooter", Form::Text, "", &Settings::rgbFooter},
    {"Options", "RGBZeros", Form::Boolean, "0", &Settings::rgbZeros},
    {"Options", "RGBHHeader", Form::Text, "#", &Settings::rgbhHeader},
    {"Options", "RGBHSep", Form::Text, " ", &Settings::rgbhSep},
    {"Options", "RGBHFooter", Form::Text, "", &Settings::rgbhFooter},
    {"Options", "RGBHZeros", Form::Boolean, "1", &Settings::rgbhZeros},
    {"Options", "HSLHeader", Form::Text, "", &Settings::hslHeader},
    {"Options", "HSLSep", Form::Text, ",", &Settings::hslSep},
    {"Options", "HSLFooter", Form::Text, "", &Settings::hslFooter},
    {"Options", "HSLZeros", Form::Boolean, "0", &Settings::hslZeros},
    {"Options", "PaletteHeader", Form::Text, "", &Settings::paletteHeader},
    {"Options", "PaletteSep", Form::Text, ";", &Settings::paletteSep},
    {"Options", "PaletteFooter", Form::Text, "", &Settings::paletteFooter},
    {"Options", "PaletteVoid", Form::Boolean, "1", &Settings::paletteVoid},
    {"Options", "Zoom", Form::Zoom, "1", &Settings::zoom29},
};

// Six hexadecimal digits as an opaque colour; nullopt for anything else.
std::optional<TAlphaColor> sixDigits(std::string_view text) {
    if (text.size() != 6)
        return std::nullopt;
    TAlphaColor rgb = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            return std::nullopt;
        rgb = rgb << 4 | digit;
    }
    return 0xFF000000u | rgb;
}

std::string digitsOf(TAlphaColor c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

std::array<TAlphaColor, PaletteSlots> paletteFrom(std::string_view text) {
    std::array<TAlphaColor, PaletteSlots> slots;
    for (std::size_t n = 0; n < slots.size(); ++n) {
        const std::size_t at = 7 * n;
        slots[n] =
            at < text.size() ? sixDigits(text.substr(at, 6)).value_or(EmptyColor) : EmptyColor;
    }
    return slots;
}

std::string paletteText(const std::array<TAlphaColor, PaletteSlots>& slots) {
    std::string text;
    for (TAlphaColor c : slots)
        text += digitsOf(c) + ',';
    return text;
}

void load(const IniFile& ini, const Key& k, Settings& s) {
    switch (k.form) {
    case Form::Integer:
    case Form::NonZeroInteger:
        s.*std::get<long long Settings::*>(k.field) =
            ini.ReadInteger(k.section, k.key, ParseIniInteger(k.def).value_or(0));
        break;
    case Form::Edge: {
        const auto v = ini.ReadValue(k.section, k.key);
        s.*std::get<std::optional<long long> Settings::*>(k.field) =
            v ? ParseIniInteger(*v) : std::nullopt;
        break;
    }
    case Form::Boolean:
        s.*std::get<bool Settings::*>(k.field) =
            ini.ReadBool(k.section, k.key, ParseIniInteger(k.def).value_or(0) != 0);
        break;
    case Form::Text:
        s.*std::get<std::string Settings::*>(k.field) = ini.ReadString(k.section, k.key, k.def);
        break;
    case Form::MainColor:
        s.*std::get<TAlphaColor Settings::*>(k.field) =
            sixDigits(ini.ReadString(k.section, k.key, k.def)).value_or(*sixDigits(k.def));
        break;
    case Form::PaletteColors:
        s.*std::get<std::array<TAlphaColor, PaletteSlots> Settings::*>(k.field) =
            paletteFrom(ini.ReadString(k.section, k.key, k.def));
        break;
    case Form::Zoom:
        s.*std::get<bool Settings::*>(k.field) = ini.ReadString(k.section, k.key, k.def) == "2";
        break;
    }
}

void save(IniFile& ini, const Key& k, const Settings& s) {
    switch (k.form) {
    case Form::Integer:
        ini.WriteInteger(k.section, k.key, s.*std::get<long long Settings::*>(k.field));
        break;
    case Form::NonZeroInteger:
        if (const long long v = s.*std::get<long long Settings::*>(k.field); v != 0)
            ini.WriteInteger(k.section, k.key, v);
        break;
    case Form::Edge:
        if (const auto v = s.*std::get<std::optional<long long> Settings::*>(k.field))
            ini.WriteInteger(k.section, k.key, *v);
        break;
    case Form::Boolean:
        ini.WriteBool(k.section, k.key, s.*std::get<bool Settings::*>(k.field));
        break;
    case Form::Text:
        ini.WriteString(k.section, k.key, s.*std::get<std::string Settings::*>(k.field));
        break;
    case Form::MainColor:
        ini.WriteString(k.section, k.key, digitsOf(s.*std::get<TAlphaColor Settings::*>(k.field)));
        break;
    case Form::PaletteColors:
        ini.WriteString(
            k.section, k.key,
            paletteText(s.*std::get<std::array<TAlphaColor, PaletteSlots> Settings::*>(k.field)));
        break;
    case Form::Zoom:
        ini.WriteString(k.section, k.key, s.*std::get<bool Settings::*>(k.field) ? "2" : "1");
        break;
    }
}

} // namespace

Settings LoadSettings(const IniFile& ini) {
    Settings s;
    for (const Key& k : keys)
        load(ini, k, s);
    return s;
}

void SaveSettings(IniFile& ini, const Settings& s) {
    for (const Key& k : keys)
        save(ini, k, s);
}

Settings LoadSettingsFile(const std::string& path) {
    return LoadSettings(IniFile::Load(path));
}

bool SaveSettingsFile(const std::string& path, const Settings& s) {
    IniFile ini = IniFile::Load(path);
    if (ini.LoadFailed())
        return false; // its content could not be kept
    SaveSettings(ini, s);
    return ini.Save(path);
}

std::string SettingsPathFor(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = executablePath.rfind('.');
    if (dot != std::string::npos && dot > name)
        return executablePath.substr(0, dot) + ".ini";
    return executablePath + ".ini";
}

} // namespace tintaro
