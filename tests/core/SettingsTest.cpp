/*
 * Checks how settings travel between ini text and a Settings value, and what a missing or
 * unreadable key turns into. The in-memory tests parse text with fromText, write it with
 * savedText, and chain the two in roundTrip to compare a value with itself after a save and a
 * load. The SettingsFile fixture adds what needs a real disk: content that a save must keep, saves
 * that must be refused, and the folder where the settings may live. Results are often compared as
 * whole Settings values, so a key that disturbs another field fails as well.
 */
#include "core/Settings.h"
#include "core/BuildInfo.h"
#include "core/TintaroState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tintaro;
namespace fs = std::filesystem;

namespace {

// Parses in memory, with no disk involved. The text may hold a single key; whatever it leaves out
// is expected to come back as the default.
Settings fromText(const std::string& text) {
    return LoadSettings(IniFile::FromString(text));
}

// Saves into an empty IniFile, so the text holds only what SaveSettings itself writes. A test
// about keys already in the file has to bring its own IniFile.
std::string savedText(const Settings& s) {
    IniFile ini;
    SaveSettings(ini, s);
    return ini.ToString();
}

// Gives back an equal value only for what the file carries: hslUnits is lost on the way, for one.
Settings roundTrip(const Settings& s) {
    return fromText(savedText(s));
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an empty
// string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// An empty slot is stored as 000000, so a palette can't hold black: that group reads back as this
// value, while Main=000000 does read as opaque black.
constexpr TAlphaColor E = EmptyColor;

} // namespace

// Comparing with Settings{} alone would still pass if a default were changed by mistake, so the
// values are also spelled out one by one.
TEST(Settings, FirstStartGivesTheDefaults) {
    const Settings s = fromText("");
    EXPECT_EQ(s, Settings{});
    EXPECT_EQ(s.width, 0);
    // An absent position is nullopt and not 0, because 0 is a real place on the screen that a save
    // must keep.
    EXPECT_EQ(s.left, std::nullopt);
    EXPECT_EQ(s.top, std::nullopt);
    EXPECT_EQ(s.mainColor, 0xFFABCDEFu);
    EXPECT_TRUE(s.isRGB);
    EXPECT_EQ(s.gradient, 0);
    for (TAlphaColor c : s.palette)
        EXPECT_EQ(c, EmptyColor);
    EXPECT_EQ(s.clipboard.rgb.sep, ",");
    EXPECT_EQ(s.clipboard.rgbHex.header, "#");
    EXPECT_EQ(s.clipboard.rgbHex.sep, " ");
    EXPECT_TRUE(s.clipboard.rgbHex.zeros);
    EXPECT_FALSE(s.clipboard.rgb.zeros);
    EXPECT_EQ(s.clipboard.hsl.sep, ",");
    EXPECT_EQ(s.clipboard.paletteSep, ";");
    EXPECT_TRUE(s.clipboard.paletteVoid);
    EXPECT_FALSE(s.zoom29);
    EXPECT_EQ(s.sampleSize, 1);
    // The clipboard layout of a first start is the table's, Units off, also on its own and
    // in a new window's state.
    EXPECT_EQ(ClipboardOptions{}, s.clipboard);
    EXPECT_FALSE(s.clipboard.hslUnits);
    EXPECT_EQ(TintaroState{}.clipboard, s.clipboard);
    EXPECT_EQ(TintaroState{}.zoom29, s.zoom29);
}

// Equal texts show that no key is written for the units; the round trip shows that they come back
// off.
TEST(Settings, UnitsAreNotKept) {
    Settings s;
    s.clipboard.hslUnits = true;
    EXPECT_EQ(savedText(s), savedText(Settings{}));
    EXPECT_EQ(roundTrip(s), Settings{});
}

TEST(Settings, WritesEveryKeyInOrder) {
    Settings s;
    s.top = 270;
    s.left = 480;
    s.width = 480;
    s.mainColor = 0xFF0a0b0c;
    s.palette[0] = 0xFFFF8000;
    s.palette[8] = 0xFF123456;
    // The whole text is compared, so a new, renamed or moved key fails here. No Gradient line
    // appears, since gradient is still 0. Colours lose their alpha and are written as six capital
    // digits, and the palette ends with a comma. The blank RGBHSep is quoted, because blanks
    // around a bare value are dropped on reading.
    EXPECT_EQ(savedText(s), "[Window]\n"
                            "Top=270\n"
                            "Left=480\n"
                            "Width=480\n"
                            "[Colors]\n"
                            "Main=0A0B0C\n"
                            "Palette=FF8000,000000,000000,000000,000000,000000,000000,000000,"
                            "123456,\n"
                            "IsRGB=1\n"
                            "[Options]\n"
                            "RGBHeader=\n"
                            "RGBSep=,\n"
                            "RGBFooter=\n"
                            "RGBZeros=0\n"
                            "RGBHHeader=#\n"
                            "RGBHSep=\" \"\n"
                            "RGBHFooter=\n"
                            "RGBHZeros=1\n"
                            "HSLHeader=\n"
                            "HSLSep=,\n"
                            "HSLFooter=\n"
                            "HSLZeros=0\n"
                            "PaletteHeader=\n"
                            "PaletteSep=;\n"
                            "PaletteFooter=\n"
                            "PaletteVoid=1\n"
                            "Zoom=1\n"
                            "Sample=1\n");
    // From here a gradient other than 0 gets its key, and the two switches are written in their
    // other state: zoom29 is Zoom=2 when on and 1 when off.
    s.gradient = 3;
    s.zoom29 = true;
    s.isRGB = false;
    const IniFile ini = IniFile::FromString(savedText(s));
    EXPECT_EQ(ini.ReadValue("Colors", "Gradient"), "3");
    EXPECT_EQ(ini.ReadValue("Colors", "IsRGB"), "0");
    EXPECT_EQ(ini.ReadValue("Options", "Zoom"), "2");
    // Nine groups of six digits and a comma: 9 * 7 = 63.
    EXPECT_EQ(ini.ReadValue("Colors", "Palette")->size(), 63u);
    for (int n : {1, 3, 5, 7, 9, 11}) {
        s.sampleSize = n;
        EXPECT_EQ(IniFile::FromString(savedText(s)).ReadValue("Options", "Sample"),
                  std::to_string(n));
        EXPECT_EQ(roundTrip(s), s) << n;
    }
}

TEST(Settings, SavedSettingsReadBackUnchanged) {
    EXPECT_EQ(roundTrip(Settings{}), Settings{}); // the blank separator survives a restart
    Settings s;
    s.width = 1024;
    s.left = -300; // off the screen: kept as it is
    // Zero must come back as a set position, not as an absent one.
    s.top = 0;
    s.palette = {0xFFFFFFFF, E, 0xFF010203, E, E, E, E, 0xFFABCDEF, 0xFF000001};
    s.mainColor = 0xFFFEDCBA;
    s.isRGB = false;
    s.gradient = 8;
    s.clipboard.rgb.header = "rgb(";
    s.clipboard.rgb.sep = ", ";
    s.clipboard.rgb.footer = ")";
    s.clipboard.rgb.zeros = true;
    s.clipboard.rgbHex.header = "";
    s.clipboard.rgbHex.sep = "";
    s.clipboard.rgbHex.footer = " ";
    s.clipboard.rgbHex.zeros = false;
    // Values made of a quotation mark alone, here and in the footer below, must not be taken for
    // the quoting of the file.
    s.clipboard.hsl.header = "\"";
    // A backslash and a t, two characters, which must not turn into a tab.
    s.clipboard.hsl.sep = "\\t";
    s.clipboard.hsl.footer = "'";
    s.clipboard.hsl.zeros = true;
    s.clipboard.paletteHeader = "[";
    s.clipboard.paletteSep = " ; ";
    s.clipboard.paletteFooter = "]";
    s.clipboard.paletteVoid = false;
    s.zoom29 = true;
    s.sampleSize = 9;
    EXPECT_EQ(roundTrip(s), s);
}

// A gradient of 0 leaves the key alone instead of writing 0 over it. The next load therefore gives
// 4, not the 0 that was saved.
TEST(Settings, GradientZeroKeepsTheEarlierSlot) {
    IniFile ini = IniFile::FromString("[Colors]\nGradient=4\n");
    Settings s;
    s.gradient = 0; // the mixer is off at this close
    SaveSettings(ini, s);
    EXPECT_EQ(ini.ReadValue("Colors", "Gradient"), "4");
    EXPECT_EQ(LoadSettings(ini).gradient, 4);
}

// Only exactly six hex digits count, once the blanks around them are gone; anything else gives the
// default 0xFFABCDEF. Text that is too long is refused, not cut: FFFFFFFFFF would otherwise give
// white. "-12345" and "12 345" have the right length but hold a character that is no digit.
TEST(Settings, ReadsHandEditedMainColour) {
    struct Case {
        const char* text;
        TAlphaColor want;
    } cases[] = {
        {"FF0000", 0xFFFF0000}, {"12ab3C", 0xFF12AB3C},  {" 000000 ", 0xFF000000},
        {"ABCDE", 0xFFABCDEF},  {"ABCDEF0", 0xFFABCDEF}, {"FFFFFFFFFF", 0xFFABCDEF},
        {"GHIJKL", 0xFFABCDEF}, {"", 0xFFABCDEF},        {"#123456", 0xFFABCDEF},
        {"-12345", 0xFFABCDEF}, {"12 345", 0xFFABCDEF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromText(std::string("[Colors]\nMain=") + c.text).mainColor, c.want) << c.text;
}

// Slots sit at a fixed step of seven characters, so slot n starts at 7 * (n - 1) whatever the
// separators are. In "112233;-44556;778899" the second group is "-44556", which is no colour and
// leaves slot 2 empty, while slot 3 is still found at offset 14.
TEST(Settings, ReadsHandEditedPalette) {
    using P = std::array<TAlphaColor, PaletteSlots>;
    struct Case {
        const char* text;
        P want;
    } cases[] = {
        {"", {E, E, E, E, E, E, E, E, E}},
        {"000000,000000,000000,000000,000000,000000,000000,000000,000000,",
         {E, E, E, E, E, E, E, E, E}},
        {"112233,445566,778899,AABBCC,DDEEFF,ffffff,000001,100000,abcdef,",
         {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC, 0xFFDDEEFF, 0xFFFFFFFF, 0xFF000001,
          0xFF100000, 0xFFABCDEF}},
        // the last comma missing: slot 9 is still whole
        {"000000,000000,000000,000000,000000,000000,000000,000000,123456",
         {E, E, E, E, E, E, E, E, 0xFF123456}},
        // cut short in slot 2; slots 3 to 9 missing
        {"112233,4455", {0xFF112233, E, E, E, E, E, E, E, E}},
        {"11223", {E, E, E, E, E, E, E, E, E}},
        // characters that are not digits make that slot empty, and only that one
        {"112233,GG5566,778899,", {0xFF112233, E, 0xFF778899, E, E, E, E, E, E}},
        {"112233;-44556;778899", {0xFF112233, E, 0xFF778899, E, E, E, E, E, E}},
        // groups are read where they stand; the separators are not checked
        {"112233x445566y778899z", {0xFF112233, 0xFF445566, 0xFF778899, E, E, E, E, E, E}},
        // anything past the ninth group is ignored
        {"000000,000000,000000,000000,000000,000000,000000,000000,654321,FFFFFF,",
         {E, E, E, E, E, E, E, E, 0xFF654321}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromText(std::string("[Colors]\nPalette=") + c.text).palette, c.want) << c.text;
}

// A number that can't be read falls back to its default without touching its neighbours. Width and
// Top also take hex, as $200 = 512 and 0x10 = 16. Zoom is stricter: "02" is not 2, though
// quotation marks around the 2 are dropped.
TEST(Settings, ReadsHandEditedNumbersAndZoom) {
    struct Case {
        const char* text;
        Settings want;
    };
    // Builds the expected value from the defaults, so each row names only what its text should
    // change.
    const auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"[Window]\nWidth=abc\nLeft=abc\nTop=\n", Settings{}},
        {"[Window]\nWidth=$200\nLeft=-20\nTop=0x10\n", with([](Settings& s) {
             s.width = 512;
             s.left = -20;
             s.top = 16;
         })},
        {"[Colors]\nIsRGB=0\nGradient=12\n", with([](Settings& s) {
             s.isRGB = false;
             s.gradient = 12;
         })},
        {"[Colors]\nIsRGB=maybe\nGradient=x\n", Settings{}},
        {"[Options]\nZoom=2\n", with([](Settings& s) { s.zoom29 = true; })},
        {"[Options]\nZoom= '2' \n", with([](Settings& s) { s.zoom29 = true; })},
        {"[Options]\nZoom=3\n", Settings{}},
        {"[Options]\nZoom=02\n", Settings{}},
        {"[Options]\nZoom=\n", Settings{}},
        {"[options]\nrgbhsep=\nRGBHZEROS=0\n", with([](Settings& s) {
             s.clipboard.rgbHex.sep = "";
             s.clipboard.rgbHex.zeros = false;
         })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromText(c.text), c.want) << c.text;
}

// The sample size as typed: the digits of 1 to 11 odd, or the pixel alone. A file of a version
// without the key reads as the pixel.
TEST(Settings, ReadsHandEditedSampleSize) {
    // The value is matched as written, not as a number: $5 and 0x5 are refused here although Width
    // accepts hex, and an even or too large size falls back to 1 instead of moving to the nearest
    // valid one.
    struct Case {
        const char* line; // the line under [Options]; nullptr: no Sample key
        int want;
    } cases[] = {
        {nullptr, 1},         {"Sample=1", 1},    {"Sample=3", 3},
        {"Sample=5", 5},      {"Sample=7", 7},    {"Sample=9", 9},
        {"Sample=11", 11},    {"sample = 7 ", 7}, // key case and blanks around the value are the
                                                  // file's own
        {"Sample='9'", 9},                        // as are the quotation marks around it
        {"Sample=\" 5\"", 1},                     // a blank inside them is part of the value
        {"Sample=0", 1},      {"Sample=2", 1},    {"Sample=4", 1},
        {"Sample=12", 1},     {"Sample=13", 1},   {"Sample=111", 1},
        {"Sample=-3", 1},     {"Sample=+3", 1},   {"Sample=5x", 1},
        {"Sample=5.0", 1},    {"Sample=0x5", 1},  {"Sample=$5", 1},
        {"Sample=", 1},       {"Sample=abc", 1},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("[Options]\nZoom=2\n") + (c.line ? c.line : "");
        const Settings s = fromText(text);
        EXPECT_EQ(s.sampleSize, c.want) << text;
        EXPECT_TRUE(s.zoom29) << text; // the key next to it is read as ever
    }
}

// Gives each test a new folder of its own, so files and modes left by one can't affect another.
// The ini path is only named; a test that needs the file creates it.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tintaro-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir / "tintaro.ini";
    }
    // Removing an entry needs write permission on its folder, not on the file, so a file made
    // read-only by a test still goes. A folder whose mode was reduced needs its rights back first.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, path;
};

