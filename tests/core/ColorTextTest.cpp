/*
 * Checks the colour texts for display and for the clipboard. Display texts are built from a colour
 * or from slider fractions. Clipboard texts go through a pattern: header, separator and footer
 * have their escapes expanded and percent signs doubled, directives for the three numbers stand
 * between them, and filling puts in the numbers and makes the doubled signs single again.
 * PaletteText joins such colour texts inside a frame of its own. The stages are checked alone
 * first, then combined.
 */
#include "core/ColorText.h"

#include <gtest/gtest.h>

using namespace tintaro;

namespace {

// The zero channel tells padded output from plain: 000 or 00 against a single 0.
constexpr TAlphaColor Orange = 0xFFFF8000u;

ShownHsl shown(TAlphaColor c) {
    float h, s, l;
    ColorToHsl(c, h, s, l);
    return ShowHsl(h, s, l);
}

FormatOptions format(std::string header, std::string sep, std::string footer, bool zeros) {
    return {std::move(header), std::move(sep), std::move(footer), zeros};
}

} // namespace

TEST(ColorText, DisplayTextsOfOrange) {
    float h, s, l;
    ColorToHsl(Orange, h, s, l);
    EXPECT_EQ(HexText(Orange), "FF 80 00");
    EXPECT_EQ(DecimalRgbText(Orange), "255, 128, 000");
    EXPECT_EQ(DecimalHslText(h, s, l), "030° 100% 050%");
    // This text leaves its decimals unpadded, unlike the two calls above it, and parts its lines
    // with CR LF.
    EXPECT_EQ(ColorInfoText(Orange), "FF 80 00\r\n255, 128, 0\r\n30° 100% 50%");
}

TEST(ColorText, DisplayTextsAtTheEdges) {
    EXPECT_EQ(HexText(0xFF0A0B0Cu), "0A 0B 0C");
    EXPECT_EQ(HexText(0x00FFFFFFu), "FF FF FF"); // alpha never shown
    EXPECT_EQ(DecimalRgbText(0xFF000709u), "000, 007, 009");
    // a hue just below one turn shows as 360, not 0
    float h, s, l;
    ColorToHsl(0xFFFF0001u, h, s, l);
    EXPECT_EQ(DecimalHslText(h, s, l), "360° 100% 050%");
    // the sliders' own fractions are shown, not recomputed from a colour
    EXPECT_EQ(DecimalHslText(1.0f, 0.0f, 1.0f), "360° 000% 100%");
    EXPECT_EQ(ColorInfoText(EmptyColor), "Vide");
    // Blue 1 alone has lightness 1/510, shown as 0%, yet its saturation is 1/1 = 100% and its hue
    // is 240: they come from the exact fractions, not from the rounded lightness.
    EXPECT_EQ(ColorInfoText(0xFF000001u), "00 00 01\r\n0, 0, 1\r\n240° 100% 0%");
    EXPECT_EQ(ColorInfoText(0xFFFFFFFFu), "FF FF FF\r\n255, 255, 255\r\n0° 0% 100%");
}

TEST(ColorText, Pad3) {
    struct Case {
        unsigned value;
        const char* want;
    } cases[] = {{0, "000"},
                 {7, "007"},
                 {42, "042"},
                 {360, "360"},
                 {999, "999"},
                 {1000, "1000"},
                 {4294967295u, "4294967295"}};
    for (const auto& c : cases)
        EXPECT_EQ(Pad3(c.value), c.want) << c.value;
}

