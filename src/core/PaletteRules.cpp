/*
 * Checks and changes the palette's colours and the mixer's slot, end colour and last blend, all
 * held in the state passed in. EmptyColor is both black and the mark of a free slot, which is why
 * black is treated apart. A refusal returns a message and leaves the state alone. Several rules
 * ask MainColorSlot whether a slot holds the main colour; it reads the palette as it stands, so
 * they must ask before they write.
 */
#include "core/PaletteRules.h"

#include "core/MixerBlend.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tintaro {

namespace {
bool isSlot(int Slot) {
    return Slot >= 1 && Slot <= 9;
}
// Slot must have passed isSlot: 0 would wrap round to a huge index.
TAlphaColor& colorOf(TintaroState& State, int Slot) {
    return State.palette.colors[std::size_t(Slot - 1)];
}
TAlphaColor colorOf(const TintaroState& State, int Slot) {
    return State.palette.colors[std::size_t(Slot - 1)];
}
PaletteOutcome show(std::string Message) {
    PaletteOutcome out;
    out.change = MessageChange::Show;
    out.message = std::move(Message);
    return out;
}
PaletteOutcome cleared() {
    PaletteOutcome out;
    out.change = MessageChange::Clear;
    return out;
}
} // namespace

int MainColorSlot(const TintaroState& State) {
    const TAlphaColor main = State.main.color;
    // Without the test for black, the search would report the first empty slot as holding the main
    // colour.
    return main == EmptyColor ? 0 : PaletteSlotOf(State.palette.colors, main);
}

PaletteOutcome AddToPalette(TintaroState& State, TAlphaColor Color) {
    if (Color == EmptyColor)
        return show("Couleur noire pas affectable à la palette");
    // Comes before the search for room, so a colour already held is reported as a duplicate even
    // when the palette is full.
    if (const int held = PaletteSlotOf(State.palette.colors, Color))
        return show(DuplicateColorMessage(held));
    const int free = PaletteSlotOf(State.palette.colors, EmptyColor);
    if (free == 0)
        return show("Plus de place dans la palette");
    colorOf(State, free) = Color;
    PaletteOutcome out = cleared();
    out.applied = true;
    return out;
}

PaletteOutcome ApplyColorToSlot(TintaroState& State, int Slot, TAlphaColor Value) {
    if (!isSlot(Slot))
        return {};
    // Slot itself is searched too, so pasting the colour it already holds is refused. Black gets
    // through only when no slot is empty, and then empties Slot.
    if (const int held = PaletteSlotOf(State.palette.colors, Value))
        return show(DuplicateColorMessage(held));
    // The mixer's end follows only a colour that is neither the main colour nor pasted over it.
    if (Slot != MainColorSlot(State) && Value != State.main.color &&
        Slot == State.palette.mixerSlot)
        State.palette.mixerEnd = Value;
    // Stored after the mixer test, which needs MainColorSlot to see the slot's old colour.
    colorOf(State, Slot) = Value;
    PaletteOutcome out;
    out.applied = true;
    return out;
}

PaletteOutcome ReplaceSlot(TintaroState& State, int Slot) {
    if (!isSlot(Slot))
        return {};
    // Does no duplicate search of its own; PaletteMenuFor offers this item only when MainColorSlot
    // finds nothing.
    colorOf(State, Slot) = State.main.color;
    return cleared();
}

PaletteOutcome DeleteSlot(TintaroState& State, int Slot) {
    if (!isSlot(Slot))
        return {};
    // Taken before the slot is emptied, since afterwards it could no longer match the main colour.
    const bool heldMain = Slot == MainColorSlot(State);
    colorOf(State, Slot) = EmptyColor;
    if (!heldMain && Slot == State.palette.mixerSlot) {
        // Nothing is left to blend when the main colour is black too.
        if (State.main.color == EmptyColor)
            State.palette.mixerSlot = 0;
        else
            State.palette.mixerEnd = EmptyColor;
    }
    return cleared();
}

