/*
 * Checks how typed or pasted text becomes a colour, and what the user is told when it does not.
 * Most tests are tables of Case rows: read() turns the row's mode into the reader's two flags, and
 * check() compares the colour, the change to the message and the message text. Further tests feed
 * the reader the texts the program itself writes, and look up which palette slot already holds a
 * colour.
 */
#include "core/ColorReader.h"
#include "core/ColorText.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace tintaro;

namespace {

enum Mode { Dec, Hex, Hsl };

ReadOutcome read(std::string_view text, Mode mode) {
    // Dec passes false and true, Hex true and true, Hsl false and false; hexadecimal digits are
    // thus only tested together with RGB.
    return ReadColorText(text, mode == Hex, mode != Hsl);
}

std::string hex(TAlphaColor c) {
    char buf[16];
    // Eight digits keep the alpha visible; with the prefix and the final NUL they need 11 of the
    // 16 bytes.
    std::snprintf(buf, sizeof buf, "0x%08X", c);
    return buf;
}

struct Case {
    Mode mode;
    // A std::string and not a C string, because some rows contain NUL bytes that must reach the
    // reader.
    std::string text;
    // Zero is free to mean no colour since the colours expected here have alpha 0xFF: even black
    // is 0xFF000000.
    TAlphaColor want; // 0: no colour
    MessageChange change;
    std::string message;
};

void check(const Case& c) {
    const ReadOutcome got = read(c.text, c.mode);
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " text \"" + c.text + "\"");
    if (c.want == 0) {
        EXPECT_FALSE(got.color.has_value()) << hex(got.color.value_or(0));
    } else {
        // A failed ASSERT leaves only check(), so the remaining rows of the table still run.
        ASSERT_TRUE(got.color.has_value());
        EXPECT_EQ(hex(*got.color), hex(c.want));
    }
    EXPECT_EQ(got.change, c.change);
    EXPECT_EQ(got.message, c.message);
}

// In these tables a colour that was read clears the message and a refusal shows one, except for
// the silent refusals, which leave the old message standing.
constexpr MessageChange Leave = MessageChange::Leave;
constexpr MessageChange Clear = MessageChange::Clear;
constexpr MessageChange Show = MessageChange::Show;

std::string tooLarge(const std::string& token) {
    return "Nombre trop grand (" + token + ")";
}

} // namespace

