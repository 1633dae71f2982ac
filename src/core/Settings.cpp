#include "core/Settings.h"

#include "core/AreaSample.h"
#include "core/BuildInfo.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <utility>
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
    SampleSize,     // decimal, 1 to 11 odd; anything else reads as the default
};

template <class Member> struct MemberOf;
template <class Class, class T> struct MemberOf<T Class::*> { using Owner = Class; };

// Where a key's value lives: reached from the settings, or for the clipboard formats from
// their options alone (so a ClipboardOptions is filled without a whole Settings).
template <class T> struct Place {
    T& (*inSettings)(Settings&) = nullptr;
    const T& (*readSettings)(const Settings&) = nullptr;
    T& (*inOptions)(ClipboardOptions&) = nullptr;
    const T& (*readOptions)(const ClipboardOptions&) = nullptr;
};

// The place at the end of a chain of members from Settings or ClipboardOptions:
// at<&Settings::width>(), at<&ClipboardOptions::rgb, &FormatOptions::header>().
// (A fold of the member-access operator: ((r.*First).*Rest1).*Rest2...)
template <auto First, auto... Rest> constexpr auto at() {
    using Root = typename MemberOf<decltype(First)>::Owner;
    using T = std::remove_cvref_t<decltype(((std::declval<Root&>().*First).*....*Rest))>;
    constexpr auto get = [](Root& r) -> T& { return ((r.*First).*....*Rest); };
    constexpr auto read = [](const Root& r) -> const T& { return ((r.*First).*....*Rest); };
    Place<T> p;
    if constexpr (std::is_same_v<Root, Settings>) {
        p.inSettings = get;
        p.readSettings = read;
    } else {
        static_assert(std::is_same_v<Root, ClipboardOptions>);
        p.inOptions = get;
        p.readOptions = read;
    }
    return p;
}

using Field =
    std::variant<Place<long long>, Place<std::optional<long long>>, Place<bool>, Place<std::string>,
                 Place<TAlphaColor>, Place<std::array<TAlphaColor, PaletteSlots>>, Place<int>>;

struct Key {
    const char* section;
    const char* key;
    Form form;
    const char* def; // the default as it would stand in the file; nullptr for Edge
    Field field;
    std::size_t maxLength = 0; // Text: the most UTF-16 units its option field takes
};

bool isOption(const Key& k) {
    return std::visit([](const auto& p) { return p.inOptions != nullptr; }, k.field);
}

// The value of key k in s.
template <class T> T& ref(const Key& k, Settings& s) {
    const Place<T>& p = std::get<Place<T>>(k.field);
    return p.inOptions ? p.inOptions(s.clipboard) : p.inSettings(s);
}
template <class T> const T& ref(const Key& k, const Settings& s) {
    const Place<T>& p = std::get<Place<T>>(k.field);
    return p.inOptions ? p.readOptions(s.clipboard) : p.readSettings(s);
}
// The value of a key of the clipboard formats (isOption) in o.
template <class T> T& ref(const Key& k, ClipboardOptions& o) {
    return std::get<Place<T>>(k.field).inOptions(o);
}

// What an option field takes (prefixes, separators, suffixes), counted as the fields count.
constexpr std::size_t OptionFieldLength = 6;

using O = ClipboardOptions;
using F = FormatOptions;