TEST(ColorText, ExpandsEscapes) {
    struct Case {
        const char* typed;
        const char* full;  // ExpandEscapes
        const char* lines; // ExpandLineEscapes
    } cases[] = {
        {"", "", ""},
        {"\\t", "\t", "\t"},
        {"\\r", "\r\n", "\r\n"},
        {"a\\tb\\rc", "a\tb\r\nc", "a\tb\r\nc"},
        {"\\T\\R", "\\T\\R", "\\T\\R"},             // lower case only
        {"\\n\\x\\\\", "\\n\\x\\\\", "\\n\\x\\\\"}, // other backslashes stay
        {"\\\\t", "\\\t", "\\\t"},                  // the second backslash starts the escape
        {"\\t\\t\\", "\t\t\\", "\t\t\\"},           // a trailing backslash stays
        {"\\", "\\", "\\"},
        {"5%", "5%%", "5%"},
        {"%%\\r%", "%%%%\r\n%%", "%%\r\n%"},
        {"\\%t", "\\%%t", "\\%t"}, // the percent sign is not a letter t
    };
    // The two functions differ in the percent sign: ExpandEscapes doubles it because its result
    // becomes part of a pattern that is filled later, so "5%" gives "5%%", while ExpandLineEscapes
    // leaves it single.
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandEscapes(c.typed), c.full) << c.typed;
        EXPECT_EQ(ExpandLineEscapes(c.typed), c.lines) << c.typed;
    }
}

TEST(ColorText, FillsOnlyTheKnownDirectives) {
    struct Case {
        const char* pattern;
        const char* want;
    } cases[] = {
        {"%u,%u,%u", "255,128,0"},
        {"%.3u %.3u %.3u", "255 128 000"},
        {"%x %x %x", "FF 80 0"},
        {"#%.2x%.2x%.2x", "#FF8000"},
        {"%%u %u", "%u 255"}, // "%%" first, then the directive
        {"100%% %u", "100% 255"},
        {"%", "%"}, // a lone percent sign stays
        {"a%", "a%"},
        {"%d %s %n %5u %.3x %.2u %X", "%d %s %n %5u %.3x %.2u %X"}, // others stay as they stand
        {"%u %u %u %u %.3u %%", "255 128 0 %u %.3u %"},             // no fourth number: stays
        {"%%%u", "%255"},
        {"%%%", "%%"},
        {"°%u°", "°255°"},
        {"", ""},
    };
    // Reading goes left to right and each directive takes the next number. In "%%%u" the first two
    // signs become one, then %u gives 255. Once the numbers run out, directives stay as typed,
    // while "%%" still becomes "%".
    for (const auto& c : cases)
        EXPECT_EQ(FillPattern(c.pattern, {255, 128, 0}), c.want) << c.pattern;
    // The digits asked for are a minimum, so 4095 under %.2x comes out whole as FFF.
    EXPECT_EQ(FillPattern("%.3u|%.2x|%x", {1000, 4095, 0xFFFFFFFFu}), "1000|FFF|FFFFFFFF");
    EXPECT_EQ(FillPattern("%u-%u", {}), "%u-%u");
}

TEST(ColorText, ClipboardTextsOfOrange) {
    struct Case {
        bool isHex, isRGB;
        FormatOptions options;
        bool units;
        const char* pattern;
        const char* text;
    } cases[] = {
        {true, true, format("#", "", "", true), false, "#%.2x%.2x%.2x", "#FF8000"},
        {true, false, format("#", " ", "", false), false, "#%x %x %x", "#FF 80 0"},
        {false, true, format("", ",", "", false), false, "%u,%u,%u", "255,128,0"},
        {false, true, format("", "\\t", "", true), false, "%.3u\t%.3u\t%.3u", "255\t128\t000"},
        {false, true, format("", ",", "5%", false), false, "%u,%u,%u5%%", "255,128,05%"},
        {false, false, format("hsl(", ", ", ")", false), true, "hsl(%u°, %u%%, %u%%)",
         "hsl(30°, 100%, 50%)"},
        {false, false, format("hsl(", ", ", ")", true), false, "hsl(%.3u, %.3u, %.3u)",
         "hsl(030, 100, 050)"},
        {false, true, format("", ",", "\\r", false), false, "%u,%u,%u\r\n", "255,128,0\r\n"},
        // a percent sign in every field stays single once filled
        {false, true, format("%", "%", "%", false), false, "%%%u%%%u%%%u%%", "%255%128%0%"},
        {true, true, format("%u", "%x", "%%", true), false, "%%u%.2x%%x%.2x%%x%.2x%%%%",
         "%uFF%x80%x00%%"},
        {false, false, format("%.3u", "%", "%", false), true, "%%.3u%u°%%%u%%%%%u%%%%",
         "%.3u30°%100%%50%%"},
    };
    for (const auto& c : cases) {
        // isHex is looked at first, so rgbHex is the format in use whatever isRGB says. A fresh
        // object per row keeps one row's format and units out of the next.
        ClipboardOptions o;
        o.hslUnits = c.units;
        (c.isHex ? o.rgbHex : c.isRGB ? o.rgb : o.hsl) = c.options;
        // Passing 0 gives back the unfilled pattern, so the pattern and its filling are checked
        // apart. A header "%u" stands in the pattern as "%%u", which fills to a literal "%u" and
        // uses up no number.
        EXPECT_EQ(BuildColorText(0, c.isHex, c.isRGB, o), c.pattern) << c.pattern;
        EXPECT_EQ(BuildColorText(Orange, c.isHex, c.isRGB, o), c.text) << c.pattern;
    }
}

