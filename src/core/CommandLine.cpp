/*
 * Turns the program's arguments into a CommandLine, and a CommandLine into the one-line request
 * that a running instance reads back. ParseCommandLine first gathers all the options, then checks
 * how they combine, so their order on the command line is free. RequestText and ParseRequest
 * mirror each other and must change together, and both get form names from the Forms table, as
 * ParseCommandLine does. PickedText gives the colour's text in the chosen form, passing the layout
 * options on to BuildColorText or calling the CSS functions. The rest are fixed texts for the
 * terminal.
 */
#include "core/CommandLine.h"

#include "core/AreaSample.h"
#include "core/BuildInfo.h"
#include "core/ColorText.h"
#include "core/CssColor.h"

#include <algorithm>
#include <array>

namespace tintaro {

namespace {

constexpr std::size_t ShownLimit = 40; // characters of an argument shown in an error

// Qt reads these itself (QGuiApplication, QApplication): with a value, or alone.
constexpr std::array<std::string_view, 15> QtWithValue = {
    "-platform",    "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry",
    "-qwindowicon", "-qwindowtitle",       "-session",       "-display", "-geometry",
    "-style",       "-stylesheet",         "-name",          "-title",   "-visual"};
constexpr std::array<std::string_view, 5> QtAlone = {"-reverse", "-widgetcount", "-nograb",
                                                     "-dograb", "-sync"};

// Compares whole arguments, so "-platform" is found but "-platform=xcb" is not, and
// ParseCommandLine then reports it as an unknown option.
bool In(std::string_view arg, const auto& table) {
    return std::find(table.begin(), table.end(), arg) != table.end();
}

// An argument as it can be shown on a terminal: control bytes as "?", at most ShownLimit
// bytes (never cutting a UTF-8 sequence), "…" when cut.
std::string Shown(std::string_view arg) {
    std::string out;
    std::size_t i = 0;
    for (; i < arg.size() && i < ShownLimit; ++i) {
        const auto c = static_cast<unsigned char>(arg[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : char(c);
    }
    // Bytes are left over, so the text was cut, perhaps inside a character. With 39 ASCII letters
    // followed by "é" (C3 A9), the 40 bytes kept end in C3. That lead byte announces two bytes but
    // only one is there, so out shrinks to 39 before the "…" is added. With 38 letters the "é"
    // fits whole and stays.
    if (i < arg.size()) {
        // Drops a last sequence the cut left incomplete.
        std::size_t lead = out.size();
        // Steps back over continuation bytes (10xxxxxx) so that out[lead - 1] is the byte that
        // starts the last character. If there is no such byte, lead ends at 0 and nothing is
        // dropped.
        while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80)
            --lead;
        if (lead > 0) {
            const auto c = static_cast<unsigned char>(out[lead - 1]);
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (out.size() - (lead - 1) < length)
                out.resize(lead - 1);
        }
        out += "…";
    }
    return out;
}

struct NamedForm {
    std::string_view name;
    CopyForm form;
};
// The one link between names and forms, searched in both directions by FormNamed and FormName. A
// new CopyForm needs an entry here, a case in PickedText, and a mention in FormList and HelpText,
// which are written by hand.
constexpr std::array<NamedForm, 7> Forms = {{{"rgb", CopyForm::Rgb},
                                             {"hex", CopyForm::RgbHex},
                                             {"hsl", CopyForm::Hsl},
                                             {"css-hex", CopyForm::CssHex},
                                             {"css-rgb", CopyForm::CssRgb},
                                             {"css-hsl", CopyForm::CssHsl},
                                             {"oklch", CopyForm::Oklch}}};
constexpr std::string_view FormList = "rgb, hex, hsl, css-hex, css-rgb, css-hsl ou oklch";

// Used in the error messages alone; which sizes are accepted is decided by ParseSampleSize.
constexpr std::string_view SampleList = "1, 3, 5, 7, 9 ou 11";

std::optional<CopyForm> FormNamed(std::string_view name) {
    for (const NamedForm& f : Forms)
        if (f.name == name)
            return f.form;
    return std::nullopt;
}

std::string_view FormName(CopyForm form) {
    for (const NamedForm& f : Forms)
        if (f.form == form)
            return f.name;
    // Reached by a form that is not in the table; the answer matches the default form of
    // CommandLine.
    return "hex";
}

// Starts from a fresh CommandLine, so nothing gathered before the error reaches the caller: form,
// copy and sample keep their defaults.
CommandLine Error(std::string text) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = "Tintaro : " + std::move(text);
    return c;
}

// Whether arg is the option name, alone or as "name=value".
bool Names(std::string_view arg, std::string_view name) {
    // The character after the name must be "=", so "--formats" is not taken for "--format" and
    // ends up as an unknown option.
    return arg.starts_with(name) && (arg.size() == name.size() || arg[name.size()] == '=');
}

// The value of the option at args[i], given as "name=value" or as the next argument (then i
// moves past it); none when it is missing.
std::optional<std::string_view> ValueOf(const std::vector<std::string_view>& args, std::size_t& i,
                                        std::string_view name) {
    const std::string_view arg = args[i];
    // Names has already matched, so a longer argument has "=" right after the name, and the value
    // starts one character later. "--format=" gives an empty value, not a missing one, and is
    // refused as an unknown form.
    if (arg.size() > name.size())
        return arg.substr(name.size() + 1);
    if (i + 1 == args.size())
        return std::nullopt;
    // The next argument is taken whatever it looks like: in "--format --pick", "--pick" is the
    // value and is refused as a form. The view returned points into the caller's text.
    return args[++i];
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
    bool pick = false, help = false, version = false, copy = false;
    // Kept as optionals so that the checks after the loop can tell an option that was given from
    // one that was left out, even when the value equals the default. A repeated option keeps its
    // last value.
    std::optional<CopyForm> form;
    std::optional<int> sample;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--pick") {
            pick = true;
        } else if (arg == "--copy") {
            copy = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (Names(arg, "--format")) {
            const std::optional<std::string_view> value = ValueOf(args, i, "--format");
            if (!value)
                return Error("il manque la forme après --format (" + std::string(FormList) + ").");
            form = FormNamed(*value);
            if (!form)
                return Error("forme inconnue « " + Shown(*value) + " » pour --format (" +
                             std::string(FormList) + ").");
        } else if (Names(arg, "--sample")) {
            const std::optional<std::string_view> value = ValueOf(args, i, "--sample");
            if (!value)
                return Error("il manque la taille après --sample (" + std::string(SampleList) +
                             ").");
            sample = ParseSampleSize(*value);
            if (!sample)
                return Error("--sample attend " + std::string(SampleList) + " : « " +
                             Shown(*value) + " » ne convient pas.");
        } else if (In(arg, QtWithValue)) {
            // The value is skipped unread, so in "-title --pick" no pick is asked for. When the
            // option comes last, i merely goes past the end and the loop stops.
            ++i; // Qt's, with its value
        } else if (In(arg, QtAlone)) {
            // Qt's
        } else if (arg.starts_with("-")) {
            return Error("option inconnue « " + Shown(arg) + " ».");
        } else {
            return Error("argument inattendu « " + Shown(arg) + " ».");
        }
    }
    CommandLine c;
    // Help comes before version, and both come before the checks on --pick, so "--help --copy"
    // shows the help. An unknown argument still wins over them, since the loop has already
    // returned its error.
    if (help) {
        c.action = CommandLine::Action::Help;
        return c;
    }
    if (version) {
        c.action = CommandLine::Action::Version;
        return c;
    }
    if (form && !pick)
        return Error("--format ne s'emploie qu'avec --pick.");
    if (copy && !pick)
        return Error("--copy ne s'emploie qu'avec --pick.");
    if (sample && !pick)
        return Error("--sample ne s'emploie qu'avec --pick.");
    if (pick)
        c.action = CommandLine::Action::Pick;
    // The defaults are filled in only now, after the checks that need to know what was given. A
    // sample of 0 stands for "not asked", and RequestText then leaves it out.
    c.form = form.value_or(CopyForm::RgbHex);
    c.copy = copy;
    c.sample = sample.value_or(0);
    return c;
}

// The first three forms go through BuildColorText, which takes a Color of 0 as a request for the
// unfilled pattern, so callers should pass a real colour with its alpha.
std::string PickedText(TAlphaColor Color, CopyForm Form, const ClipboardOptions& Options) {
    switch (Form) {
    case CopyForm::Rgb:
        return BuildColorText(Color, false, true, Options);
    case CopyForm::RgbHex:
        return BuildColorText(Color, true, true, Options);
    case CopyForm::Hsl:
        return BuildColorText(Color, false, false, Options);
    case CopyForm::CssHex:
        return CssHexText(Color);
    case CopyForm::CssRgb:
        return CssRgbText(Color);
    case CopyForm::CssHsl:
        return CssHslText(Color);
    case CopyForm::Oklch:
        // Leaves the switch for the return below it, which also gives the function a result if
        // Form holds a value outside the enumeration.
        break;
    }
    return OklchText(Color);
}

std::string UsageText() {
    return "Utilisation : tintaro [--pick [--copy] [--format FORME] [--sample N]]\n"
           "              tintaro --help | --version\n";
}

// Repeats by hand what the code defines elsewhere: the options of ParseCommandLine, the names in
// Forms and the numbers of ExitStatus. A change to any of these has to be made here too. The CSS
// and OKLCH examples all show one colour, C8 C8 80 in hexadecimal being 200 200 128 in decimal, so
// they should be changed together.
std::string HelpText() {
    return UsageText() +
           "\n"
           "Tintaro choisit une couleur à l'écran, la règle et la garde dans une palette.\n"
           "\n"
           "  --pick             montre la fenêtre et commence aussitôt le choix d'une\n"
           "                     couleur ; Entrée ou Retour arrière la garde et l'écrit sur\n"
           "                     la sortie standard, Échap abandonne sans rien écrire\n"
           "  --copy             avec --pick : met aussi la couleur gardée dans le\n"
           "                     presse-papier, où elle reste après la fin de Tintaro\n"
           "  --format FORME     la forme de la couleur écrite :\n"
           "                       hex      comme « Copier (RGB Hexa) » (par défaut)\n"
           "                       rgb      comme « Copier (RGB) »\n"
           "                       hsl      comme « Copier (HSL) »\n"
           "                       css-hex  #c8c880\n"
           "                       css-rgb  rgb(200 200 128)\n"
           "                       css-hsl  hsl(60 40% 64%)\n"
           "                       oklch    oklch(0.816 0.093 108.3)\n"
           "  --sample N         avec --pick : prend la moyenne du carré de N × N pixels de\n"
           "                     l'écran centré sur le pointeur, N valant 1 (le pixel seul),\n"
           "                     3, 5, 7, 9 ou 11 ; sans --sample, la taille des options.\n"
           "                     + et − la changent pendant la prise de couleur.\n"
           "                     La moyenne se fait en lumière linéaire :\n"
           "                     chaque valeur est décodée du sRGB, moyennée, puis encodée\n"
           "                     de nouveau, si bien qu'un fin damier noir et blanc donne le\n"
           "                     gris que voit l'œil, #BCBCBC, et non #808080\n"
           "  -h, --help         affiche cette aide et quitte\n"
           "  --version          affiche la version et quitte\n"
           "\n"
           "États de sortie :\n"
           "  0  couleur gardée (et écrite), ou fenêtre fermée normalement\n"
           "  1  choix abandonné (Échap, le bouton de choix, la fenêtre fermée)\n"
           "  2  ligne de commande fautive\n"
           "  3  choix impossible (pas d'affichage, le Tintaro déjà lancé ne répond pas,\n"
           "     capture refusée, affichage perdu)\n"
           "  4  écriture impossible (sortie standard, erreur standard ou presse-papier)\n"
           "\n"
           "Un seul Tintaro tourne par fichier de réglages : un second lancement le ramène\n"
           "au premier plan (et, avec --pick, y commence le choix).\n"
           "\n"
           "La page de manuel en dit plus : man tintaro\n";
}

std::string VersionText() {
    return std::string("Tintaro ") + build::Version + " (" + build::ReleaseDate + ")\n";
}

std::string RequestText(const CommandLine& request) {
    // Any action other than Pick is sent as a plain "show", without form, copy or sample.
    if (request.action != CommandLine::Action::Pick)
        return "show\n";
    // The order is fixed as form, copy, sample, because ParseRequest takes the parts off from the
    // end.
    std::string line = "pick " + std::string(FormName(request.form));
    if (request.copy)
        line += " copy";
    if (request.sample != 0)
        line += " sample " + std::to_string(request.sample);
    return line + "\n";
}

// Peels the line from its end until the form's name is left. "pick css-hex copy sample 5" loses
// "pick ", then " sample 5", then " copy", which leaves "css-hex" for FormNamed. Each part is
// removed once at most, so a second " copy" stays in the name and the request is refused.
std::optional<CommandLine> ParseRequest(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    CommandLine c;
    // The CommandLine is still untouched here, and its default action is Show.
    if (line == "show")
        return c;
    if (!line.starts_with("pick "))
        return std::nullopt;
    line.remove_prefix(5);
    if (const std::size_t at = line.rfind(" sample "); at != std::string_view::npos) {
        // The 8 is the length of " sample " with both its spaces, so the size is read from the
        // first character after them.
        const std::optional<int> sample = ParseSampleSize(line.substr(at + 8));
        if (!sample)
            return std::nullopt;
        c.sample = *sample;
        line = line.substr(0, at);
    }
    if (line.ends_with(" copy")) {
        c.copy = true;
        line.remove_suffix(5);
    }
    const std::optional<CopyForm> form = FormNamed(line);
    if (!form)
        return std::nullopt;
    // The action is set once everything has been read, and every failure before this point returns
    // nullopt, so a caller does not get a half-read request.
    c.action = CommandLine::Action::Pick;
    c.form = *form;
    return c;
}

} // namespace tintaro