// Every key, in the order it is written: the one place each setting is named, with its
// default and, for the option texts, its length.
constexpr Key keys[] = {
    {"Window", "Top", Form::Edge, nullptr, at<&Settings::top>()},
    {"Window", "Left", Form::Edge, nullptr, at<&Settings::left>()},
    {"Window", "Width", Form::Integer, "0", at<&Settings::width>()},
    {"Colors", "Main", Form::MainColor, "ABCDEF", at<&Settings::mainColor>()},
    {"Colors", "Palette", Form::PaletteColors, "", at<&Settings::palette>()},
    {"Colors", "Gradient", Form::NonZeroInteger, "0", at<&Settings::gradient>()},
    {"Colors", "IsRGB", Form::Boolean, "1", at<&Settings::isRGB>()},
    {"Options", "RGBHeader", Form::Text, "", at<&O::rgb, &F::header>(), OptionFieldLength},
    {"Options", "RGBSep", Form::Text, ",", at<&O::rgb, &F::sep>(), OptionFieldLength},
    {"Options", "RGBFooter", Form::Text, "", at<&O::rgb, &F::footer>(), OptionFieldLength},
    {"Options", "RGBZeros", Form::Boolean, "0", at<&O::rgb, &F::zeros>()},
    {"Options", "RGBHHeader", Form::Text, "#", at<&O::rgbHex, &F::header>(), OptionFieldLength},
    {"Options", "RGBHSep", Form::Text, " ", at<&O::rgbHex, &F::sep>(), OptionFieldLength},
    {"Options", "RGBHFooter", Form::Text, "", at<&O::rgbHex, &F::footer>(), OptionFieldLength},
    {"Options", "RGBHZeros", Form::Boolean, "1", at<&O::rgbHex, &F::zeros>()},
    {"Options", "HSLHeader", Form::Text, "", at<&O::hsl, &F::header>(), OptionFieldLength},
    {"Options", "HSLSep", Form::Text, ",", at<&O::hsl, &F::sep>(), OptionFieldLength},
    {"Options", "HSLFooter", Form::Text, "", at<&O::hsl, &F::footer>(), OptionFieldLength},
    {"Options", "HSLZeros", Form::Boolean, "0", at<&O::hsl, &F::zeros>()},
    {"Options", "PaletteHeader", Form::Text, "", at<&O::paletteHeader>(), OptionFieldLength},
    {"Options", "PaletteSep", Form::Text, ";", at<&O::paletteSep>(), OptionFieldLength},
    {"Options", "PaletteFooter", Form::Text, "", at<&O::paletteFooter>(), OptionFieldLength},
    {"Options", "PaletteVoid", Form::Boolean, "1", at<&O::paletteVoid>()},
    {"Options", "Zoom", Form::Zoom, "1", at<&Settings::zoom29>()},
    {"Options", "Sample", Form::SampleSize, "1", at<&Settings::sampleSize>()},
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

// text as valid UTF-8 of at most maxUnits UTF-16 units, as a field of that length would hold
// it: cut before the first character that would not fit; each ill-formed sequence (its
// longest valid start, or one byte) becomes U+FFFD.
std::string limitedText(std::string_view text, std::size_t maxUnits) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string out;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t need = 0;
        unsigned char lower = 0x80, upper = 0xBF;
        if (lead < 0x80) {
            need = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            lower = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            upper = lead == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            lower = lead == 0xF0 ? 0x90 : 0x80;
            upper = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            need = SIZE_MAX; // never a lead byte
        }
        std::size_t end = i + 1;
        bool whole = need != SIZE_MAX;
        for (std::size_t k = 0; whole && k < need; ++k, ++end) {
            const auto next = end < text.size() ? static_cast<unsigned char>(text[end]) : 0;
            if (end >= text.size() || next < lower || next > upper)
                whole = false;
            lower = 0x80;
            upper = 0xBF;
            if (!whole)
                break;
        }
        const std::size_t width = whole && need == 3 ? 2 : 1;
        if (units + width > maxUnits)
            break;
        units += width;
        out += whole ? text.substr(i, end - i) : replacement;
        i = end;
    }
    return out;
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

