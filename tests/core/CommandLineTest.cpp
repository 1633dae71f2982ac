/*
 * Checks the reading of the command line, the French texts it can answer with, and the short
 * request lines that carry a parsed command line as text. ParseCommandLine turns the arguments
 * into a CommandLine with an action, a form, a copy flag, a sample size and an error text.
 * RequestText writes such an object as one line, and ParseRequest reads it back or gives nothing.
 * The command line allows repeated options and two spellings of a value; the request line is held
 * to a fixed order of words.
 */
#include "core/CommandLine.h"
#include "core/BuildInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tintaro;
using Action = CommandLine::Action;

namespace {

// The views point into args, so the strings must live through the whole parse; a temporary bound
// to this reference does.
CommandLine Parse(const std::vector<std::string>& args) {
    return ParseCommandLine(std::vector<std::string_view>(args.begin(), args.end()));
}

// Columns a line takes on a terminal: one per character, as every character of these texts is
// narrow; a tab or a control character has no fixed width and counts as too wide.
std::size_t Columns(std::string_view line) {
    std::size_t columns = 0;
    for (const char c : line) {
        // Plain char may be signed, and then the bytes of é would be negative and pass for control
        // characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // npos is the largest size_t, so a line with a tab fails any upper limit on its width.
        if (byte < 0x20 || byte == 0x7F)
            return std::string_view::npos;
        if ((byte & 0xC0) != 0x80) // not a UTF-8 continuation byte
            ++columns;
    }
    return columns;
}

} // namespace

// No argument at all means Show. Help wins over --version even when it comes second, and a
// repeated --format is settled by the last one. A Qt option with a value, such as -session, takes
// the next argument with it, which would otherwise be refused as unexpected.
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

// 0 stands for a size that was not asked for, so it cannot be asked for itself: typing 0 is an
// error. The value is read as a number, which is why 05 gives 5, and the last of several --sample
// options counts.
TEST(CommandLine, SampleSizes) {
    struct Case {
        std::vector<std::string> args;
        int sample;
        CopyForm form;
        bool copy;
    } cases[] = {
        {{"--pick"}, 0, CopyForm::RgbHex, false}, // not asked: the options' size
        {{"--pick", "--sample", "1"}, 1, CopyForm::RgbHex, false},
        {{"--pick", "--sample", "3"}, 3, CopyForm::RgbHex, false},
        {{"--sample", "5", "--pick"}, 5, CopyForm::RgbHex, false},
        {{"--pick", "--sample=7"}, 7, CopyForm::RgbHex, false},
        {{"--pick", "--copy", "--sample", "9"}, 9, CopyForm::RgbHex, true},
        {{"--sample=11", "--format", "css-hex", "--pick", "--copy"}, 11, CopyForm::CssHex, true},
        {{"--pick", "--format=oklch", "--sample", "3"}, 3, CopyForm::Oklch, false},
        {{"--pick", "--sample=3", "--sample", "11"}, 11, CopyForm::RgbHex, false}, // the last
        {{"--pick", "--sample", "05"}, 5, CopyForm::RgbHex, false},
    };
    for (const Case& c : cases) {
        const CommandLine got = Parse(c.args);
        // ASSERT, not EXPECT: on a refused line the other fields say nothing worth checking, so
        // the test stops with the parser's message.
        ASSERT_EQ(got.action, Action::Pick) << got.error;
        EXPECT_EQ(got.sample, c.sample) << c.args.back();
        EXPECT_EQ(got.form, c.form);
        EXPECT_EQ(got.copy, c.copy);
    }
    // --help and --version answer whatever the size.
    EXPECT_EQ(Parse({"--help", "--sample", "3"}).action, Action::Help);
    EXPECT_EQ(Parse({"--pick", "--sample", "3", "--version"}).action, Action::Version);
}

// Macros, not constants, because the compiler joins adjacent string literals into one expected
// message.
#define FORMS "rgb, hex, hsl, css-hex, css-rgb, css-hsl ou oklch"
#define SIZES "--sample attend 1, 3, 5, 7, 9 ou 11 : "