TEST_F(SettingsFile, SavesAndLoadsKeepingOtherContent) {
    EXPECT_EQ(LoadSettingsFile(path), Settings{}); // no file yet
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // save reads it.
    std::ofstream(path) << "; my notes\n[Colors]\nGradient=5\nMine=keep\n[Other]\nX=1\n";
    Settings s;
    s.width = 700;
    s.clipboard.rgbHex.sep = " ";
    ASSERT_TRUE(SaveSettingsFile(path, s));
    const std::string text = readFile(path);
    // rfind from position 0 can match only at the start, so this checks that the text begins with
    // the old lines, note and foreign key included.
    EXPECT_EQ(text.rfind("; my notes\n[Colors]\nGradient=5\nMine=keep\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Other]\nX=1\n"), std::string::npos) << text;
    // s has gradient 0, which leaves the file's Gradient=5 in place, so the load differs from s in
    // that one field.
    Settings want = s;
    want.gradient = 5;
    EXPECT_EQ(LoadSettingsFile(path), want);
}

TEST_F(SettingsFile, RefusesToReplaceAFileItCannotKeep) {
    std::ofstream(path) << "[Window]\nWidth=500\n";
    // The folder itself stays writable, so swapping in a new file would be possible; the mode of
    // the old file is what has to stop the save.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(SaveSettingsFile(path, Settings{}));
    EXPECT_EQ(readFile(path), "[Window]\nWidth=500\n");
    EXPECT_EQ(LoadSettingsFile(path).width, 500);

    // A folder standing at the settings path makes the save fail, and the load gives the defaults.
    fs::create_directory(dir / "folder.ini");
    EXPECT_FALSE(SaveSettingsFile(dir / "folder.ini", Settings{}));
    EXPECT_EQ(LoadSettingsFile(dir / "folder.ini"), Settings{});
}