// Reads key k from ini into s, a Settings or, for a key of the clipboard formats, their options.
template <class Root> void load(const IniFile& ini, const Key& k, Root& s) {
    switch (k.form) {
    case Form::Integer:
    case Form::NonZeroInteger:
        ref<long long>(k, s) =
            ini.ReadInteger(k.section, k.key, ParseIniInteger(k.def).value_or(0));
        break;
    case Form::Edge: {
        const auto v = ini.ReadValue(k.section, k.key);
        ref<std::optional<long long>>(k, s) = v ? ParseIniInteger(*v) : std::nullopt;
        break;
    }
    case Form::Boolean:
        ref<bool>(k, s) = ini.ReadBool(k.section, k.key, ParseIniInteger(k.def).value_or(0) != 0);
        break;
    case Form::Text:
        ref<std::string>(k, s) = limitedText(ini.ReadString(k.section, k.key, k.def), k.maxLength);
        break;
    case Form::MainColor:
        ref<TAlphaColor>(k, s) =
            sixDigits(ini.ReadString(k.section, k.key, k.def)).value_or(*sixDigits(k.def));
        break;
    case Form::PaletteColors:
        ref<std::array<TAlphaColor, PaletteSlots>>(k, s) =
            paletteFrom(ini.ReadString(k.section, k.key, k.def));
        break;
    case Form::Zoom:
        ref<bool>(k, s) = ini.ReadString(k.section, k.key, k.def) == "2";
        break;
    case Form::SampleSize:
        ref<int>(k, s) = ParseSampleSize(ini.ReadString(k.section, k.key, k.def))
                             .value_or(*ParseSampleSize(k.def));
        break;
    }
}

void save(IniFile& ini, const Key& k, const Settings& s) {
    switch (k.form) {
    case Form::Integer:
        ini.WriteInteger(k.section, k.key, ref<long long>(k, s));
        break;
    case Form::NonZeroInteger:
        if (const long long v = ref<long long>(k, s); v != 0)
            ini.WriteInteger(k.section, k.key, v);
        break;
    case Form::Edge:
        if (const auto v = ref<std::optional<long long>>(k, s))
            ini.WriteInteger(k.section, k.key, *v);
        break;
    case Form::Boolean:
        ini.WriteBool(k.section, k.key, ref<bool>(k, s));
        break;
    case Form::Text:
        ini.WriteString(k.section, k.key, ref<std::string>(k, s));
        break;
    case Form::MainColor:
        ini.WriteString(k.section, k.key, digitsOf(ref<TAlphaColor>(k, s)));
        break;
    case Form::PaletteColors:
        ini.WriteString(k.section, k.key,
                        paletteText(ref<std::array<TAlphaColor, PaletteSlots>>(k, s)));
        break;
    case Form::Zoom:
        ini.WriteString(k.section, k.key, ref<bool>(k, s) ? "2" : "1");
        break;
    case Form::SampleSize:
        ini.WriteInteger(k.section, k.key, ref<int>(k, s));
        break;
    }
}

} // namespace

// The defaults are what a file without the keys gives.
Settings::Settings() {
    const IniFile none;
    for (const Key& k : keys)
        if (!isOption(k)) // the clipboard's own are ClipboardOptions{}
            load(none, k, *this);
}

ClipboardOptions::ClipboardOptions() {
    const IniFile none;
    for (const Key& k : keys)
        if (isOption(k))
            load(none, k, *this);
}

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

std::size_t OptionTextLimit(const ClipboardOptions& options, const std::string& text) {
    for (const Key& k : keys)
        if (k.form == Form::Text && isOption(k) &&
            &std::get<Place<std::string>>(k.field).readOptions(options) == &text)
            return k.maxLength;
    return 0;
}

std::optional<std::string> SettingsBesideExecutable(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string folder = slash == 0 ? "/" : executablePath.substr(0, slash);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    // Nobody else may plant files there, and the file is replaced as a whole at each save.
    if (st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
        (st.st_mode & S_IWUSR) == 0 || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::nullopt;
    // An installed program (its menu entry beside it, under ../share) keeps the settings with
    // the user's, even when root could write into the program's folder.
    const std::string entry = folder + "/../share/applications/" + build::AppId + ".desktop";
    if (::access(entry.c_str(), F_OK) == 0)
        return std::nullopt;
    return SettingsPathFor(executablePath);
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