// The argument after an option is its value even when it looks like an option, so "--sample
// --copy" is refused for its size. A wrong value is refused even if a later --sample would replace
// it. Without --pick, --format is reported before --copy, and --copy before --sample. Quoted text
// has control characters turned into "?" and is cut with "…" between characters: an é that no
// longer fits is dropped whole.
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
        {{"--pick", "--sample"},
         "Tintaro : il manque la taille après --sample (1, 3, 5, 7, 9 ou 11)."},
        {{"--pick", "--sample", "0"}, "Tintaro : " SIZES "« 0 » ne convient pas."},
        {{"--pick", "--sample", "2"}, "Tintaro : " SIZES "« 2 » ne convient pas."},
        {{"--pick", "--sample", "4"}, "Tintaro : " SIZES "« 4 » ne convient pas."},
        {{"--pick", "--sample", "12"}, "Tintaro : " SIZES "« 12 » ne convient pas."},
        {{"--pick", "--sample", "13"}, "Tintaro : " SIZES "« 13 » ne convient pas."},
        {{"--pick", "--sample", "-1"}, "Tintaro : " SIZES "« -1 » ne convient pas."},
        {{"--pick", "--sample", "+3"}, "Tintaro : " SIZES "« +3 » ne convient pas."},
        {{"--pick", "--sample", "abc"}, "Tintaro : " SIZES "« abc » ne convient pas."},
        {{"--pick", "--sample", " 5"}, "Tintaro : " SIZES "«  5 » ne convient pas."},
        {{"--pick", "--sample", "5x"}, "Tintaro : " SIZES "« 5x » ne convient pas."},
        {{"--pick", "--sample="}, "Tintaro : " SIZES "«  » ne convient pas."},
        {{"--pick", "--sample=4", "--sample=5"}, "Tintaro : " SIZES "« 4 » ne convient pas."},
        {{"--pick", "--sample", "--copy"}, "Tintaro : " SIZES "« --copy » ne convient pas."},
        {{"--sample", "5"}, "Tintaro : --sample ne s'emploie qu'avec --pick."},
        {{"--copy", "--sample=3"}, "Tintaro : --copy ne s'emploie qu'avec --pick."},
        {{"--pick", "--sample", "3\x1b[2J"}, "Tintaro : " SIZES "« 3?[2J » ne convient pas."},
        {{"--pick", "--sample", "11111111111111111111111111111111111111111111"},
         "Tintaro : " SIZES "« 1111111111111111111111111111111111111111… » ne convient pas."},
        // What comes from outside never reaches the terminal as control characters, nor at
        // any length, nor as a cut UTF-8 sequence.
        {{"--\x1b]0;titre\x07"}, "Tintaro : option inconnue « --?]0;titre? »."},
        {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé"},
         "Tintaro : option inconnue « --aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… »."},
        {{"--aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaéz"},
         "Tintaro : option inconnue « --aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaé… »."},
    };
    // "--format hex" without --pick is an error although hex is the default form, so the parser
    // has to notice that the option was given, not only which value it left.
    for (const Case& c : cases) {
        const CommandLine got = Parse(c.args);
        EXPECT_EQ(got.action, Action::Error) << c.error;
        EXPECT_EQ(got.error, c.error);
        EXPECT_EQ(got.error.find('\n'), std::string::npos);
    }
}

