#include "core/CommandLine.h"
#include "core/BuildInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tintaro;
using Action = CommandLine::Action;

namespace {

CommandLine Parse(const std::vector<std::string>& args) {
    return ParseCommandLine(std::vector<std::string_view>(args.begin(), args.end()));
}

// Columns a line takes on a terminal: one per character, as every character of these texts is
// narrow; a tab or a control character has no fixed width and counts as too wide.
std::size_t Columns(std::string_view line) {
    std::size_t columns = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return std::string_view::npos;
        if ((byte & 0xC0) != 0x80) // not a UTF-8 continuation byte
            ++columns;
    }
    return columns;
}

} // namespace

TEST(CommandLine, ActionsAndForms) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        CopyForm form;
    } cases[] = {
        {{}, Action::Show, CopyForm::RgbHex},
        {{"--pick"}, Action::Pick, CopyForm::RgbHex},
        {{"--pick", "--format", "rgb"}, Action::Pick, CopyForm::Rgb},
        {{"--format", "hsl", "--pick"}, Action::Pick, CopyForm::Hsl},
        {{"--pick", "--format=hex"}, Action::Pick, CopyForm::RgbHex},
        {{"--pick", "--format=rgb", "--format=hsl"}, Action::Pick, CopyForm::Hsl},
        {{"--pick", "--format", "css-hex"}, Action::Pick, CopyForm::CssHex},
        {{"--pick", "--format=css-rgb"}, Action::Pick, CopyForm::CssRgb},
        {{"--pick", "--copy", "--format", "css-hsl"}, Action::Pick, CopyForm::CssHsl},
        {{"--format", "oklch", "--pick"}, Action::Pick, CopyForm::Oklch},
        {{"--help"}, Action::Help, CopyForm::RgbHex},
        {{"-h", "--pick"}, Action::Help, CopyForm::RgbHex},
        {{"--version"}, Action::Version, CopyForm::RgbHex},
        {{"--version", "--help"}, Action::Help, CopyForm::RgbHex},
        // Qt's own options are Qt's: skipped with their values.
        {{"-session", "1234abcd", "--pick"}, Action::Pick, CopyForm::RgbHex},
        {{"-platform", "xcb", "-reverse"}, Action::Show, CopyForm::RgbHex},
    };
    for (const Case& c : cases) {
        const CommandLine got = Parse(c.args);
        EXPECT_EQ(got.action, c.action) << got.error;
        if (c.action == Action::Pick) {
            EXPECT_EQ(got.form, c.form);
        }
        EXPECT_TRUE(got.error.empty());
    }
    EXPECT_TRUE(Parse({"--pick", "--copy"}).copy);
    EXPECT_FALSE(Parse({"--pick"}).copy);
}

#define FORMS "rgb, hex, hsl, css-hex, css-rgb, css-hsl ou oklch"

TEST(CommandLine, ErrorsAreOneFrenchLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--pik"}, "Tintaro : option inconnue « --pik »."},
        {{"--pick", "-x"}, "Tintaro : option inconnue « -x »."},
        {{"--help", "--nope"}, "Tintaro : option inconnue « --nope »."}, // even with --help
        {{"fichier.png"}, "Tintaro : argument inattendu « fichier.png »."},
        {{"--pick", "--format"}, "Tintaro : il manque la forme après --format (" FORMS ")."},
        {{"--pick", "--format", "RGB"},
         "Tintaro : forme inconnue « RGB » pour --format (" FORMS ")."},
        {{"--pick", "--format="}, "Tintaro : forme inconnue «  » pour --format (" FORMS ")."},
        {{"--pick", "--format", "css"},
         "Tintaro : forme inconnue « css » pour --format (" FORMS ")."},
        {{"--format", "hex"}, "Tintaro : --format ne s'emploie qu'avec --pick."},
        {{"--copy"}, "Tintaro : --copy ne s'emploie qu'avec --pick."},
        {{"--copy", "--format", "oklch"}, "Tintaro : --format ne s'emploie qu'avec --pick."},
        // What comes from outside never reaches the terminal as control characters, nor at
        // any length, nor as a cut UTF-8 sequence.
        {{"--\x1b]0;titre\x07"}, "Tintaro : option inconnue « --?]0;titre? »."},
        {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé"},
         "Tintaro : option inconnue « --aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… »."},
        {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaéz"},
         "Tintaro : option inconnue « --aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé… »."},
    };
    for (const Case& c : cases) {
        const CommandLine got = Parse(c.args);
        EXPECT_EQ(got.action, Action::Error) << c.error;
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, TextsAreFrenchAndNameTheVersion) {
    EXPECT_TRUE(UsageText().starts_with("Utilisation : tintaro "));
    EXPECT_EQ(UsageText().back(), '\n');
    EXPECT_EQ(UsageText().find('\n'), UsageText().size() - 1);
    EXPECT_TRUE(HelpText().starts_with(UsageText()));
    for (const char* option : {"--pick", "--copy", "--format", "--help", "--version", "rgb", "hsl",
                               "css-hex", "css-rgb", "css-hsl", "oklch"})
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
    // The exit statuses a script can tell apart.
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "})
        EXPECT_NE(HelpText().find(status), std::string::npos) << status;
    const std::string version = VersionText();
    EXPECT_TRUE(version.starts_with("Tintaro ")) << version;
    EXPECT_NE(version.find(build::Version), std::string::npos) << version;
    EXPECT_NE(version.find(build::ReleaseDate), std::string::npos) << version;
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST(CommandLine, TextsFitEightyColumns) {
    EXPECT_EQ(Columns("Échap « é »"), 11u);
    EXPECT_EQ(Columns("a\tb"), std::string_view::npos);
    const struct {
        const char* name;
        std::string text;
    } texts[] = {{"usage", UsageText()}, {"help", HelpText()}, {"version", VersionText()}};
    for (const auto& t : texts) {
        ASSERT_TRUE(t.text.ends_with('\n')) << t.name;
        std::string_view rest = t.text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            EXPECT_LE(Columns(line), 80u) << t.name << ": " << line;
            rest.remove_prefix(end + 1);
        }
    }
}

TEST(CommandLine, RequestsRoundTripAndStrangersAreRefused) {
    for (const CommandLine& c :
         {Parse({}), Parse({"--pick"}), Parse({"--pick", "--format=rgb"}),
          Parse({"--pick", "--format=hsl"}), Parse({"--pick", "--format=oklch"}),
          Parse({"--pick", "--format=css-hex"}), Parse({"--pick", "--copy", "--format=oklch"})}) {
        const auto back = ParseRequest(RequestText(c));
        ASSERT_TRUE(back.has_value()) << RequestText(c);
        EXPECT_EQ(back->action, c.action);
        if (c.action == Action::Pick) {
            EXPECT_EQ(back->form, c.form);
            EXPECT_EQ(back->copy, c.copy);
        }
    }
    EXPECT_EQ(RequestText(Parse({"--pick", "--format", "rgb"})), "pick rgb\n");
    EXPECT_EQ(RequestText(Parse({"--pick", "--copy"})), "pick hex copy\n");
    for (std::string_view line :
         {"", "\n", "help\n", "pick\n", "pick \n", "pick HEX\n", "pick hex extra\n", "show now\n",
          "show\n\n", "pick hex\r\n", "pick copy\n", "pick hex copy copy\n", "show copy\n",
          "pick hex  copy\n", "pick copy hex\n"})
        EXPECT_FALSE(ParseRequest(line).has_value()) << line;
}
