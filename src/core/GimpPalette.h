#pragma once
// The palette as a GIMP palette file (.gpl), the plain-text format most drawing programs
// exchange palettes in: a "GIMP Palette" line, optional "Name:" and "Columns:" lines,
// "#" comments, then one colour a line, "R G B" in decimal and an optional name.

#include "core/Color.h"
#include "core/ColorText.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tintaro {

// A palette file larger than this is refused before it is read.
inline constexpr std::size_t GimpPaletteMaxBytes = std::size_t(1) << 20;

// The palette's name for a file at Path (UTF-8, a file name or a path): the file's name
// without its folder and without a ".gpl" ending in any case ("Été.gpl" gives "Été"), so two
// exports list apart in the programs that read them; "Tintaro" when nothing is left.
std::string GimpPaletteNameOf(std::string_view Path);

// The file of the nine slots (slot 1 first): "GIMP Palette", "Name: " and Name, "Columns: 9",
// then one "R G B<TAB>name" line per filled slot, the name being the slot's RGB Hexa copy
// text under Options. Control characters in every name are turned to spaces and its ends
// trimmed, so it stays on its line; an empty palette name gives "Tintaro". Lines end in LF.
std::string GimpPaletteText(const std::array<TAlphaColor, 9>& Slots,
                            const ClipboardOptions& Options, std::string_view Name);

// What reading a palette file gave: up to nine opaque colours, file order, or the reason
// it was refused (a short French text for the message line).
struct GimpPaletteRead {
    std::vector<TAlphaColor> colors; // never black, never twice the same
    std::string refusal;             // empty when read
};

// Reads Text as a GIMP palette. Accepted: a UTF-8 byte-order mark, LF, CR LF or CR line
// ends, blank lines, comments, any number of colours, names with spaces, missing "Name:" or
// "Columns:" lines. Black entries and repeats of an earlier colour are skipped, as the
// palette refuses them; the first nine others are kept. Refused: a first line other than
// "GIMP Palette", a line whose numbers are out of 0..255, a line that is neither a
// colour nor a comment nor a header, and a file with no colour left to keep. Linear in the
// text's length, whatever it holds.
GimpPaletteRead ReadGimpPalette(std::string_view Text);

} // namespace tintaro
