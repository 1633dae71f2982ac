// Palette files: what the writer gives for the nine slots, what the reader keeps of real-world
// files, every refusal, and that a written file reads back as the same slots.
#include "core/GimpPalette.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace tintaro;

namespace {
using Colors = std::vector<TAlphaColor>;
using Slots = std::array<TAlphaColor, 9>;
// Marks a slot with no colour. The writer gives it no line, so its position is lost in the file
// and later colours move up when it is read back.
constexpr TAlphaColor E = EmptyColor;
} // namespace

TEST(GimpPalette, WritesHeaderAndOneLinePerFilledSlot) {
    // Slots 0, 2 and 8 are filled, so three colour lines follow the header. 0xFFFF8000 splits into
    // 255, 128 and 0, each padded to three columns, then come a tab and the colour's name, which
    // the default options lay out as #FF 80 00.
    const Slots slots = {0xFFFF8000, E, 0xFF0A0B0C, E, E, E, E, E, 0xFFFFFFFF};
    EXPECT_EQ(GimpPaletteText(slots, ClipboardOptions{}, "Été"), "GIMP Palette\n"
                                                                 "Name: Été\n"
                                                                 "Columns: 9\n"
                                                                 "255 128   0\t#FF 80 00\n"
                                                                 " 10  11  12\t#0A 0B 0C\n"
                                                                 "255 255 255\t#FF FF FF\n");
    // With nothing to write the header still comes out whole. A file of header lines alone is one
    // the reader refuses, as the Refusals test shows.
    EXPECT_EQ(GimpPaletteText(Slots{E, E, E, E, E, E, E, E, E}, ClipboardOptions{}, "Tintaro"),
              "GIMP Palette\nName: Tintaro\nColumns: 9\n");
}

// Each export is named after its file, so programs that list palettes by name tell them apart.
TEST(GimpPalette, NameComesFromTheFileName) {
    // The folder and one .gpl ending go before the blanks are trimmed: "  bleu  .gpl" first
    // becomes "  bleu  ", then "bleu". A name that ends up empty falls back to Tintaro, so the
    // Name: line has something to show.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/léa/Palettes/Été 2026.gpl", "Été 2026"},
        {"ciel.gpl", "ciel"},
        {"/tmp/CIEL.GPL", "CIEL"},           // the ending in any case
        {"/tmp/ciel.gpl.gpl", "ciel.gpl"},   // one ending only
        {"/tmp/ciel.txt", "ciel.txt"},       // another ending stays
        {"/tmp/ciel", "ciel"},
        {"/tmp/a.gpl/ciel.gpl", "ciel"},     // the folder's name is not the file's
        {"/tmp/.gpl", "Tintaro"},            // nothing left
        {"", "Tintaro"},
        {"/tmp/  bleu  .gpl", "bleu"},       // trimmed, as GIMP trims it when reading
        {"/tmp/a\nb\tc.gpl", "a b c"},       // a line break in a file name stays on the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GimpPaletteNameOf(c.path), c.name);
    }
}

// Whatever the name holds, the header keeps its lines and the colours read back.
TEST(GimpPalette, NameStaysOnItsLine) {
    // A single filled slot, so that a second colour read back could come only from the name.
    const Slots slots = {0xFF0102FF, E, E, E, E, E, E, E, E};
    struct Case {
        // A line break turns into a space before the ends are trimmed. That is why "\r\n" alone
        // leaves nothing and gets the fallback name, just as the empty name does.
        std::string name, header;
    } cases[] = {
        {"rouge\n5 5 5", "Name: rouge 5 5 5\n"},
        {"\r\n", "Name: Tintaro\n"},
        {"", "Name: Tintaro\n"},
        {" à part ", "Name: à part\n"},
    };
    for (const Case& c : cases) {
        const std::string text = GimpPaletteText(slots, ClipboardOptions{}, c.name);
        EXPECT_EQ(text, "GIMP Palette\n" + c.header + "Columns: 9\n  1   2 255\t#01 02 FF\n");
        // If the break in "rouge\n5 5 5" reached the file, 5 5 5 would be read as a colour line
        // and the list would hold two entries instead of one.
        EXPECT_EQ(ReadGimpPalette(text).colors, Colors{0xFF0102FF});
    }
}

