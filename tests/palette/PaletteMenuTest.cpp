// The palette's context menu through its real actions: what it enables for a slot, and what
// copy, paste, replace, delete, empty and the mixer item do to the slots, the badge, the
// mixer and the clipboard.
#include "FormData.h"
#include "TestForm.h"
#include "UserInput.h"

#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace tintaro::test;
using tintaro::ColorArea;
using tintaro::TAlphaColor;

// Drives the palette's context menu on a form built from saved settings: a test opens the menu on
// a slot with pmPalettePopup, triggers one of its actions, then reads back slots, badge, mixer,
// message line or clipboard. An action works on the slot the menu was last opened on, so the
// opening has to come first, and a second trigger without a new opening stays on the same slot.
// Whether an item is enabled is worked out at the opening, from the slots, the main colour, the
// mixer and the clipboard. The clipboard outlives a form, so cases that depend on it set it
// themselves.
TEST(PaletteMenu, ItemsInOrderWithTheirTags) {
    TestForm f(tintaro::Settings{});
    QStringList texts;
    QList<int> tags;
    for (QAction* a : f->palette().pmPalette->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // An action without data yields an invalid QVariant, which toInt() turns into 0; a tag of
        // 0 therefore does not tell an untagged item or a separator from one tagged 0.
        tags << a->data().toInt();
    }
    EXPECT_EQ(texts, (QStringList{"Copier (RGB)", "Copier (RGB Hexa)", "Copier (HSL)",
                                  "Copier la palette (RGB)", "Copier la palette (RGB Hexa)", "-",
                                  "Coller (RGB)", "Coller (RGB Hexa)", "Coller (HSL)", "-",
                                  "Remplacer", "Supprimer", "Vider la palette",
                                  QString::fromUtf8("Ajouter au mélangeur"), "-",
                                  QString::fromUtf8("Exporter la palette…"),
                                  QString::fromUtf8("Importer une palette…")}));
    // Runs parallel to the 17 texts above, separators included: 1 goes with RGB and 2 with RGB
    // Hexa in the copy, palette copy and paste groups, and the rest read 0.
    EXPECT_EQ(tags, (QList<int>{1, 2, 0, 1, 2, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Each case fixes the saved state, the slot opened and the kind of clipboard, then gives the
// expected state of the items that can be greyed.
TEST(PaletteMenu, EnablingFollowsSlotMainColourMixerAndClipboard) {
    struct Case {
        const char* what;
        tintaro::Settings saved;
        int opened;
        bool clipboardText;
        // The last five values of a case follow this order; swapping two names here would silently
        // change what the table says.
        bool remove, replace, addGradient, empty, paste;
    };
    // The mixer item is off when the slot already feeds the mixer or has the main colour. An empty
    // slot counts as black for this: with a black main colour, slot 2 of a palette holding only
    // red refuses it, yet still accepts a replace.
    const Case cases[] = {
        {"empty slot, main colour stored nowhere", Saved({Red}), 2, true, false, true, true, true,
         true},
        {"empty slot while the main colour is black", Saved({Red}, Black), 2, true, false, true,
         false, true, true},
        {"main colour stored: no replace on any slot", Saved({Red, Green}, Green), 1, true, true,
         false, true, true, true},
        {"the slot holding the main colour", Saved({Red, Green}, Green), 2, false, true, false,
         false, true, false},
        {"the mixer's slot", Saved({Red, Green}, Blue, 2), 2, true, true, false, false, true, true},
        {"another slot while the mixer is on", Saved({Red, Green}, Blue, 2), 1, true, true, true,
         true, true, true},
        {"all nine slots empty", Saved({}), 5, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        // Has to precede the openings below, since the paste items take their state from the
        // clipboard at that moment.
        if (c.clipboardText)
            setClipboardText(QStringLiteral("12"));
        else
            setClipboardPicture();
        // Computed afresh at each opening: open once on a slot with everything enabled first.
        f->pmPalettePopup(f->palette().Palette[9]);
        f->pmPalettePopup(f->palette().Palette[c.opened]);
        EXPECT_EQ(f->palette().mnDelete->isEnabled(), c.remove);
        EXPECT_EQ(f->palette().mnReplace->isEnabled(), c.replace);
        EXPECT_EQ(f->palette().mnAddGradient->isEnabled(), c.addGradient);
        EXPECT_EQ(f->palette().mnEmpty->isEnabled(), c.empty);
        for (QAction* paste :
             {f->palette().mnPasteRGB, f->palette().mnPasteRGBH, f->palette().mnPasteHSL}) {
            EXPECT_EQ(paste->isEnabled(), c.paste) << paste->text().toStdString();
        }
        // Copying stays possible in every case, the empty slot and the empty palette included.
        for (QAction* copy :
             {f->palette().mnCopyRGB, f->palette().mnCopyRGBH, f->palette().mnCopyHSL,
              f->palette().mnCopyPalette, f->palette().mnCopyPaletteH}) {
            EXPECT_TRUE(copy->isEnabled());
        }
    }
}

// Orange is FF 80 00, that is 255, 128, 0 in RGB and 30, 100, 50 in HSL, so the three formats give
// clearly different texts from one slot.
TEST(PaletteMenu, CopiesTheSlotInTheFormatsOfTheOptionControls) {
    TestForm f(Saved({Orange}));
    f->setMessage(QStringLiteral("x"));
    struct Case {
        int slot;
        QAction* item;
        QString expected;
    };
    // The cases hold pointers to this form's own actions, so the table can only be built once the
    // form exists.
    const Case cases[] = {
        {1, f->palette().mnCopyRGB, "255,128,0"},
        {1, f->palette().mnCopyRGBH, "#FF 80 00"},
        {1, f->palette().mnCopyHSL, "30,100,50"},
        {4, f->palette().mnCopyRGB, "0,0,0"}, // an empty slot is copied as black
        {4, f->palette().mnCopyRGBH, "#00 00 00"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a copy doing nothing cannot pass on the text left by the
        // case before.
        setClipboardText({});
        f->pmPalettePopup(f->palette().Palette[c.slot]);
        c.item->trigger();
        EXPECT_EQ(clipboardText(), c.expected) << c.item->text().toStdString();
    }
    // The x was set once, ahead of the loop, so this shows that copying clears the line but not
    // which of the copies did it.
    EXPECT_EQ(f->message(), QString());

    // What the user changes in the options is used at the next copy, units included.
    f->panels().buildOptionsPanel();
    typeText(f->panels().optHSLHeader, QStringLiteral("hsl("));
    typeText(f->panels().optHSLSep, QStringLiteral(", "));
    typeText(f->panels().optHSLFooter, QStringLiteral(")"));
    // With units on, the hue takes a degree sign and the two other values a percent sign.
    clickTo(f->panels().optHSLUnits, true);
    // Zeros pad each RGB value to three digits: 0 becomes 000, while 255 and 128 stay as they are.
    clickTo(f->panels().optRGBZeros, true);
    // The field receives two characters, a backslash and a t; the copied text must hold a real
    // tab.
    typeText(f->panels().optRGBSep, QStringLiteral("\\t"));
    f->pmPalettePopup(f->palette().Palette[1]);
    f->palette().mnCopyHSL->trigger();
    EXPECT_EQ(clipboardText(), QString::fromUtf8("hsl(30°, 100%, 50%)"));
    // Triggered without a new opening, so it still copies slot 1.
    f->palette().mnCopyRGB->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("255\t128\t000"));
}

// Black in slot 2 is the same as an empty slot: with empty slots skipped only red and green come
// out, otherwise all nine entries do, the empty ones as 0,0,0.
TEST(PaletteMenu, CopiesThePaletteWithAndWithoutEmptySlots) {
    TestForm f(Saved({Red, Black, Green}));
    f->panels().buildOptionsPanel();
    // Two different separators keep the levels apart in the expected text: a comma inside a
    // colour, a semicolon between colours.
    typeText(f->panels().optRGBSep, QStringLiteral(","));
    typeText(f->panels().optPaletteSep, QStringLiteral(";"));
    struct Case {
        bool skipEmpty;
        QAction* item;
        QString expected;
    };
    const Case cases[] = {
        {true, f->palette().mnCopyPalette, "255,0,0;0,255,0"},
        {false, f->palette().mnCopyPalette,
         "255,0,0;0,0,0;0,255,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0;0,0,0"},
        {true, f->palette().mnCopyPaletteH, "#FF 00 00;#00 FF 00"},
    };
    for (const Case& c : cases) {
        clickTo(f->panels().optPaletteVoid, c.skipEmpty);
        // The same text whichever slot the menu was opened on.
        for (int opened : {1, 2, 9}) {
            setClipboardText({});
            f->pmPalettePopup(f->palette().Palette[opened]);
            c.item->trigger();
            EXPECT_EQ(clipboardText(), c.expected) << opened;
        }
    }
    // The header's percent sign lands right before 255, so the result contains %25, which
    // QString::arg would read as a place marker. The header has to come through as typed.
    typeText(f->panels().optPaletteHeader, QStringLiteral("50%"));
    clickTo(f->panels().optPaletteVoid, true);
    f->palette().mnCopyPalette->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("50%255,0,0;0,255,0"));
}

// A paste is refused when some slot already has the colour, the target included, and the message
// names that slot. Otherwise the slot takes the colour, and the badge and the mixer follow it.
TEST(PaletteMenu, PasteIntoASlot) {
    struct Case {
        const char* what;
        tintaro::Settings saved;
        int target;
        // A pointer to member, because each case builds its own form and the action does not exist
        // yet when the table is written; it is resolved on that form at the trigger.
        QAction* tintaro::PaletteRow::*item;
        QString clipboard; // empty with picture = true: not text
        bool picture;
        TAlphaColor slotAfter;
        QString message;
        int badge;
        TAlphaColor mixerEnd; // 0: not checked
    };
    // Black goes through the same duplicate check, where an empty slot counts as holding it: with
    // red and green saved, slot 3 is the first match and the paste is refused with (3). In a full
    // palette nothing matches, so the black is stored and the target becomes empty.
    const Case cases[] = {
        {"a new colour", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteRGB, "0 255 0", false, Green,
         "", 0, 0},
        {"hexadecimal", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteRGBH, "#FF8000", false,
         Orange, "", 0, 0},
        {"HSL", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteHSL, "30 100 50", false, Orange, "",
         0, 0},
        {"a colour slot 2 holds", Saved({Red, Green}), 5, &tintaro::PaletteRow::mnPasteRGB,
         "0,255,0", false, Black, QStringLiteral("Couleur déjà dans la palette (2)"), 0, 0},
        {"the colour the slot holds", Saved({Red, Black, Black, Black, Green}), 5,
         &tintaro::PaletteRow::mnPasteRGB, "0,255,0", false, Green,
         QStringLiteral("Couleur déjà dans la palette (5)"), 0, 0},
        {"black while slot 3 is empty", Saved({Red, Green}), 1, &tintaro::PaletteRow::mnPasteRGB,
         "0 0 0", false, Red, QStringLiteral("Couleur déjà dans la palette (3)"), 0, 0},
        {"black into a full palette empties the slot",
         Saved({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, Red, 0xFF000006, 0xFF000007,
                0xFF000008, 0xFF000009}),
         5, &tintaro::PaletteRow::mnPasteRGB, "0 0 0", false, Black, "", 0, 0},
        {"black into a full palette while the main colour is black: no badge on an empty slot",
         Saved({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, Red, 0xFF000006, 0xFF000007,
                0xFF000008, 0xFF000009},
               Black),
         5, &tintaro::PaletteRow::mnPasteRGB, "0 0 0", false, Black, "", 0, 0},
        {"the main colour: the badge shows the slot", Saved({Red}, Orange), 4,
         &tintaro::PaletteRow::mnPasteRGBH, "FF8000", false, Orange, "", 4, 0},
        {"onto the main colour's slot: the badge goes", Saved({Red, Orange}, Orange), 2,
         &tintaro::PaletteRow::mnPasteRGB, "0 0 255", false, Blue, "", 0, 0},
        {"onto the mixer's slot: the gradient ends in it", Saved({Red, Green}, Orange, 2), 2,
         &tintaro::PaletteRow::mnPasteRGB, "0 0 255", false, Blue, "", 0, Blue},
        {"an empty text: nothing, no message", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteRGB,
         "", false, Black, "x", 0, 0},
        {"not text", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteRGB, "", true, Black,
         QStringLiteral("Donnée incompatible dans le presse-papier"), 0, 0},
        {"unreadable", Saved({Red}), 5, &tintaro::PaletteRow::mnPasteRGB, "256 0 0", false, Black,
         QStringLiteral("Nombre trop grand (256)"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        f->setMessage(QStringLiteral("x"));
        setClipboardText(c.clipboard);
        f->pmPalettePopup(f->palette().Palette[c.target]);
        // A picture present at the opening would have greyed the paste items. Swapping it in
        // afterwards makes the action itself meet the wrong content, so it must read the clipboard
        // again when triggered.
        if (c.picture) // changed after the menu opened
            setClipboardPicture();
        (f->palette().*c.item)->trigger();
        EXPECT_EQ(f.slot(c.target), c.slotAfter);
        EXPECT_EQ(f->message(), c.message);
        EXPECT_EQ(f->editor().rPaletteNum->number(), c.badge);
        // Pasting over the mixer's slot keeps the mixer on that slot and only changes the colour
        // its gradient ends in.
        if (c.mixerEnd != 0) {
            EXPECT_EQ(f->editor().rMainColor->gradientEnd(), c.mixerEnd);
            EXPECT_EQ(f->editor().rPaletteNum2->number(), c.target);
        }
    }
}

// Slot 3 starts out green. Orange replaces it and brings the badge to 3; black turns it into an
// empty slot, which carries no badge.
TEST(PaletteMenu, ReplacePutsTheMainColourInTheSlot) {
    struct Case {
        TAlphaColor main;
        TAlphaColor slotAfter;
        int badge;
    };
    for (const Case& c : {Case{Orange, Orange, 3}, Case{Black, Black, 0}}) {
        TestForm f(Saved({Red, Black, Green}, c.main));
        f->setMessage(QStringLiteral("x"));
        f->pmPalettePopup(f->palette().Palette[3]);
        // In the black case slot 2 is empty and so equals the main colour, yet the item must stay
        // enabled: black does not count as already stored.
        ASSERT_TRUE(f->palette().mnReplace->isEnabled());
        f->palette().mnReplace->trigger();
        EXPECT_EQ(f.slot(3), c.slotAfter);
        EXPECT_EQ(f->editor().rPaletteNum->number(), c.badge);
        EXPECT_EQ(f->message(), QString());
    }
}

// Deleting sets the slot to black and clears the message; the badge and the mixer change only if
// they depend on that slot.
TEST(PaletteMenu, DeleteAndTheMixer) {
    struct Case {
        const char* what;
        tintaro::Settings saved;
        int target;
        int badgeAfter;
        int mixerAfter;
        TAlphaColor endAfter; // 0: not checked
    };
    // Take the mixer on slot 2. With an orange main colour the gradient now runs from orange to
    // black and the number stays 2; with a black one both ends would be black, so the mixer goes
    // off and its number returns to 0.
    const Case cases[] = {
        {"a plain slot", Saved({Red, Green}, Orange), 1, 0, 0, 0},
        {"the main colour's slot: badge cleared", Saved({Red, Green}, Green), 2, 0, 0, 0},
        {"the mixer's slot, main colour not black: blends with black",
         Saved({Red, Green}, Orange, 2), 2, 0, 2, Black},
        {"the mixer's slot while the main colour is black: mixer off",
         Saved({Red, Green}, Black, 2), 2, 0, 0, 0},
        {"another slot leaves the mixer alone", Saved({Red, Green}, Orange, 2), 1, 0, 2, Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        f->setMessage(QStringLiteral("x"));
        f->pmPalettePopup(f->palette().Palette[c.target]);
        f->palette().mnDelete->trigger();
        EXPECT_EQ(f.slot(c.target), Black);
        EXPECT_EQ(f->message(), QString());
        EXPECT_EQ(f->editor().rPaletteNum->number(), c.badgeAfter);
        EXPECT_EQ(f->editor().rPaletteNum2->number(), c.mixerAfter);
        // isVisibleTo asks whether the number would show if the form did, so the answer does not
        // depend on the form being on screen. Number, visibility and gradient fill have to agree.
        EXPECT_EQ(f->editor().rPaletteNum2->isVisibleTo(&f.form()), c.mixerAfter != 0);
        EXPECT_EQ(f->editor().rMainColor->fillKind() == ColorArea::FillKind::Gradient,
                  c.mixerAfter != 0);
        if (c.endAfter != 0) {
            EXPECT_EQ(f->editor().rMainColor->gradientEnd(), c.endAfter);
        }
    }
}

// Slot 2 ends up as both the main colour's slot and the mixer's. Deleting it clears the badge but
// keeps the mixer's number at 2.
TEST(PaletteMenu, DeleteOnTheMainColoursSlotLeavesTheMixerAlone) {
    // The mixer's slot came to hold the main colour through a paste.
    TestForm f(Saved({Red, Green}, Orange, 2));
    setClipboardText(QStringLiteral("FF8000"));
    f->pmPalettePopup(f->palette().Palette[2]);
    f->palette().mnPasteRGBH->trigger();
    // Confirms the paste tied slot 2 to the main colour; without that, the delete below would only
    // repeat the plain mixer case.
    ASSERT_EQ(f->editor().rPaletteNum->number(), 2);
    f->palette().mnDelete->trigger();
    EXPECT_EQ(f->editor().rPaletteNum->number(), 0);
    EXPECT_EQ(f->editor().rPaletteNum2->number(), 2);
}

// The menu is opened on slot 7, which is empty, to show that this item acts on the whole palette
// and not on the slot under the menu.
TEST(PaletteMenu, EmptyThePaletteClearsBadgeAndMixer) {
    TestForm f(Saved({Red, Green, Blue}, Green, 3));
    ASSERT_EQ(f->editor().rPaletteNum2->number(), 3);
    f->setMessage(QStringLiteral("x"));
    f->pmPalettePopup(f->palette().Palette[7]);
    f->palette().mnEmpty->trigger();
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(f.slot(n), Black) << n;
    EXPECT_EQ(f->editor().rPaletteNum->number(), 0);
    EXPECT_EQ(f->editor().rPaletteNum2->number(), 0);
    EXPECT_FALSE(f->editor().rPaletteNum2->isVisibleTo(&f.form()));
    EXPECT_EQ(f->editor().rMainColor->fillKind(), ColorArea::FillKind::Solid);
    EXPECT_EQ(f->message(), QString());
    // The item's state is only recomputed at an opening, so the menu is opened again before
    // checking that an empty palette cannot be emptied.
    f->pmPalettePopup(f->palette().Palette[7]);
    EXPECT_FALSE(f->palette().mnEmpty->isEnabled());
}

// The gradient starts at the main colour and ends at the chosen slot's. Choosing slot 1, then slot
// 2, moves the end from red to green while the start stays orange.
TEST(PaletteMenu, AddToMixerMovesOnlyTheEndAndTheNumber) {
    TestForm f(Saved({Red, Green}, Orange));
    f->setMessage(QStringLiteral("x"));
    f->pmPalettePopup(f->palette().Palette[1]);
    f->palette().mnAddGradient->trigger();
    EXPECT_EQ(f->editor().rPaletteNum2->number(), 1);
    EXPECT_TRUE(f->editor().rPaletteNum2->isVisibleTo(&f.form()));
    EXPECT_EQ(f->editor().rMainColor->fillKind(), ColorArea::FillKind::Gradient);
    EXPECT_EQ(f->editor().rMainColor->gradientStart(), Orange);
    EXPECT_EQ(f->editor().rMainColor->gradientEnd(), Red);
    EXPECT_EQ(f->message(), QString());

    f->pmPalettePopup(f->palette().Palette[2]);
    f->palette().mnAddGradient->trigger();
    EXPECT_EQ(f->editor().rPaletteNum2->number(), 2);
    EXPECT_EQ(f->editor().rMainColor->gradientStart(), Orange);
    EXPECT_EQ(f->editor().rMainColor->gradientEnd(), Green);
}

TEST(PaletteMenu, OpensOnARightClickOnASlot) {
    TestForm f(Saved({Red}));
    // Slot 1 holds red, so this leaves the delete item enabled; finding it disabled later proves
    // that the right click recomputed it for its own slot.
    f->pmPalettePopup(f->palette().Palette[1]);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            f->palette().Palette[3]->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the event before returning, so the checks can follow at once. It also
    // means the menu must open without blocking, or control would not come back while it is
    // visible.
    QApplication::sendEvent(f->palette().Palette[3], &event);
    EXPECT_TRUE(f->palette().pmPalette->isVisible());
    EXPECT_FALSE(f->palette().mnDelete->isEnabled()); // computed for slot 3, which is empty
    // Closed by hand, as nothing in the test chooses an item or dismisses the menu.
    f->palette().pmPalette->hide();
}
