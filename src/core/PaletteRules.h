#pragma once
// The palette's and the mixer's rules over the window's state: adding a colour, pasting one
// into a slot, replacing, deleting and emptying, a double-click on a slot or on the colour
// area, the mixer's slot and its blend, and which of a slot menu's items apply. Each rule
// changes the palette part of the state and says what else the window must do (the message
// line, a new main colour); the window then draws the state. Slots are numbered 1..9; a rule
// given any other number changes nothing.

#include "core/ColorReader.h"
#include "core/TintaroState.h"

#include <optional>
#include <string>
#include <vector>

namespace tintaro {

// What a rule asks of the window besides drawing the palette.
struct PaletteOutcome {
    MessageChange change = MessageChange::Leave;
    std::string message;                  // only with MessageChange::Show
    std::optional<TAlphaColor> mainColor; // the main colour becomes this, sliders included
    bool applied = false;                 // the colour went into a slot
};

// The slot 1..9 that holds the main colour, the lowest first; 0 when none. Always 0 for
// black: it stands for an empty slot and is never stored.
int MainColorSlot(const TintaroState& State);

// Color into the first empty slot. Refused, with the message saying why: black, a colour some
// slot holds (the whole palette is searched before an empty slot is taken), a full palette.
// Clears the message line when stored.
PaletteOutcome AddToPalette(TintaroState& State, TAlphaColor Color);

// Value, read from text, into Slot. Refused when any slot holds Value, empty slots included
// (so black is refused while a slot is empty), with "Couleur déjà dans la palette (n)". Pasted
// on the mixer's slot, neither the main colour's slot nor the main colour itself, it also
// becomes the gradient's end. Leaves the message line to the reading.
PaletteOutcome ApplyColorToSlot(TintaroState& State, int Slot, TAlphaColor Value);

// Slot takes the main colour (black empties it). Clears the message line.
PaletteOutcome ReplaceSlot(TintaroState& State, int Slot);

// Empties Slot. On the mixer's slot (unless it held the main colour) the gradient ends in
// black, or the mixer goes off when the main colour is black too. Clears the message line.
PaletteOutcome DeleteSlot(TintaroState& State, int Slot);

// Empties every slot and turns the mixer off. Clears the message line.
PaletteOutcome EmptyPalette(TintaroState& State);

// The whole palette replaced by Colors (an imported file's): slot 1 onwards takes them in
// order, the slots beyond them are emptied; colours past the ninth are dropped. The mixer
// stays on its slot and follows the slot's new colour as after a paste there (off if the slot
// is now empty and the main colour black). Clears the message line.
PaletteOutcome ReplacePalette(TintaroState& State, const std::vector<TAlphaColor>& Colors);

// A double-click on Slot: refused on the main colour's slot ("Couleur déjà affectée") and on
// the mixer's ("Couleur du mélangeur"); otherwise the slot's colour, black for an empty one,
// is to become the main colour.
PaletteOutcome SlotDoubleClick(const TintaroState& State, int Slot);

// Turns the mixer on, or moves it, to Slot: the gradient ends in the slot's colour. Clears the
// message line.
PaletteOutcome SetMixerSlot(TintaroState& State, int Slot);

// Turns the mixer off; its end colour and last blend stay. Clears the message line.
PaletteOutcome MixerOff(TintaroState& State);

// The blend under the pointer at x over an area `width` wide (same units), between the main
// colour and the mixer slot's colour (the slot's own, not the gradient's end): kept as the
// state's blend and returned. Nothing while the mixer is off.
std::optional<TAlphaColor> MixerBlendAt(TintaroState& State, float x, float width);

// A double-click on the colour area: the last blend while the mixer is on (none before the
// first pointer move, refused like black), else the main colour, goes into the palette as
// AddToPalette says.
PaletteOutcome AreaDoubleClick(TintaroState& State);

// Which of a slot menu's items apply, opened on Slot; the copy items always do.
struct PaletteMenuItems {
    bool remove = false;     // the slot is not empty
    bool replace = false;    // no slot holds the main colour, and the slot is not the mixer's
    bool addToMixer = false; // the slot's colour is not the main colour nor the mixer's slot
    bool empty = false;      // some slot is not empty
    bool paste = false;      // the clipboard offers text
};
PaletteMenuItems PaletteMenuFor(const TintaroState& State, int Slot, bool ClipboardHasText);

} // namespace tintaro
