// The palette's and mixer's rules as tables over the window's state: what each does to the
// slots, the mixer and its end colour, and what it asks the window to show.
#include "core/PaletteRules.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

using namespace tintaro;

namespace {
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Green = 0xFF00FF00;
constexpr TAlphaColor Blue = 0xFF0000FF;
constexpr TAlphaColor Orange = 0xFFFF8000;
// Black and an empty slot are the same value, so a slot cannot hold black as a colour of its own.
// Many of the special cases in the tables below follow from this.
constexpr TAlphaColor Black = EmptyColor;
constexpr TAlphaColor Grey = 0xFFABCDEF; // the main colour when a case names none

using Slots = std::array<TAlphaColor, 9>;

// Slots not named are left empty. The list may hold at most nine colours, because the index is not
// checked against the array's size.
Slots slots(std::initializer_list<TAlphaColor> first) {
    Slots s;
    s.fill(EmptyColor);
    std::size_t n = 0;
    for (TAlphaColor c : first)
        s[n++] = c;
    return s;
}
// Nine different colours, none of them empty, whose last digit is the slot's number. A row that
// looks for 0xFF000009 therefore expects slot 9 in the message.
const Slots Full = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005,
                    0xFF000006, 0xFF000007, 0xFF000008, 0xFF000009};

// A state with these slots, main colour and mixer slot; the mixer's end is its slot's colour,
// as turning it on makes it.
TintaroState state(const Slots& colors, TAlphaColor main = Grey, int mixer = 0) {
    TintaroState s;
    s.palette.colors = colors;
    s.main.color = main;
    s.palette.mixerSlot = mixer;
    // Slots are numbered from 1 and 0 means the mixer is off, hence the step down to the array
    // index. With the mixer off its end keeps the default, which the tables below expect to be
    // Black.
    if (mixer != 0)
        s.palette.mixerEnd = colors[std::size_t(mixer - 1)];
    s.message = "untouched";
    return s;
}

// What an outcome says of the message line, as one string: "=" left alone, "" cleared.
std::string messageOf(const PaletteOutcome& out) {
    // The text in the outcome is read only for Show. For the other two changes it is the kind of
    // change that counts, so a table can state the whole expectation in one string.
    switch (out.change) {
    case MessageChange::Leave:
        return "=";
    case MessageChange::Clear:
        return "";
    case MessageChange::Show:
        return out.message;
    }
    // Reached only by a value outside the three cases. No table expects "?", so such an outcome
    // fails its row.
    return "?";
}
} // namespace

