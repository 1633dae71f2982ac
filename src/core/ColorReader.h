#pragma once
// Reads a colour out of free text: typed into the editor's fields or pasted from the
// clipboard. Up to three numbers are picked out of the text and checked; everything
// between them is ignored. Applying the colour (clipboard, main colour, palette slot) is
// the window's job; the reader only says what colour it read and what the message line
// should show.

#include "core/Color.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tintaro {

enum class MessageChange {
    Leave, // the message line keeps what it shows
    Clear, // the message line is emptied
    Show,  // the message line shows ReadOutcome::message
};

struct ReadOutcome {
    std::optional<TAlphaColor> color; // opaque; absent when nothing is to be applied
    MessageChange change = MessageChange::Leave;
    std::string message; // only with MessageChange::Show
};

// Text: any bytes, read in time linear in its length. Numbers are runs of ASCII digits
// (and of a-f, A-F when IsHex), nine characters at most; nothing else is part of a number.
// IsHex: a first run of three or six hex digits is a whole colour ("f80", "FF8000");
// otherwise numbers are bytes. IsRGB (forced when IsHex): red, green, blue 0..255; else
// hue (any size, taken modulo 360 above 360), saturation and lightness 0..100 percent.
// Missing second or third numbers count as 0. Refusals: "Pas de nombres", "Nombre trop
// grand (<number as read>)", or silence for a later colour group in hexadecimal.
ReadOutcome ReadColorText(std::string_view Text, bool IsHex, bool IsRGB);

// The first slot, 1 to 9, holding Value (empty slots hold EmptyColor and count); 0 if none.
int PaletteSlotOf(const std::array<TAlphaColor, 9>& Slots /*slot 1 at index 0*/, TAlphaColor Value);

// "Couleur déjà dans la palette (n)": a pasted colour that a slot already holds.
std::string DuplicateColorMessage(int Slot);

} // namespace tintaro
