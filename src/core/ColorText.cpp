/*
 * Writes colours as text, mostly in two steps: a pattern is put together from the user's framing
 * texts and number directives, then FillPattern replaces the directives in one pass from left to
 * right. The framing texts must go through ExpandEscapes before they join a pattern, because its
 * doubled "%" keeps what the user typed from being taken for a directive. The palette's own
 * framing texts are added after the filling and go through ExpandLineEscapes instead. All digits,
 * padded or not, come from AppendNumber.
 */
#include "core/ColorText.h"

#include <limits>

namespace tintaro {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Digits are produced lowest first and then copied out backwards, so zeros added at the end of buf
// come out in front: 42 in base 10 with three digits is stored as "240" and written as "042". The
// buffer has room for an unsigned in base 2, the longest case; MinDigits must not exceed its size.
void AppendNumber(std::string& Out, unsigned Value, unsigned Base, std::size_t MinDigits) {
    char buf[std::numeric_limits<unsigned>::digits + 1];
    std::size_t n = 0;
    // The body runs at least once, so 0 still gives one digit.
    do {
        buf[n++] = HexDigits[Value % Base];
        Value /= Base;
    } while (Value != 0);
    for (; n < MinDigits; ++n)
        buf[n] = '0';
    while (n > 0)
        Out += buf[--n];
}

// A shown number (never negative in practice) as the unsigned the patterns take.
unsigned Shown(long long Value) {
    if (Value < 0)
        return 0;
    if (Value > std::numeric_limits<unsigned>::max())
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(Value);
}

ShownHsl ShownOf(TAlphaColor Color) {
    float H, S, L;
    ColorToHsl(Color, H, S, L);
    return ShowHsl(H, S, L);
}

std::string ExpandTabsAndBreaks(std::string_view Text, bool DoublePercent) {
    std::string out;
    out.reserve(Text.size() + 8);
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        // The bounds test comes before the look at the next character, so a backslash that ends
        // the text is copied as it is.
        if (c == '\\' && i + 1 < Text.size() && Text[i + 1] == 't') {
            out += '\t';
            ++i;
        } else if (c == '\\' && i + 1 < Text.size() && Text[i + 1] == 'r') {
            out += "\r\n";
            ++i;
        } else if (c == '%' && DoublePercent) {
            // A typed "%u" becomes "%%u" here, which FillPattern turns back into the literal "%u"
            // without using up a number.
            out += "%%";
        } else {
            out += c;
        }
    }
    return out;
}

const FormatOptions& ChosenFormat(bool IsHex, bool IsRGB, const ClipboardOptions& Options) {
    if (IsHex)
        return Options.rgbHex;
    return IsRGB ? Options.rgb : Options.hsl;
}

} // namespace

std::string HexText(TAlphaColor Color) {
    std::string out;
    AppendNumber(out, RedOf(Color), 16, 2);
    out += ' ';
    AppendNumber(out, GreenOf(Color), 16, 2);
    out += ' ';
    AppendNumber(out, BlueOf(Color), 16, 2);
    return out;
}

std::string Pad3(unsigned Value) {
    std::string out;
    AppendNumber(out, Value, 10, 3);
    return out;
}

std::string ExpandEscapes(std::string_view Text) {
    return ExpandTabsAndBreaks(Text, true);
}

std::string ExpandLineEscapes(std::string_view Text) {
    return ExpandTabsAndBreaks(Text, false);
}

std::string FillPattern(std::string_view Pattern, std::initializer_list<unsigned> Numbers) {
    struct Directive {
        std::string_view text;
        unsigned base;
        std::size_t minDigits;
    };
    static constexpr Directive Directives[] = {
        {"%u", 10, 1}, {"%.3u", 10, 3}, {"%x", 16, 1}, {"%.2x", 16, 2}};

    std::string out;
    out.reserve(Pattern.size() + 16);
    auto next = Numbers.begin();
    std::size_t i = 0;
    while (i < Pattern.size()) {
        const std::string_view rest = Pattern.substr(i);
        // The doubled "%" must be tested before the directives and skipped whole. Otherwise the
        // second "%" of "%%u" would start a directive.
        if (rest.starts_with("%%")) {
            out += '%';
            i += 2;
            continue;
        }
        const Directive* found = nullptr;
        if (rest.front() == '%') {
            // No directive is the beginning of another, so at most one matches and the order of
            // the table does not matter.
            for (const Directive& d : Directives)
                if (rest.starts_with(d.text))
                    found = &d;
        }
        if (found && next != Numbers.end()) {
            AppendNumber(out, *next++, found->base, found->minDigits);
            i += found->text.size();
        } else if (found) {
            out += found->text; // no number left for it: stays as it stands
            i += found->text.size();
        } else {
            out += rest.front();
            ++i;
        }
    }
    return out;
}