TEST(GimpPalette, NamesFollowTheHexaCopyFormAndStayOnTheirLine) {
    // In the second case the escapes are a backslash and a letter, as the user types them. Header,
    // separators and footer all become spaces, and those at the ends are dropped, which leaves "1
    // 2 FF". With zeros off, 01 and 02 lose their padding; the decimal columns before the tab are
    // not affected.
    struct Case {
        const char* what;
        std::string header, sep, footer;
        bool zeros;
        std::string line;
    } cases[] = {
        {"the user's own layout", "0x", "", "", true, "  1   2 255\t0x0102FF\n"},
        {"escapes for new lines and tabs become spaces", "\\r", "\\t", "\\r", false,
         "  1   2 255\t1 2 FF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardOptions o;
        o.rgbHex = {c.header, c.sep, c.footer, c.zeros};
        const Slots slots = {0xFF0102FF, E, E, E, E, E, E, E, E};
        const std::string text = GimpPaletteText(slots, o, "p");
        const std::string head = "GIMP Palette\nName: p\nColumns: 9\n";
        // Stops the test if the header differs, since substr throws when its start lies past the
        // end of the text.
        ASSERT_TRUE(text.starts_with(head));
        EXPECT_EQ(text.substr(head.size()), c.line);
    }
}

TEST(GimpPalette, ReadsRealWorldFiles) {
    // An expected colour carries full alpha, which the file does not store: "0 51 102" becomes
    // 0xFF003366. Numbers are decimal even with leading zeros, so 0255 is 255 and not octal, and a
    // sign is accepted as long as the value stays in range, as with +4 and -0.
    struct Case {
        const char* what;
        std::string text;
        Colors colors;
    } cases[] = {
        {"as GIMP writes it, with its header comments",
         "GIMP Palette\n"
         "Name: Plage\n"
         "Columns: 4\n"
         "#\n"
         "# Exported from GIMP\n"
         "#\n"
         "255 255 255\tBlanc\n"
         "  0  51 102\tUntitled\n"
         "214 178  77\tSable mouillé\n",
         {0xFFFFFFFF, 0xFF003366, 0xFFD6B24D}},
        {"more than nine colours: the first nine",
         [] {
             // Colour i is (i, 2i, 3i), so the ninth is 9 18 27, or 0xFF09121B. The eleven after
             // it are valid, the largest number being 60, and are dropped without a refusal.
             std::string t = "GIMP Palette\nName: Web\nColumns: 16\n#\n";
             for (int i = 1; i <= 20; ++i)
                 t += std::to_string(i) + " " + std::to_string(i * 2) + " " +
                      std::to_string(i * 3) + "\tcolour " + std::to_string(i) + "\n";
             return t;
         }(),
         {0xFF010203, 0xFF020406, 0xFF030609, 0xFF04080C, 0xFF050A0F, 0xFF060C12, 0xFF070E15,
          0xFF081018, 0xFF09121B}},
        {"CR LF, no Name: nor Columns:, names with spaces, tabs between numbers",
         "GIMP Palette\r\n\r\n 12\t34\t56\tDeep sea blue  \r\n7 8 9 Name with   spaces\r\n",
         {0xFF0C2238, 0xFF070809}},
        {"as another drawing program writes it: comments between colours, no names",
         "\xEF\xBB\xBFGIMP Palette\nName: Inkscape default\nColumns: 3\n# generated\n"
         "128 0 0\n# greys\n\n128 128 128\n",
         {0xFF800000, 0xFF808080}},
        {"old Macintosh line ends and a trailing blank line",
         "GIMP Palette\r1 1 1\r2 2 2\r\r",
         {0xFF010101, 0xFF020202}},
        {"black and repeats skipped, and not counted among the nine",
         "GIMP Palette\n0 0 0\tBlack\n1 2 3\n0 0 0\n1 2 3\tagain\n+4 5 6\n",
         {0xFF010203, 0xFF040506}},
        {"zeros padded and a negative zero", "GIMP Palette\n007 -0 0255\n", {0xFF0700FF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GimpPaletteRead got = ReadGimpPalette(c.text);
        // An empty refusal means success, so dropping surplus, black or repeated colours must not
        // set one.
        EXPECT_EQ(got.refusal, "");
        EXPECT_EQ(got.colors, c.colors);
    }
}

TEST(GimpPalette, Refusals) {
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;
    } cases[] = {
        {"empty file", "", "Pas une palette GIMP"},
        {"another format", "#FF8000\n#00FF00\n", "Pas une palette GIMP"},
        {"header not first", "\nGIMP Palette\n1 2 3\n", "Pas une palette GIMP"},
        {"header misspelt", "GIMP palette\n1 2 3\n", "Pas une palette GIMP"},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "Pas une palette GIMP"},
        {"header only", "GIMP Palette\nName: Vide\nColumns: 0\n#\n",
         "Aucune couleur dans la palette"},
        {"black only", "GIMP Palette\n0 0 0\tBlack\n  0   0   0\n",
         "Aucune couleur dans la palette"},
        {"a number past 255", "GIMP Palette\n1 2 3\n10 256 0\n",
         "Nombre hors de 0 à 255 (ligne 3)"},
        {"a negative number", "GIMP Palette\r\n-1 0 0\r\n", "Nombre hors de 0 à 255 (ligne 2)"},
        {"a huge number", "GIMP Palette\n1 1 99999999999999999999999\n",
         "Nombre hors de 0 à 255 (ligne 2)"},
        {"out of range after nine colours",
         [] {
             std::string t = "GIMP Palette\n";
             for (int i = 1; i <= 10; ++i)
                 t += "1 1 " + std::to_string(i) + "\n";
             return t + "300 0 0\n";
         }(),
         "Nombre hors de 0 à 255 (ligne 12)"},
        {"two numbers", "GIMP Palette\n1 2\n", "Ligne incomprise (ligne 2)"},
        {"a number glued to its name", "GIMP Palette\n1 2 3red\n", "Ligne incomprise (ligne 2)"},
        {"hex instead of decimal", "GIMP Palette\nFF 80 00\n", "Ligne incomprise (ligne 2)"},
        {"decimals", "GIMP Palette\n1.5 2 3\n", "Ligne incomprise (ligne 2)"},
        {"an unknown header", "GIMP Palette\nAuthor: me\n1 2 3\n", "Ligne incomprise (ligne 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GimpPaletteRead got = ReadGimpPalette(c.text);
        EXPECT_EQ(got.refusal, c.refusal);
        // A refusal is all or nothing: in "a number past 255" the good colour 1 2 3 comes before
        // the bad line and must not be handed out either.
        EXPECT_TRUE(got.colors.empty());
    }
}

TEST(GimpPalette, WrittenSlotsReadBackInOrder) {
    // The colours are distinct and none is pure black, because the reader would skip repeats and
    // black. 0xFF000001 is the nearest to black that must survive.
    const Slots slots = {0xFF123456, E, 0xFFFFFFFF, 0xFF010000, E, 0xFFABCDEF, E, E, 0xFF000001};
    for (bool zeros : {false, true}) {
        ClipboardOptions o;
        // A layout meant to disturb the reader: a tab, a #, line breaks and percent signs, all in
        // the name part. The three numbers before it must still be read the same way.
        o.rgbHex = {"\\t# ", "\\r", " %%", zeros};
        const GimpPaletteRead got = ReadGimpPalette(GimpPaletteText(slots, o, "p"));
        EXPECT_EQ(got.refusal, "");
        // The order is kept but the gaps are not: slots 0, 2, 3, 5 and 8 come back as entries 0 to
        // 4.
        EXPECT_EQ(got.colors, (Colors{0xFF123456, 0xFFFFFFFF, 0xFF010000, 0xFFABCDEF, 0xFF000001}));
    }
}