TEST(ColorReader, DecimalRgb) {
    // A number has at most nine digits. "0000000012" splits into 000000001 and 2, which gives
    // 0xFF010200, and "1234567890" is refused for its first nine digits. Signs and other
    // characters only separate, so "-5" is 5. Channels without a number are 0.
    const Case cases[] = {
        {Dec, "rgb(255, 128, 0)", 0xFFFF8000u, Clear, ""},
        {Dec, "255,128,0", 0xFFFF8000u, Clear, ""},
        {Dec, "255 128 0", 0xFFFF8000u, Clear, ""},
        {Dec, "255, 128, 000", 0xFFFF8000u, Clear, ""}, // the display form reads back
        {Dec, "030° 100% 050%", 0xFF1E6432u, Clear, ""},
        {Dec, "12", 0xFF0C0000u, Clear, ""},
        {Dec, "12 34", 0xFF0C2200u, Clear, ""},
        {Dec, "-5", 0xFF050000u, Clear, ""},
        {Dec, "1 2 3 4", 0xFF010203u, Clear, ""},
        {Dec, "1 2 3 999999", 0xFF010203u, Clear, ""}, // the rest is not read
        {Dec, "0 0 0", 0xFF000000u, Clear, ""},
        {Dec, "000000255", 0xFFFF0000u, Clear, ""}, // one number, leading zeros allowed
        {Dec, "ff 10 20", 0xFF0A1400u, Clear, ""},  // letters are not decimal digits
        {Dec, "256 0 0", 0, Show, tooLarge("256")},
        {Dec, "0 0 256", 0, Show, tooLarge("256")},
        {Dec, "1 999 2", 0, Show, tooLarge("999")},
        {Dec, "1234567890", 0, Show, tooLarge("123456789")},
        // the tenth digit starts the next number
        {Dec, "0000000012", 0xFF010200u, Clear, ""},
        {Dec, "", 0, Show, "Pas de nombres"},
        {Dec, "rgb(, , )", 0, Show, "Pas de nombres"},
        {Dec, "°%-+.", 0, Show, "Pas de nombres"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(ColorReader, Hexadecimal) {
    // The first group's length decides. Six digits are a whole colour, three are doubled one by
    // one ("f80" is FF 88 00), and other lengths are one channel by value, so "00FF" is 255 but
    // "0100" is 256 and too large. In "0xFF8000" the 0 is already a channel, so the six digits
    // after the x come too late.
    const Case cases[] = {
        {Hex, "FF 80 00", 0xFFFF8000u, Clear, ""},
        {Hex, "ff8000", 0xFFFF8000u, Clear, ""},
        {Hex, "#FF8000", 0xFFFF8000u, Clear, ""},
        {Hex, "ff8000 12", 0xFFFF8000u, Clear, ""},
        {Hex, "#ff8000 zzz 12345678901", 0xFFFF8000u, Clear, ""},
        {Hex, "f80", 0xFFFF8800u, Clear, ""},
        {Hex, "1FF", 0xFF11FFFFu, Clear, ""},
        {Hex, "aBc", 0xFFAABBCCu, Clear, ""},
        {Hex, "00FF 0 0", 0xFFFF0000u, Clear, ""},
        {Hex, "F", 0xFF0F0000u, Clear, ""},
        {Hex, "1 2", 0xFF010200u, Clear, ""},
        {Hex, "fe dc ba 98", 0xFFFEDCBAu, Clear, ""},
        {Hex, "gg 10 20", 0xFF102000u, Clear, ""},
        {Hex, "1FFF 0 0", 0, Show, tooLarge("$1FFF")},
        {Hex, "0 0 0100", 0, Show, tooLarge("$0100")},
        {Hex, "FFFFFFFF", 0, Show, tooLarge("$FFFFFFFF")},
        {Hex, "123456789", 0, Show, tooLarge("$123456789")},
        {Hex, "FFFFFFFFFFFF", 0, Show, tooLarge("$FFFFFFFFF")},
        // a later colour group refuses silently
        {Hex, "12 345", 0, Leave, ""},
        {Hex, "12 34 567890", 0, Leave, ""},
        {Hex, "0xFF8000", 0, Leave, ""},
        {Hex, "xyz", 0, Show, "Pas de nombres"},
        {Hex, "", 0, Show, "Pas de nombres"},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(ColorReader, Hsl) {
    // At saturation 50 and lightness 20 the low channels are 0.1 * 255 = 25.5, right between 0x19
    // and 0x1A, so the smallest float difference between hue 0 and hue 360 shows in the result.
    const Case cases[] = {
        {Hsl, "30° 100% 50%", 0xFFFF8000u, Clear, ""},
        {Hsl, "hsl(30, 100%, 50%)", 0xFFFF8000u, Clear, ""},
        {Hsl, "210 50 40", 0xFF336699u, Clear, ""},
        {Hsl, "0 100 50", 0xFFFF0000u, Clear, ""},
        {Hsl, "360 100 50", 0xFFFF0000u, Clear, ""},
        // 360 is a full turn, not 0: at rounding boundaries they differ
        {Hsl, "360 50 20", 0xFF4D1919u, Clear, ""},
        {Hsl, "0 50 20", 0xFF4D191Au, Clear, ""},
        {Hsl, "120", 0xFF000000u, Clear, ""}, // missing S and L are 0
        {Hsl, "120 100", 0xFF000000u, Clear, ""},
        {Hsl, "0 150 50", 0, Show, tooLarge("150")},
        {Hsl, "0 50 150", 0, Show, tooLarge("150")},
        {Hsl, "0 101", 0, Show, tooLarge("101")},
        {Hsl, "999999999 100 100", 0xFFFFFFFFu, Clear, ""}, // the hue has no upper limit
        {Hsl, "%", 0, Show, "Pas de nombres"},
    };
    for (const auto& c : cases)
        check(c);
}

// Every hue means its angle: beyond a turn it is the colour of the same angle below 360.
TEST(ColorReader, HueBeyondOneTurnMeansItsAngle) {
    // 400 stands for 40 degrees: green is 40 / 60 of 255 = 170, or AA. 500 stands for 140, where
    // blue is 20 / 60 of 255 = 85, or 55.
    struct HueCase {
        const char* text;
        TAlphaColor want;
    } cases[] = {
        {"400 100 50", 0xFFFFAA00u},  {"500 100 50", 0xFF00FF55u}, {"720 100 50", 0xFFFF0000u},
        {"1000 100 50", 0xFFAA00FFu}, {"1080 50 20", 0xFF4D191Au}, // three turns: the colour of 0
    };
    for (const auto& c : cases) {
        const ReadOutcome got = read(c.text, Hsl);
        ASSERT_TRUE(got.color.has_value()) << c.text;
        EXPECT_EQ(hex(*got.color), hex(c.want)) << c.text;
    }
    for (long long hue = 0; hue < 360; ++hue)
        for (long long turns : {1, 2, 7, 2777776}) {
            if (hue == 0 && turns == 1)
                continue; // 360 is a full turn, tested above
            const std::string text = std::to_string(hue + 360 * turns) + " 65 40";
            const ReadOutcome got = read(text, Hsl);
            EXPECT_EQ(got.color, read(std::to_string(hue) + " 65 40", Hsl).color) << text;
        }
}

// Bytes that are not ASCII digits never count: NULs, invalid UTF-8, non-ASCII digits.
TEST(ColorReader, OddBytesAreSeparators) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL. The literals are cut into pieces because an escape
    // would otherwise swallow the digits behind it: "\0" before "34" would become the single
    // character \034.
    const Case cases[] = {
        {Dec,
         "12\0"s
         "34\0"s
         "56",
         0xFF0C2238u, Clear, ""},
        {Dec,
         "\xff\xfe"
         "1\xc3"
         "2\x80"
         "3",
         0xFF010203u, Clear, ""},
        {Dec, "\xd9\xa1\xd9\xa2 \xef\xbc\x91", 0, Show, "Pas de nombres"}, // Arabic, fullwidth
        {Dec, "\xc2\xb2\xc2\xb9", 0, Show, "Pas de nombres"},              // superscripts
        {Hex,
         "\0"s
         "abc",
         0xFFAABBCCu, Clear, ""},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(ColorReader, LongInputs) {
    // A million separators must neither count as numbers nor keep the reader from the digits
    // behind them.
    const std::string noDigits(1 << 20, '#');
    check({Dec, noDigits, 0, Show, "Pas de nombres"});
    check({Dec, noDigits + "1 2 3", 0xFF010203u, Clear, ""});
    std::string digits(1 << 20, '0');
    check({Dec, digits, 0xFF000000u, Clear, ""});
    digits.back() = '7';
    // Three channels are complete before the long run starts, so neither its length nor its last
    // digit matters.
    check({Hex, "1 2 3 " + digits, 0xFF010203u, Clear, ""});
}

// Texts the program writes with its default formats read back to the same colour.
TEST(ColorReader, DefaultClipboardTextsReadBack) {
    const ClipboardOptions o;
    long long wrong = 0;
    // The step of 1803 visits 9306 colours and changes all three channels along the way.
    for (TAlphaColor rgb = 0; rgb <= 0xFFFFFFu; rgb += 0x00070Bu) {
        const TAlphaColor c = 0xFF000000u | rgb;
        // An empty optional differs from every colour, so a refused text counts as wrong just like
        // a wrong colour.
        wrong += read(BuildColorText(c, false, true, o), Dec).color != c;
        wrong += read(BuildColorText(c, true, true, o), Hex).color != c;
        wrong += read(HexText(c), Hex).color != c;
        wrong += read(DecimalRgbText(c), Dec).color != c;
        float h, s, l;
        ColorToHsl(c, h, s, l);
        const ShownHsl sh = ShowHsl(h, s, l);
        // The HSL text carries only the shown numbers, which need not give c back exactly. The
        // expected colour is therefore built from those numbers.
        wrong += read(BuildColorText(c, false, false, o), Hsl).color !=
                 HslToColor(HueFraction(sh.hue), PercentFraction(sh.saturation),
                            PercentFraction(sh.lightness));
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ColorReader, PaletteTarget) {
    // Slots are numbered from 1, index 0 being slot 1, and 0 means not found. When several slots
    // hold the colour the lowest wins, so slots 2 and 5 give 2.
    std::array<TAlphaColor, 9> slots;
    slots.fill(0xFF111111u);
    slots[1] = 0xFFFF8000u; // slot 2
    slots[4] = 0xFFFF8000u; // slot 5
    EXPECT_EQ(PaletteSlotOf(slots, 0xFFFF8000u), 2);
    EXPECT_EQ(PaletteSlotOf(slots, 0xFF111111u), 1);
    EXPECT_EQ(PaletteSlotOf(slots, 0xFF123456u), 0);
    EXPECT_EQ(PaletteSlotOf(slots, EmptyColor), 0);
    slots[2] = EmptyColor; // slot 3 empty: black is "already there"
    slots[8] = EmptyColor;
    EXPECT_EQ(PaletteSlotOf(slots, EmptyColor), 3);
    slots[0] = 0xFF000001u;
    // Slots 1 to 3 now hold other colours, so the first match moves on to slot 4.
    EXPECT_EQ(PaletteSlotOf(slots, 0xFF111111u), 4);
    slots.fill(0xFF222222u);
    slots[8] = 0xFF333333u;
    EXPECT_EQ(PaletteSlotOf(slots, 0xFF333333u), 9);

    EXPECT_EQ(DuplicateColorMessage(2), "Couleur déjà dans la palette (2)");
    EXPECT_EQ(DuplicateColorMessage(9), "Couleur déjà dans la palette (9)");
}