// The slot is searched for by colour and given from 1 to 9, with 0 for none. Black is turned away
// before it can match an empty slot: a palette holding only Red has eight black slots, yet a black
// main colour gets 0.
TEST(PaletteRules, MainColorSlot) {
    struct Case {
        const char* what;
        Slots colors;
        TAlphaColor main;
        int want;
    } cases[] = {
        {"held by slot 3", slots({Red, Green, Orange}), Orange, 3},
        {"held nowhere", slots({Red, Green}), Orange, 0},
        {"black is never a slot's colour", slots({Red}), Black, 0},
        {"black in a full palette", Full, Black, 0},
        {"the lowest slot first", slots({Red, Orange, Black, Orange}), Orange, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainColorSlot(state(c.colors, c.main)), c.want) << c.what;
}

// The rows fix the order of the refusals. Black is refused first, even where empty slots equal it;
// then a colour already held, even when a lower slot is free or the palette is full; and only then
// the lack of room. What passes goes into the lowest empty slot.
TEST(PaletteRules, AddToPalette) {
    struct Case {
        const char* what;
        Slots colors;
        TAlphaColor added;
        int filled; // 0: nothing changes
        std::string message;
    } cases[] = {
        {"first empty slot", slots({Red, Black, Green}), Blue, 2, ""},
        {"held by slot 7 while slot 2 is empty",
         slots({Red, Black, Green, Red + 1, Red + 2, Red + 3, Blue}), Blue, 0,
         "Couleur déjà dans la palette (7)"},
        {"black", slots({Red}), Black, 0, "Couleur noire pas affectable à la palette"},
        {"black into an empty palette", slots({}), Black, 0,
         "Couleur noire pas affectable à la palette"},
        {"a full palette lacking it", Full, Blue, 0, "Plus de place dans la palette"},
        {"a full palette holding it", Full, 0xFF000009, 0, "Couleur déjà dans la palette (9)"},
        {"the last slot", slots({1, 2, 3, 4, 5, 6, 7, 8}), Blue, 9, ""},
    };
    // A slot counts as taken as soon as it differs from EmptyColor. That is why the last row can
    // fill eight slots with the plain numbers 1 to 8 and expect the ninth to be used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintaroState s = state(c.colors);
        const PaletteOutcome out = AddToPalette(s, c.added);
        // The expected palette is the old one with at most one slot changed, so the comparison
        // also proves that the other slots were left alone.
        Slots want = c.colors;
        if (c.filled != 0)
            want[std::size_t(c.filled - 1)] = c.added;
        EXPECT_EQ(s.palette.colors, want);
        EXPECT_EQ(messageOf(out), c.message);
        EXPECT_EQ(out.applied, c.filled != 0);
        // Storing a colour in the palette does not ask for a new main colour, whether it succeeds
        // or not.
        EXPECT_FALSE(out.mainColor);
    }
    // Storing the main colour puts it in a slot: that slot is now the main colour's.
    TintaroState s = state(slots({Red}), Orange);
    AddToPalette(s, Orange);
    // Slot 1 holds Red, so Orange went into slot 2. The answer is worked out from the slots and
    // the main colour as they now stand.
    EXPECT_EQ(MainColorSlot(s), 2);
}