// The extension is replaced only in the last part of the path: the dot in v1.2 is left alone, and
// the leading dot of .tintaro starts a name, not an extension. A bare name stays relative.
TEST(Settings, PathBesideTheExecutable) {
    struct Case {
        const char *exe, *want;
    } cases[] = {
        {"/opt/tintaro/tintaro", "/opt/tintaro/tintaro.ini"},
        {"/opt/tintaro/tintaro.bin", "/opt/tintaro/tintaro.ini"},
        {"/opt/v1.2/tintaro", "/opt/v1.2/tintaro.ini"},
        {"/home/me/.tintaro", "/home/me/.tintaro.ini"},
        {"tintaro.exe", "tintaro.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsPathFor(c.exe), c.want) << c.exe;
}

// A hand-edited option text holds no more than its field takes, counted as the fields count
// (UTF-16 units), never cutting a character in two; bytes that are no UTF-8 read as U+FFFD.
TEST(Settings, OptionTextsAreCutToTheirFields) {
    // Each field holds six units. Four emoji need 8, so three stay; "abcde" and an emoji need 7,
    // so the emoji goes whole and five units remain. Quoted blanks count too: two of them leave
    // room for "abcd". The literals around \xFF are split because a hex escape would otherwise
    // take in the b that follows.
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"abcdefghij", "abcdef"},
        {"abcdef", "abcdef"},
        {"\"  abcdefgh  \"", "  abcd"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}, // é: one unit, two bytes
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}, // an emoji: two units
        {"abcde\xF0\x9F\x98\x80", "abcde"},
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"\xE2\x82", "\xEF\xBF\xBD"}, // a sequence cut short
    };
    const char* keys[] = {"RGBHeader", "RGBSep",        "RGBFooter",  "RGBHHeader",
                          "RGBHSep",   "RGBHFooter",    "HSLHeader",  "HSLSep",
                          "HSLFooter", "PaletteHeader", "PaletteSep", "PaletteFooter"};
    // The option of each key, in a ClipboardOptions.
    const auto field = [](ClipboardOptions& o, std::size_t k) -> std::string& {
        // Must keep the order of keys above, since one index picks both the key written and the
        // option checked.
        std::string* fields[] = {&o.rgb.header, &o.rgb.sep,       &o.rgb.footer, &o.rgbHex.header,
                                 &o.rgbHex.sep, &o.rgbHex.footer, &o.hsl.header, &o.hsl.sep,
                                 &o.hsl.footer, &o.paletteHeader, &o.paletteSep, &o.paletteFooter};
        return *fields[k];
    };
    for (std::size_t k = 0; k < std::size(keys); ++k) {
        ClipboardOptions options;
        // The limit is asked for on a default value, before a text is loaded, so it belongs to the
        // option and not to its content.
        EXPECT_EQ(OptionTextLimit(options, field(options, k)), 6u) << keys[k];
        for (const auto& c : cases) {
            Settings s = fromText(std::string("[Options]\n") + keys[k] + "=" + c.text);
            EXPECT_EQ(field(s.clipboard, k), c.want) << keys[k] << " " << c.text;
        }
    }
    // Only the options' own texts have a field.
    const ClipboardOptions options;
    // Same text, different object: the option is recognised by being the very string inside the
    // given ClipboardOptions. The last check passes an option of another instance and gets 0 as
    // well, so callers must hand over the member itself, never a copy.
    const std::string copy = options.rgb.sep;
    EXPECT_EQ(OptionTextLimit(options, copy), 0u);
    EXPECT_EQ(OptionTextLimit(ClipboardOptions{}, options.rgb.sep), 0u);
}