TEST(ColorText, ClipboardTextsWithDefaultOptions) {
    const ClipboardOptions o;
    EXPECT_EQ(BuildColorText(Orange, false, true, o), "255,128,0");
    EXPECT_EQ(BuildColorText(Orange, true, true, o), "#FF 80 00");
    EXPECT_EQ(BuildColorText(Orange, false, false, o), "30,100,50");
    // units only belong to HSL
    ClipboardOptions u;
    u.hslUnits = true;
    EXPECT_EQ(BuildColorText(Orange, false, true, u), "255,128,0");
    EXPECT_EQ(BuildColorText(Orange, true, false, u), "#FF 80 00");
    // HSL numbers are the bubble's, a hue just below a turn included
    const ShownHsl sh = shown(0xFF123456u);
    // The expected text is made from ShowHsl's numbers, so the clipboard must round as the display
    // does.
    EXPECT_EQ(BuildColorText(0xFF123456u, false, false, o), std::to_string(sh.hue) + "," +
                                                                std::to_string(sh.saturation) +
                                                                "," + std::to_string(sh.lightness));
    EXPECT_EQ(BuildColorText(0xFFFF0001u, false, false, o), "360,100,50");
}

TEST(ColorText, PaletteTexts) {
    std::array<TAlphaColor, 9> slots;
    slots.fill(EmptyColor);
    slots[0] = 0xFFFF0000u;
    slots[2] = 0xFF00FF00u;

    ClipboardOptions o; // RGB pattern %u,%u,%u and separator ";"
    // With paletteVoid left at its default, empty slots are skipped together with their separator:
    // slot 1 leaves no gap between slots 0 and 2.
    EXPECT_EQ(PaletteText(slots, false, o), "255,0,0;0,255,0");
    o.paletteVoid = false;
    EXPECT_EQ(PaletteText(slots, false, o),
              "255,0,0;0,0,0;0,255,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0");

    ClipboardOptions framed;
    framed.paletteHeader = "50%[";
    framed.paletteSep = "\\r";
    framed.paletteFooter = "]\\t%";
    // The frame's escapes are expanded, and its percent signs come out once, as typed.
    EXPECT_EQ(PaletteText(slots, true, framed), "50%[#FF 00 00\r\n#00 FF 00]\t%");
    framed.paletteSep = "";
    // With no separator the texts simply touch: 255,0,0 and 0,255,0 read as 255,0,00,255,0.
    EXPECT_EQ(PaletteText(slots, false, framed), "50%[255,0,00,255,0]\t%");

    std::array<TAlphaColor, 9> empty;
    empty.fill(EmptyColor);
    EXPECT_EQ(PaletteText(empty, false, framed), "50%[]\t%");
    framed.paletteSep = "long separator";
    // With no colour to write, even a separator longer than the header must not cut into the
    // frame.
    EXPECT_EQ(PaletteText(empty, false, framed), "50%[]\t%");
    EXPECT_EQ(PaletteText(slots, false, framed), "50%[255,0,0long separator0,255,0]\t%");

    // the user's percent signs in the colour format are filled back to single ones
    ClipboardOptions percent;
    percent.rgb = format("", "%", "%", false);
    // Each colour ends with its own footer "%" before the ";" that joins it to the next.
    EXPECT_EQ(PaletteText(slots, false, percent), "255%0%0%;0%255%0%");
}