// The exit statuses are searched with two spaces on either side, so that a digit elsewhere in the
// help does not pass for one.
TEST(CommandLine, TextsAreFrenchAndNameTheVersion) {
    // Two forms: the pick with its options, and the help or the version.
    EXPECT_EQ(UsageText(), "Utilisation : tintaro [--pick [--copy] [--format FORME] [--sample N]]\n"
                           "              tintaro --help | --version\n");
    // The help opens with the usage text word for word, so a change of options has to appear in
    // both.
    EXPECT_TRUE(HelpText().starts_with(UsageText()));
    for (const char* option : {"--pick", "--copy", "--format", "--sample N", "--help", "--version",
                               "rgb", "hsl", "css-hex", "css-rgb", "css-hsl", "oklch", "#BCBCBC"})
        EXPECT_NE(HelpText().find(option), std::string::npos) << option;
    // The exit statuses a script can tell apart.
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "})
        EXPECT_NE(HelpText().find(status), std::string::npos) << status;
    const std::string version = VersionText();
    EXPECT_TRUE(version.starts_with("Tintaro ")) << version;
    // Both values are read from the build info, so a new release needs no change here.
    EXPECT_NE(version.find(build::Version), std::string::npos) << version;
    EXPECT_NE(version.find(build::ReleaseDate), std::string::npos) << version;
    EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST(CommandLine, TextsFitEightyColumns) {
    // Tries the ruler first: É, «, é and » take two bytes each, so these 11 characters are 15
    // bytes long and must still count as 11.
    EXPECT_EQ(Columns("Échap « é »"), 11u);
    EXPECT_EQ(Columns("a\tb"), std::string_view::npos);
    const struct {
        const char* name;
        std::string text;
    } texts[] = {{"usage", UsageText()}, {"help", HelpText()}, {"version", VersionText()}};
    for (const auto& t : texts) {
        // The loop below needs the final line break. Without it find would give npos, end + 1
        // would wrap to 0, nothing would be removed and the loop would never end.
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
          Parse({"--pick", "--format=css-hex"}), Parse({"--pick", "--copy", "--format=oklch"}),
          Parse({"--pick", "--sample=3"}), Parse({"--pick", "--copy", "--sample=11"}),
          Parse({"--pick", "--sample=1"}),
          Parse({"--pick", "--format=css-rgb", "--sample=7"}),
          Parse({"--pick", "--copy", "--format=hsl", "--sample=5"})}) {
        const auto back = ParseRequest(RequestText(c));
        // ASSERT because *back must not be read when nothing was parsed.
        ASSERT_TRUE(back.has_value()) << RequestText(c);
        EXPECT_EQ(*back, c) << RequestText(c);
    }
    // The form is written even when it is the default, while copy and the size appear only when
    // asked for: a sample of 0 leaves no word. The order is form, copy, sample.
    EXPECT_EQ(RequestText(Parse({"--pick", "--format", "rgb"})), "pick rgb\n");
    EXPECT_EQ(RequestText(Parse({"--pick", "--copy"})), "pick hex copy\n");
    EXPECT_EQ(RequestText(Parse({"--pick"})), "pick hex\n");
    EXPECT_EQ(RequestText(Parse({"--pick", "--sample", "1"})), "pick hex sample 1\n");
    EXPECT_EQ(RequestText(Parse({"--pick", "--format=css-hex", "--copy", "--sample", "5"})),
              "pick css-hex copy sample 5\n");
    EXPECT_EQ(RequestText(Parse({"--pick", "--sample", "11"})), "pick hex sample 11\n");
    // Lines from a Tintaro that knew no sample still read, asking no size.
    for (std::string_view line : {"pick hex\n", "pick oklch copy\n", "pick rgb"}) {
        const auto old = ParseRequest(line);
        ASSERT_TRUE(old.has_value()) << line;
        EXPECT_EQ(old->action, Action::Pick);
        EXPECT_EQ(old->sample, 0) << line;
    }
    // Words are in lower case, parted by exactly one space and in the fixed order, with at most
    // one line feed at the end. This is stricter than the command line: there the last --sample
    // wins, while a request with two sizes is refused like one with two copies.
    for (std::string_view line :
         {"", "\n", "help\n", "pick\n", "pick \n", "pick HEX\n", "pick hex extra\n", "show now\n",
          "show\n\n", "pick hex\r\n", "pick copy\n", "pick hex copy copy\n", "show copy\n",
          "pick hex  copy\n", "pick copy hex\n"})
        EXPECT_FALSE(ParseRequest(line).has_value()) << line;
    // A size that is not one, or not where it belongs.
    for (std::string_view line :
         {"pick hex sample 4\n", "pick hex sample 13\n", "pick hex sample 0\n",
          "pick hex sample -3\n", "pick hex sample \n", "pick hex sample\n", "pick hex sample  5\n",
          "pick hex sample 5 \n", "pick hex sample 5x\n", "pick hex sample 5 copy\n",
          "pick hex sample 3 sample 5\n", "pick sample 5\n", "show sample 5\n",
          "pick hex sample 5\r\n"})
        EXPECT_FALSE(ParseRequest(line).has_value()) << line;
}