PaletteOutcome EmptyPalette(TintaroState& State) {
    State.palette.colors.fill(EmptyColor);
    State.palette.mixerSlot = 0;
    return cleared();
}

PaletteOutcome ReplacePalette(TintaroState& State, const std::vector<TAlphaColor>& Colors) {
    for (std::size_t i = 0; i < State.palette.colors.size(); ++i)
        State.palette.colors[i] = i < Colors.size() ? Colors[i] : EmptyColor;
    // Runs after the copy, so it sees the new colour. If that equals the main colour, mixerEnd
    // keeps its old value, as in ApplyColorToSlot.
    if (const int mixer = State.palette.mixerSlot; isSlot(mixer)) {
        const TAlphaColor now = colorOf(State, mixer);
        if (now == EmptyColor && State.main.color == EmptyColor)
            State.palette.mixerSlot = 0;
        else if (now != State.main.color)
            State.palette.mixerEnd = now;
    }
    PaletteOutcome out = cleared();
    out.applied = true;
    return out;
}

PaletteOutcome SlotDoubleClick(const TintaroState& State, int Slot) {
    if (!isSlot(Slot))
        return {};
    // Tested before the mixer, so a slot that is both gets this message. With a black main colour
    // MainColorSlot is 0 and no slot is refused here.
    if (Slot == MainColorSlot(State))
        return show("Couleur déjà affectée");
    if (Slot == State.palette.mixerSlot)
        return show("Couleur du mélangeur");
    PaletteOutcome out;
    out.mainColor = colorOf(State, Slot);
    return out;
}

PaletteOutcome SetMixerSlot(TintaroState& State, int Slot) {
    if (!isSlot(Slot))
        return {};
    State.palette.mixerSlot = Slot;
    State.palette.mixerEnd = colorOf(State, Slot);
    return cleared();
}

PaletteOutcome MixerOff(TintaroState& State) {
    State.palette.mixerSlot = 0;
    return cleared();
}

std::optional<TAlphaColor> MixerBlendAt(TintaroState& State, float x, float width) {
    const int slot = State.palette.mixerSlot;
    if (!isSlot(slot))
        return std::nullopt;
    // Kept in the state because AreaDoubleClick later stores this blend without knowing the
    // pointer's place.
    State.palette.blend = BlendAt(State.main.color, colorOf(State, slot), x, width);
    return State.palette.blend;
}

PaletteOutcome AreaDoubleClick(TintaroState& State) {
    // A blend is always opaque; before the first pointer move there is none yet, and the
    // nothing that stands for it is refused like black instead of being stored.
    const TAlphaColor color =
        State.palette.mixerSlot != 0 ? State.palette.blend | EmptyColor : State.main.color;
    // A blend of 0 has become EmptyColor by now, so AddToPalette refuses it with the message for
    // black.
    return AddToPalette(State, color);
}

PaletteMenuItems PaletteMenuFor(const TintaroState& State, int Slot, bool ClipboardHasText) {
    PaletteMenuItems items;
    const auto& colors = State.palette.colors;
    items.empty =
        std::any_of(colors.begin(), colors.end(), [](TAlphaColor c) { return c != EmptyColor; });
    items.paste = ClipboardHasText;
    // The items that concern the whole palette are set before this, so a menu opened off the slots
    // still gets them.
    if (!isSlot(Slot))
        return items;
    const bool mixers = Slot == State.palette.mixerSlot;
    items.remove = colorOf(State, Slot) != EmptyColor;
    // A black main colour counts as held by no slot, so the item stays available and ReplaceSlot
    // then empties the slot.
    items.replace = MainColorSlot(State) == 0 && !mixers;
    // Compares colours, not slots, so an empty slot is not offered while the main colour is black.
    items.addToMixer = colorOf(State, Slot) != State.main.color && !mixers;
    return items;
}

} // namespace tintaro
