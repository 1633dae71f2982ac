/*
 * Writes palette slots as a GIMP palette text and reads such a text back into at most nine
 * colours. Reading goes line by line: nextLine cuts a line and moves the position on, trimmed
 * strips its ends, parseColor classes what is left, and the first bad line ends the read with a
 * refusal. Writing passes names through oneLine, so that a line break inside a name cannot split
 * the entry.
 */
#include "core/GimpPalette.h"

#include <algorithm>
#include <cstdio>

namespace tintaro {

namespace {

bool isPaletteBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool isPaletteDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isPaletteBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isPaletteBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The next line of Text from Pos, without its end (LF, CR LF or a lone CR); Pos moves past it.
std::string_view nextLine(std::string_view Text, std::size_t& Pos) {
    const std::size_t start = Pos;
    std::size_t end = start;
    while (end < Text.size() && Text[end] != '\n' && Text[end] != '\r')
        ++end;
    Pos = end;
    if (Pos < Text.size()) {
        // CR LF counts as one line end; stopping after the CR would yield an extra empty line and
        // put the line numbers in refusals out of step.
        if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n')
            ++Pos;
        ++Pos;
    }
    return Text.substr(start, end - start);
}

// A name's text as it may stand on one line of the file.
std::string oneLine(std::string name) {
    // The cast matters where char is signed: the bytes of an accented UTF-8 letter are negative
    // there and would pass as below 0x20.
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return std::string(trimmed(name));
}

std::string nameOf(TAlphaColor Color, const ClipboardOptions& Options) {
    return oneLine(BuildColorText(Color, true, true, Options));
}

constexpr std::string_view DefaultName = "Tintaro";

enum class Parsed { Color, Malformed, OutOfRange };

// "R G B" then nothing or blanks and a name. A sign or a number past 255 is out of range;
// the digits' value is capped as it is read, so a long number costs no more than its length.
Parsed parseColor(std::string_view Line, TAlphaColor& Out) {
    unsigned channels[3] = {0, 0, 0};
    bool outOfRange = false;
    std::size_t i = 0;
    for (unsigned& channel : channels) {
        while (i < Line.size() && isPaletteBlank(Line[i]))
            ++i;
        bool negative = false;
        if (i < Line.size() && (Line[i] == '-' || Line[i] == '+')) {
            negative = Line[i] == '-';
            ++i;
        }
        if (i >= Line.size() || !isPaletteDigit(Line[i]))
            return Parsed::Malformed;
        unsigned value = 0;
        while (i < Line.size() && isPaletteDigit(Line[i])) {
            // The cap prevents overflow and still lies above 255, so a capped number stays out of
            // range: 99999 is read as 9, 99, 999, 1000, 1000.
            value = std::min(value * 10 + unsigned(Line[i] - '0'), 1000u);
            ++i;
        }
        // A number must end at a blank or at the end of the line, so "12a" and "1.5" are malformed
        // rather than read as 12 and 1.
        if (i < Line.size() && !isPaletteBlank(Line[i]))
            return Parsed::Malformed;
        // A minus is accepted before zero, so "-0" is read as 0.
        if (value > 255 || (negative && value != 0))
            outOfRange = true;
        channel = value;
    }
    // Decided only after all three numbers are read, so a malformed line is reported as such even
    // when an earlier number is too large: "300 x 0" is Malformed.
    if (outOfRange)
        return Parsed::OutOfRange;
    Out = ComposeColor(std::uint8_t(channels[0]), std::uint8_t(channels[1]),
                       std::uint8_t(channels[2]), 255);
    return Parsed::Color;
}

GimpPaletteRead refused(std::string Why) {
    GimpPaletteRead out;
    out.refusal = std::move(Why);
    return out;
}

std::string onLine(const char* What, std::size_t Line) {
    return std::string(What) + " (ligne " + std::to_string(Line) + ")";
}

} // namespace

std::string GimpPaletteNameOf(std::string_view Path) {
    if (const std::size_t slash = Path.rfind('/'); slash != std::string_view::npos)
        Path.remove_prefix(slash + 1);
    constexpr std::string_view ending = ".gpl";
    // The size test keeps Path.end() - 4 inside the text. Only the path's letters are folded, as
    // ending is already lower case.
    if (Path.size() >= ending.size() &&
        std::equal(ending.begin(), ending.end(), Path.end() - ending.size(),
                   [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); }))
        Path.remove_suffix(ending.size());
    const std::string name = oneLine(std::string(Path));
    return name.empty() ? std::string(DefaultName) : name;
}

std::string GimpPaletteText(const std::array<TAlphaColor, 9>& Slots,
                            const ClipboardOptions& Options, std::string_view Name) {
    std::string name = oneLine(std::string(Name));
    if (name.empty())
        name = DefaultName;
    std::string out = "GIMP Palette\nName: " + name + "\nColumns: 9\n";
    for (TAlphaColor color : Slots) {
        // The file holds no slot positions, so gaps close up: colours in slots 1 and 3 are read
        // back as the first two.
        if (color == EmptyColor)
            continue;
        // Three numbers of three digits, two spaces, the tab and the NUL take 13 bytes.
        char numbers[16];
        std::snprintf(numbers, sizeof numbers, "%3u %3u %3u\t", unsigned(RedOf(color)),
                      unsigned(GreenOf(color)), unsigned(BlueOf(color)));
        out += numbers;
        out += nameOf(color, Options);
        out += '\n';
    }
    return out;
}

GimpPaletteRead ReadGimpPalette(std::string_view Text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // Must come before the first line is compared, or the mark would make "GIMP Palette" fail to
    // match.
    if (Text.starts_with(bom))
        Text.remove_prefix(bom.size());
    std::size_t pos = 0;
    const std::string_view first = trimmed(nextLine(Text, pos));
    if (first != "GIMP Palette")
        return refused("Pas une palette GIMP");

    GimpPaletteRead out;
    std::size_t lineNo = 1;
    while (pos < Text.size()) {
        const std::string_view line = trimmed(nextLine(Text, pos));
        ++lineNo;
        // Header lines are skipped wherever they stand, and their values are not used.
        if (line.empty() || line.front() == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:"))
            continue;
        TAlphaColor color = 0;
        switch (parseColor(line, color)) {
        case Parsed::Malformed:
            return refused(onLine("Ligne incomprise", lineNo));
        case Parsed::OutOfRange:
            return refused(onLine("Nombre hors de 0 à 255", lineNo));
        case Parsed::Color:
            // Every line is still checked once nine colours are kept.
            if (out.colors.size() < 9 && color != EmptyColor &&
                std::find(out.colors.begin(), out.colors.end(), color) == out.colors.end())
                out.colors.push_back(color);
            break;
        }
    }
    if (out.colors.empty())
        return refused("Aucune couleur dans la palette");
    return out;
}

} // namespace tintaro