// A colour held by any slot is refused, the target slot included, and the message names the
// holder. Black is looked up in the same way, so with slots 1 and 2 filled it is refused with the
// number 3, the first empty slot. In a full palette nothing holds black, and it empties the
// target.
TEST(PaletteRules, ApplyColorToSlot) {
    struct Case {
        const char* what;
        TintaroState before;
        int slot;
        TAlphaColor value;
        bool applied;
        std::string message;
        int mainSlotAfter;
        // The end follows its slot's new colour only when the main colour is not involved. With
        // mixer slot 2 and main colour Orange, Green replaced by Blue moves the end to Blue, but
        // Green replaced by Orange, or Orange replaced by Blue, leaves the end as it was.
        TAlphaColor mixerEndAfter;
    } cases[] = {
        {"a new colour", state(slots({Red})), 5, Green, true, "=", 0, Black},
        {"a colour slot 2 holds", state(slots({Red, Green})), 5, Green, false,
         "Couleur déjà dans la palette (2)", 0, Black},
        {"the colour the slot holds", state(slots({Red, Black, Black, Black, Green})), 5, Green,
         false, "Couleur déjà dans la palette (5)", 0, Black},
        {"black while slot 3 is empty", state(slots({Red, Green})), 1, Black, false,
         "Couleur déjà dans la palette (3)", 0, Black},
        {"black into a full palette empties the slot", state(Full), 5, Black, true, "=", 0, Black},
        {"black into a full palette while the main colour is black", state(Full, Black), 5, Black,
         true, "=", 0, Black},
        {"the main colour: now its slot", state(slots({Red}), Orange), 4, Orange, true, "=", 4,
         Black},
        {"onto the main colour's slot: held nowhere now", state(slots({Red, Orange}), Orange), 2,
         Blue, true, "=", 0, Black},
        {"onto the mixer's slot: the gradient ends in it", state(slots({Red, Green}), Orange, 2), 2,
         Blue, true, "=", 0, Blue},
        {"the main colour onto the mixer's slot: the end stays",
         state(slots({Red, Green}), Orange, 2), 2, Orange, true, "=", 2, Green},
        {"onto the mixer's slot holding the main colour: the end stays",
         state(slots({Red, Orange}), Orange, 2), 2, Blue, true, "=", 0, Orange},
        {"another slot while the mixer is on", state(slots({Red, Green}), Orange, 2), 5, Blue, true,
         "=", 0, Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintaroState s = c.before;
        const PaletteOutcome out = ApplyColorToSlot(s, c.slot, c.value);
        Slots want = c.before.palette.colors;
        if (c.applied)
            want[std::size_t(c.slot - 1)] = c.value;
        EXPECT_EQ(s.palette.colors, want);
        EXPECT_EQ(out.applied, c.applied);
        EXPECT_EQ(messageOf(out), c.message);
        EXPECT_EQ(MainColorSlot(s), c.mainSlotAfter);
        EXPECT_EQ(s.palette.mixerEnd, c.mixerEndAfter);
        // In every row the mixer stays on the slot it had, or off, whatever becomes of that slot's
        // colour.
        EXPECT_EQ(s.palette.mixerSlot, c.before.palette.mixerSlot);
    }
}

// Emptying the mixer's slot has three results. Usually the mixer stays on and its end becomes
// black. With a black main colour there would be black at both ends, so the mixer goes off and the
// end keeps its old Green. If the slot held the main colour, both the mixer and its end stay as
// they were.
TEST(PaletteRules, ReplaceDeleteAndEmpty) {
    enum class Op { Replace, Delete, Empty };
    struct Case {
        const char* what;
        Op op;
        TintaroState before;
        // Numbered from 1; the row for emptying the whole palette gives 0 because that operation
        // takes no slot.
        int slot;
        Slots after;
        int mixerAfter;
        TAlphaColor mixerEndAfter;
    } cases[] = {
        {"replace: the main colour in the slot", Op::Replace,
         state(slots({Red, Black, Green}), Orange), 3, slots({Red, Black, Orange}), 0, Black},
        {"replace while the main colour is black empties the slot", Op::Replace,
         state(slots({Red, Black, Green}), Black), 3, slots({Red}), 0, Black},
        {"delete a plain slot", Op::Delete, state(slots({Red, Green}), Orange), 1,
         slots({Black, Green}), 0, Black},
        {"delete the main colour's slot", Op::Delete, state(slots({Red, Green}), Green), 2,
         slots({Red}), 0, Black},
        {"delete the mixer's slot: it blends with black", Op::Delete,
         state(slots({Red, Green}), Orange, 2), 2, slots({Red}), 2, Black},
        {"delete the mixer's slot while the main colour is black: mixer off", Op::Delete,
         state(slots({Red, Green}), Black, 2), 2, slots({Red}), 0, Green},
        {"delete the mixer's slot holding the main colour leaves the mixer alone", Op::Delete,
         state(slots({Red, Orange}), Orange, 2), 2, slots({Red}), 2, Orange},
        {"delete another slot leaves the mixer alone", Op::Delete,
         state(slots({Red, Green}), Orange, 2), 1, slots({Black, Green}), 2, Green},
        {"empty: every slot, and the mixer off", Op::Empty,
         state(slots({Red, Green, Blue}), Green, 3), 0, slots({}), 0, Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintaroState s = c.before;
        const PaletteOutcome out = c.op == Op::Replace  ? ReplaceSlot(s, c.slot)
                                   : c.op == Op::Delete ? DeleteSlot(s, c.slot)
                                                        : EmptyPalette(s);
        EXPECT_EQ(s.palette.colors, c.after);
        EXPECT_EQ(s.palette.mixerSlot, c.mixerAfter);
        EXPECT_EQ(s.palette.mixerEnd, c.mixerEndAfter);
        // These operations clear the message line, unlike a successful ApplyColorToSlot, which
        // leaves it alone.
        EXPECT_EQ(messageOf(out), "");
        EXPECT_FALSE(out.mainColor);
    }
}

// Loading a list overwrites all nine slots: missing colours empty the rest, and a tenth is
// dropped. The mixer then judges its own slot anew. With the mixer on slot 2, the list Blue, Red
// moves its end to Red, while Blue alone empties slot 2 and gives a black end, or turns the mixer
// off if the main colour is black too.
TEST(PaletteRules, ReplacePalette) {
    struct Case {
        const char* what;
        TintaroState before;
        std::vector<TAlphaColor> colors;
        Slots after;
        int mixerAfter;
        TAlphaColor mixerEndAfter;
    } cases[] = {
        {"fewer than nine: the rest emptied",
         state(Full),
         {Red, Green},
         slots({Red, Green}),
         0,
         Black},
        {"nine fill every slot", state(slots({Red})),
         std::vector<TAlphaColor>(Full.begin(), Full.end()), Full, 0, Black},
        {"past the ninth dropped",
         state(slots({})),
         {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000007,
          0xFF000008, 0xFF000009, Red},
         Full,
         0,
         Black},
        {"the mixer follows its slot's new colour",
         state(slots({Red, Green}), Orange, 2),
         {Blue, Red},
         slots({Blue, Red}),
         2,
         Red},
        {"the mixer's slot emptied: it blends with black",
         state(slots({Red, Green}), Orange, 2),
         {Blue},
         slots({Blue}),
         2,
         Black},
        {"the mixer's slot emptied while the main colour is black: mixer off",
         state(slots({Red, Green}), Black, 2),
         {Blue},
         slots({Blue}),
         0,
         Green},
        {"the mixer's slot now holds the main colour: its end stays",
         state(slots({Red, Green}), Orange, 2),
         {Blue, Orange},
         slots({Blue, Orange}),
         2,
         Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintaroState s = c.before;
        const PaletteOutcome out = ReplacePalette(s, c.colors);
        EXPECT_EQ(s.palette.colors, c.after);
        EXPECT_EQ(s.palette.mixerSlot, c.mixerAfter);
        EXPECT_EQ(s.palette.mixerEnd, c.mixerEndAfter);
        EXPECT_EQ(messageOf(out), "");
        // Replacing the palette counts as applied in every row, even when colours had to be
        // dropped; there is no refusal to report.
        EXPECT_TRUE(out.applied);
        EXPECT_FALSE(out.mainColor);
    }
}

TEST(PaletteRules, SlotDoubleClick) {
    struct Case {
        const char* what;
        TintaroState before;
        int slot;
        std::string message;
        // The colour the double click asks to make the main one. Without a value nothing is asked
        // for, and the message gives the reason.
        std::optional<TAlphaColor> main;
    } cases[] = {
        {"a colour", state(slots({Red, Green}), Orange), 2, "=", Green},
        {"an empty slot gives black", state(slots({Red}), Orange), 3, "=", Black},
        {"an empty slot while the main colour is black", state(slots({Red}), Black), 3, "=", Black},
        {"the main colour's slot", state(slots({Red, Orange}), Orange), 2, "Couleur déjà affectée",
         std::nullopt},
        {"the mixer's slot", state(slots({Red, Green}), Orange, 2), 2, "Couleur du mélangeur",
         std::nullopt},
        {"the mixer's empty slot", state(slots({Red}), Orange, 3), 3, "Couleur du mélangeur",
         std::nullopt},
        {"the mixer's slot holding the main colour", state(slots({Red, Orange}), Orange, 2), 2,
         "Couleur déjà affectée", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is passed as a const row of the table: the call only reports the colour it
        // wants, and setting it is left to the caller. The main colour's slot is checked before
        // the mixer's, as the last row shows where one slot is both. An empty slot under a black
        // main colour is no such match and still gives black.
        const PaletteOutcome out = SlotDoubleClick(c.before, c.slot);
        EXPECT_EQ(messageOf(out), c.message);
        EXPECT_EQ(out.mainColor, c.main);
    }
}

TEST(PaletteRules, MixerOnOffAndItsBlend) {
    TintaroState s = state(slots({Blue, Green}), Red);
    EXPECT_EQ(MixerBlendAt(s, 10, 100), std::nullopt) << "off: no blend";
    // With the mixer off the call returns no value and writes nothing either, so the stored blend
    // keeps its initial 0.
    EXPECT_EQ(s.palette.blend, 0u);

    EXPECT_EQ(messageOf(SetMixerSlot(s, 1)), "");
    EXPECT_EQ(s.palette.mixerSlot, 1);
    EXPECT_EQ(s.palette.mixerEnd, Blue);
    struct At {
        float x, width;
        TAlphaColor want;
    };
    // 57.125 of 457 is 12.5 percent, rounded to 12. Red then gives 255 * 88 / 100 = 224.4, cut to
    // 0xE0, and blue gives 255 * 12 / 100 = 30.6, cut to 0x1E. A width of zero gives the main
    // colour.
    for (const At& at : {At{0, 457, Red}, At{457, 457, Blue}, At{228.5f, 457, 0xFF7F007F},
                         At{57.125f, 457, 0xFFE0001E}, At{-20, 457, Red}, At{10, 0, Red}}) {
        EXPECT_EQ(MixerBlendAt(s, at.x, at.width), at.want) << at.x;
        // The blend is kept in the state as well as returned, because AreaDoubleClick gets no
        // pointer position and stores this last value.
        EXPECT_EQ(s.palette.blend, at.want);
    }

    // Moved to another slot: only the end and the number change.
    SetMixerSlot(s, 2);
    EXPECT_EQ(s.palette.mixerSlot, 2);
    EXPECT_EQ(s.palette.mixerEnd, Green);

    // Off: the end and the last blend stay for the next time.
    MixerBlendAt(s, 57.125f, 457);
    EXPECT_EQ(messageOf(MixerOff(s)), "");
    EXPECT_EQ(s.palette.mixerSlot, 0);
    EXPECT_EQ(s.palette.mixerEnd, Green);
    EXPECT_EQ(s.palette.blend, 0xFFE01E00u) << "12 percent of the way from red to green";

    // The blend reads the slot itself, even where the gradient's end kept an older colour.
    TintaroState held = state(slots({Red, Orange}), Orange, 2);
    ApplyColorToSlot(held, 2, Blue);
    // The check below needs a slot and an end that differ. Blue replaced the main colour Orange in
    // the mixer's slot, a case in which the end stays Orange.
    ASSERT_EQ(held.palette.mixerEnd, Orange);
    held.main.color = Red;
    // One over a width of one is 100 percent, so the result is purely the slot's side: Blue from
    // the slot, not Orange from the end.
    EXPECT_EQ(MixerBlendAt(held, 1, 1), Blue);
}

// The double click stores the main colour while the mixer is off and the last blend while it is
// on, under the same refusals as AddToPalette. Before the first pointer move the blend is still 0,
// which is turned down with the message for black.
TEST(PaletteRules, AreaDoubleClick) {
    struct Case {
        const char* what;
        TintaroState before;
        float x; // < 0: no pointer move yet
        int filled;
        TAlphaColor stored;
        std::string message;
    } cases[] = {
        {"mixer off: the main colour", state(slots({Blue}), Red), -1, 2, Red, ""},
        {"mixer off, main colour stored", state(slots({Red}), Red), -1, 0, 0,
         "Couleur déjà dans la palette (1)"},
        {"mixer off, black", state(slots({Blue}), Black), -1, 0, 0,
         "Couleur noire pas affectable à la palette"},
        {"before the first move: nothing to store", state(slots({Blue}), Red, 1), -1, 0, 0,
         "Couleur noire pas affectable à la palette"},
        {"the blend at half", state(slots({Blue}), Red, 1), 50, 2, 0xFF7F007F, ""},
        {"a black blend", state(slots({Blue}), Black, 1), 0, 0, 0,
         "Couleur noire pas affectable à la palette"},
        {"the slot's own colour at the right edge", state(slots({Blue}), Red, 1), 100, 0, 0,
         "Couleur déjà dans la palette (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TintaroState s = c.before;
        // With a width of 100, x is the percentage itself: 50 between Red and Blue gives
        // 0xFF7F007F, and 100 gives the slot's own Blue, which the palette already holds.
        if (c.x >= 0)
            MixerBlendAt(s, c.x, 100);
        const PaletteOutcome out = AreaDoubleClick(s);
        Slots want = c.before.palette.colors;
        if (c.filled != 0)
            want[std::size_t(c.filled - 1)] = c.stored;
        EXPECT_EQ(s.palette.colors, want);
        EXPECT_EQ(messageOf(out), c.message);
    }
}

// Removing needs a slot that is not empty. Replacing needs a main colour that no slot holds, so
// Green in slot 2 blocks it on slot 1 as well; a black main colour counts as held nowhere and
// leaves it enabled.
TEST(PaletteRules, MenuEnabling) {
    struct Case {
        const char* what;
        TintaroState before;
        int slot;
        bool clipboardText;
        // Adding to the mixer is off for the mixer's present slot and for a slot whose colour
        // equals the main colour, black with an empty slot included, as both ends would be alike.
        // Emptying needs at least one filled slot, and paste follows clipboardText alone.
        bool remove, replace, addToMixer, empty, paste;
    } cases[] = {
        {"empty slot, main colour stored nowhere", state(slots({Red})), 2, true, false, true, true,
         true, true},
        {"empty slot while the main colour is black", state(slots({Red}), Black), 2, true, false,
         true, false, true, true},
        {"main colour stored: no replace on another slot", state(slots({Red, Green}), Green), 1,
         true, true, false, true, true, true},
        {"the slot holding the main colour", state(slots({Red, Green}), Green), 2, false, true,
         false, false, true, false},
        {"the mixer's slot", state(slots({Red, Green}), Blue, 2), 2, true, true, false, false, true,
         true},
        {"another slot while the mixer is on", state(slots({Red, Green}), Blue, 2), 1, true, true,
         true, true, true, true},
        {"the mixer's empty slot", state(slots({Red}), Blue, 5), 5, true, false, false, false, true,
         true},
        {"all nine slots empty", state(slots({})), 5, false, false, true, true, false, false},
        {"a full palette", state(Full), 9, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaletteMenuItems items = PaletteMenuFor(c.before, c.slot, c.clipboardText);
        EXPECT_EQ(items.remove, c.remove);
        EXPECT_EQ(items.replace, c.replace);
        EXPECT_EQ(items.addToMixer, c.addToMixer);
        EXPECT_EQ(items.empty, c.empty);
        EXPECT_EQ(items.paste, c.paste);
    }
}

// A slot number outside 1..9 changes nothing and indexes nothing.
TEST(PaletteRules, NoSuchSlot) {
    // The mixer is on and two slots are filled, so a stray write to a slot, to the mixer's number
    // or to its end would show in the comparisons below.
    const TintaroState before = state(slots({Red, Green}), Orange, 2);
    // The numbers lie just outside both ends of the range and far beyond it. 0 matters most, as it
    // also means "no slot" and "mixer off" elsewhere, yet SetMixerSlot with 0 must not turn the
    // mixer off.
    for (int slot : {0, -1, 10, 1000}) {
        SCOPED_TRACE(slot);
        TintaroState s = before;
        EXPECT_FALSE(ApplyColorToSlot(s, slot, Blue).applied);
        ReplaceSlot(s, slot);
        DeleteSlot(s, slot);
        SetMixerSlot(s, slot);
        EXPECT_EQ(messageOf(SlotDoubleClick(s, slot)), "=");
        EXPECT_EQ(s.palette.colors, before.palette.colors);
        EXPECT_EQ(s.palette.mixerSlot, 2);
        EXPECT_EQ(s.palette.mixerEnd, Green);
        const PaletteMenuItems items = PaletteMenuFor(s, slot, true);
        EXPECT_FALSE(items.remove || items.replace || items.addToMixer);
        // These two items concern the whole palette and the clipboard, so they stay enabled even
        // for a slot that does not exist.
        EXPECT_TRUE(items.empty && items.paste);
    }
}