std::string BuildColorText(TAlphaColor Color, bool IsHex, bool IsRGB,
                           const ClipboardOptions& Options) {
    const FormatOptions& format = ChosenFormat(IsHex, IsRGB, Options);
    const char* number = IsHex ? (format.zeros ? "%.2x" : "%x") : (format.zeros ? "%.3u" : "%u");
    const bool units = !IsHex && !IsRGB && Options.hslUnits;
    const std::string_view unit1 = units ? "°" : "";
    // The percent sign is doubled because it goes into the pattern; the degree sign has no meaning
    // there and stands as it is.
    const std::string_view unit2 = units ? "%%" : "";
    const std::string sep = ExpandEscapes(format.sep);

    std::string pattern = ExpandEscapes(format.header);
    pattern.append(number).append(unit1).append(sep);
    pattern.append(number).append(unit2).append(sep);
    pattern.append(number).append(unit2);
    pattern += ExpandEscapes(format.footer);
    // PaletteText relies on this early return: it asks for the pattern once with 0, then fills it
    // for each slot it keeps.
    if (Color == 0)
        return pattern;

    if (IsHex || IsRGB)
        return FillPattern(pattern, {RedOf(Color), GreenOf(Color), BlueOf(Color)});
    const ShownHsl hsl = ShownOf(Color);
    return FillPattern(pattern, {Shown(hsl.hue), Shown(hsl.saturation), Shown(hsl.lightness)});
}

std::string PaletteText(const std::array<TAlphaColor, 9>& Slots, bool IsHex,
                        const ClipboardOptions& Options) {
    const std::string pattern = BuildColorText(0, IsHex, true, Options);
    const std::string sep = ExpandLineEscapes(Options.paletteSep);
    std::string list;
    for (TAlphaColor slot : Slots) {
        // Without paletteVoid an empty slot goes through the same filling as the others, so the
        // position of a text in the list still tells its slot.
        if (Options.paletteVoid && slot == EmptyColor)
            continue;
        list += FillPattern(pattern, {RedOf(slot), GreenOf(slot), BlueOf(slot)});
        list += sep;
    }
    // The last separator is cut off; an empty list stays empty.
    list.resize(list.size() >= sep.size() ? list.size() - sep.size() : 0);
    return ExpandLineEscapes(Options.paletteHeader) + list +
           ExpandLineEscapes(Options.paletteFooter);
}

std::string DecimalRgbText(TAlphaColor Color) {
    return Pad3(RedOf(Color)) + ", " + Pad3(GreenOf(Color)) + ", " + Pad3(BlueOf(Color));
}

// The fractions go straight to ShowHsl. Building a TAlphaColor first and reading it back, as
// ShownOf does, could change the numbers through rounding to bytes.
std::string DecimalHslText(float MainH, float MainS, float MainL) {
    const ShownHsl hsl = ShowHsl(MainH, MainS, MainL);
    return Pad3(Shown(hsl.hue)) + "° " + Pad3(Shown(hsl.saturation)) + "% " +
           Pad3(Shown(hsl.lightness)) + "%";
}

std::string ColorInfoText(TAlphaColor Color) {
    if (Color == EmptyColor)
        return "Vide";
    const ShownHsl hsl = ShownOf(Color);
    // The six numbers must stay in the order of the directives: three bytes first, then hue,
    // saturation and lightness.
    return HexText(Color) + "\r\n" +
           FillPattern("%u, %u, %u\r\n%u° %u%% %u%%",
                       {RedOf(Color), GreenOf(Color), BlueOf(Color), Shown(hsl.hue),
                        Shown(hsl.saturation), Shown(hsl.lightness)});
}

} // namespace tintaro