// The settings go beside the program only in a folder that is the user's alone; its name is
// bytes, whatever they are.
TEST_F(SettingsFile, BesideTheProgramOnlyInAFolderOfTheUsersOwn) {
    struct Case {
        const char* what;
        const char* folder;
        mode_t mode;
        bool beside;
    } cases[] = {
        {"private folder", "bin", 0700, true},     {"others may read", "bin", 0755, true},
        {"name not UTF-8", "caf\xE9", 0755, true}, {"group may write", "bin", 0775, false},
        {"anyone may write", "bin", 0777, false},  {"shared sticky folder", "bin", 01777, false},
        {"not writable", "bin", 0555, false},
    };
    for (const Case& c : cases) {
        const fs::path folder = dir / c.folder;
        fs::create_directory(folder);
        // Set separately because the mode of a newly created folder is narrowed by the umask,
        // which could take away the group and other write bits these rows depend on.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        // No program is created there; the answer has to come from the folder alone.
        const std::string exe = (folder / "tintaro").string();
        const auto got = SettingsBesideExecutable(exe);
        if (c.beside)
            EXPECT_EQ(got, folder.string() + "/tintaro.ini") << c.what;
        else
            EXPECT_EQ(got, std::nullopt) << c.what;
        ::chmod(folder.c_str(), 0700);
        // Several rows share the name "bin", so each must start without the folder of the row
        // before.
        fs::remove_all(folder);
    }

    // Installed: the menu entry beside it keeps the settings with the user's.
    fs::create_directories(dir / "usr/bin");
    fs::create_directories(dir / "usr/share/applications");
    // The entry is empty: its presence under share/applications, next to the program's bin folder,
    // is enough to count as installed.
    std::ofstream(dir / "usr/share/applications" / (std::string(build::AppId) + ".desktop")) << "";
    EXPECT_EQ(SettingsBesideExecutable((dir / "usr/bin/tintaro").string()), std::nullopt);

    // Giving a folder to another user takes root, so under an ordinary account this case doesn't
    // run.
    if (::geteuid() == 0) { // a folder of another user
        fs::create_directory(dir / "theirs");
        ASSERT_EQ(::chown((dir / "theirs").c_str(), 65534, 65534), 0);
        EXPECT_EQ(SettingsBesideExecutable((dir / "theirs/tintaro").string()), std::nullopt);
    }
}
