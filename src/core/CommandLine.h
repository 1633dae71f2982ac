#pragma once
// What the user asked for on the command line, and the request a second start hands to the
// running Tintaro. Pure functions: the texts are UTF-8 and end with a newline.

#include "core/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

struct ClipboardOptions;

// The forms a picked colour can be printed in: the palette menu's "Copier" items, laid out by
// the options (rgb, hex, hsl), and the forms a stylesheet or a script takes as they are
// (css-hex, css-rgb, css-hsl, oklch).
enum class CopyForm { Rgb, RgbHex, Hsl, CssHex, CssRgb, CssHsl, Oklch };

// What a run ends with, for scripts to tell apart.
enum ExitStatus : int {
    ExitKept = 0,       // the colour was kept and written (or the window closed normally)
    ExitCancelled = 1,  // the user gave up the pick (Escape, the pick button, the window closed)
    ExitUsage = 2,      // the command line was wrong
    ExitCannotPick = 3, // no display, no answer from the running Tintaro, no capture possible
    ExitCannotWrite = 4 // standard output, standard error or the clipboard could not be written
};

struct CommandLine {
    enum class Action {
        Show,    // the window, as a plain start
        Pick,    // the window, and a pick session at once; the colour kept is printed
        Help,    // the help text on standard output
        Version, // the version on standard output
        Error,   // error, then the usage, on standard error; status 2
    };
    Action action = Action::Show;
    CopyForm form = CopyForm::RgbHex;
    bool copy = false; // with Pick: the colour's text goes to the clipboard too
    // With Pick: the sample's size asked, 1 (the pixel) or 3 .. 11 odd (the mean); 0 when not
    // asked, and the session takes the options' size.
    int sample = 0;
    std::string error; // for Error: one line, without the newline

    bool operator==(const CommandLine&) const = default;
};

// The arguments after the program's name. Qt's own options (-platform xcb, -session id, ...)
// are left for Qt and skipped here; anything else unknown is an error. A text from the command
// line shown in an error has its control characters replaced and is cut short.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The text of Color in form; the copy forms follow Options' layout, the others are fixed.
std::string PickedText(TAlphaColor Color, CopyForm Form, const ClipboardOptions& Options);

// The usage line, the help text and the version text.
std::string UsageText();
std::string HelpText();
std::string VersionText();

// A Show or Pick request as one line for the running Tintaro ("show\n", "pick hex\n",
// "pick css-hex copy\n", "pick rgb sample 5\n": the size only when one was asked), and back.
// Anything else read (another action, a longer text, an unknown form, a size that is not
// 1 .. 11 odd) is nullopt.
std::string RequestText(const CommandLine& request);
std::optional<CommandLine> ParseRequest(std::string_view line);

} // namespace tintaro
