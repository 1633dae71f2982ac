// The options and About panels: opening and closing through the real buttons and clicks,
// the separator checks of "Ok", and the option controls as the stored settings.
#include "FormData.h"
#include "TestForm.h"
#include "UserInput.h"

#include "core/BuildInfo.h"
#include "core/FrenchDate.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Glow.h"
#include "widgets/Shape.h"
#include "widgets/TitleBarButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tintaro::test;

namespace {
// Only a direct child counts as the control's glow, so one belonging to a nested widget is not
// mistaken for it. A control without a glow reads as not red.
bool glowsRed(QWidget* control) {
    auto* glow = control->findChild<tintaro::Glow*>(QString(), Qt::FindDirectChildrenOnly);
    return glow && glow->isError();
}

// The veil must both take the pointer and have its half-transparent grey fill (alpha 0x80, 128 of
// 255). This is not the opposite of veilClosed: a veil that takes hits but paints nothing fails
// both, so a test calls the one it expects instead of negating the other.
bool veilOpen(const TestForm& f) {
    return f->panels().rBevelAbout->hitTest() &&
           f->panels().rBevelAbout->fill() == QColor::fromRgba(0x80E0E0E0);
}
// Only the alpha is compared, since the colour of a fully transparent fill cannot be seen.
bool veilClosed(const TestForm& f) {
    return !f->panels().rBevelAbout->hitTest() && f->panels().rBevelAbout->fill().alpha() == 0;
}

// A panel not built yet is closed.
bool isOpen(const TestForm& f, const QWidget* panel) {
    // isVisibleTo asks whether the panel would show if the form did, so the answer also holds
    // while the window itself is hidden, where isVisible would be false.
    return panel && panel->isVisibleTo(&f.form());
}

// The click goes to the window, not to a widget, so Qt finds the receiver under the point as for a
// real mouse and a veil lying in front gets it. The point is in window coordinates, hence the
// centreOf and at calls around it.
void click(TestForm& f, QPoint inWindow) {
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, inWindow);
}
} // namespace

TEST(OptionsPanel, OkChecksTheSeparators) {
    struct Case {
        const char* what;
        const char *rgbSep, *hslSep, *hexSep;
        bool hexZeros;
        bool accepted;
        bool redRgb, redHsl, redHex, redHexZeros;
    };
    // The hex separator and its zeros box are judged together: an empty separator is accepted with
    // the zeros checked and refused without them, and then both controls turn red. The RGB and HSL
    // separators are each refused when empty, whatever the others hold.
    const Case cases[] = {
        {"defaults", ",", ",", " ", true, true, false, false, false, false},
        {"hex separator empty with zeros", ",", ",", "", true, true, false, false, false, false},
        {"hex separator empty without zeros", ",", ",", "", false, false, false, false, true, true},
        {"hex separator set without zeros", ",", ",", "-", false, true, false, false, false, false},
        {"RGB separator empty", "", ",", " ", true, false, true, false, false, false},
        {"HSL separator empty", ",", "", " ", true, false, false, true, false, false},
        {"everything wrong", "", "", "", false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(tintaro::Settings{});
        // Start from all four marked wrong: an accepted field must lose its red glow.
        f->panels().cbOptionsClick();
        // Three empty separators and the unchecked zeros box are the "everything wrong" row, so
        // the first "Ok" marks all four controls.
        for (QLineEdit* ed : {f->panels().optRGBSep, f->panels().optHSLSep, f->panels().optRGBHSep})
            typeText(ed, {});
        clickTo(f->panels().optRGBHZeros, false);
        f->panels().cbOk->click();
        // Without a glow to begin with, the later checks for "not red" would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(glowsRed(f->panels().optRGBHZeros));

        typeText(f->panels().optRGBSep, QString::fromUtf8(c.rgbSep));
        typeText(f->panels().optHSLSep, QString::fromUtf8(c.hslSep));
        typeText(f->panels().optRGBHSep, QString::fromUtf8(c.hexSep));
        clickTo(f->panels().optRGBHZeros, c.hexZeros);
        // An empty palette separator and odd prefixes are never refused.
        typeText(f->panels().optPaletteSep, {});
        // The header has no percent or backslash rule: this text, with an unfinished escape in it,
        // must not change the verdict of any row.
        typeText(f->panels().optRGBHeader, QStringLiteral("%%\\x"));
        f->panels().cbOk->click();
        EXPECT_EQ(f->panels().pnOptions->isVisible(), !c.accepted);
        EXPECT_EQ(c.accepted ? veilClosed(f) : veilOpen(f), true);
        // The first "Ok" was refused, so an empty message here also shows that an accepted one
        // clears the earlier text.
        EXPECT_EQ(f->message(), c.accepted ? QString() : QStringLiteral("Options invalides"));
        EXPECT_EQ(glowsRed(f->panels().optRGBSep), c.redRgb);
        EXPECT_EQ(glowsRed(f->panels().optHSLSep), c.redHsl);
        EXPECT_EQ(glowsRed(f->panels().optRGBHSep), c.redHex);
        EXPECT_EQ(glowsRed(f->panels().optRGBHZeros), c.redHexZeros);
    }
}

TEST(OptionsPanel, OpensFromItsButtonAndKeepsThePointerOffTheControlsBelow) {
    // The palette starts empty and the main colour is orange, so slot 1 turns from black to orange
    // only if a double-click reaches the main colour area.
    TestForm f(Saved({}, Orange));
    click(f, f.centreOf(f->editor().cbOptions));
    EXPECT_TRUE(f->panels().pnOptions->isVisible());
    EXPECT_TRUE(veilOpen(f));
    // A double-click on the main colour area beside the panel reaches the veil, not the area.
    const QPoint besidePanel =
        f.at(f->editor().rMainColor, QPoint(10, f->editor().rMainColor->height() - 10));
    QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {}, besidePanel);
    EXPECT_EQ(f.slot(1), Black);
    // A click on the veil leaves the options open; "?" does nothing either.
    click(f, besidePanel);
    // The title bar's "?" is clicked at its real place, with the options still open.
    click(f, f.centreOf(f->titleBar().rAbout));
    EXPECT_TRUE(f->panels().pnOptions->isVisible());
    EXPECT_FALSE(isOpen(f, f->panels().pnAbout));
    // The panel's own controls take the pointer.
    click(f, f.centreOf(f->panels().optHSLUnits));
    EXPECT_TRUE(f->panels().optHSLUnits->isChecked());
    click(f, f.centreOf(f->panels().cbOk));
    EXPECT_FALSE(f->panels().pnOptions->isVisible());
    EXPECT_TRUE(veilClosed(f));
    // The same double-click at the same point now stores the colour. This proves the point does
    // lie on the area, and that the veil alone held it back before.
    QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {}, besidePanel);
    EXPECT_EQ(f.slot(1), Orange);
}

TEST(OptionsPanel, FieldsTakeSixCharactersAndSelectThemOnFocus) {
    TestForm f(tintaro::Settings{});
    f->panels().cbOptionsClick();
    typeText(f->panels().optRGBFooter, QStringLiteral("1234567"));
    EXPECT_EQ(f->panels().optRGBFooter->text(), QStringLiteral("123456"));
    click(f, f.centreOf(f->panels().optRGBFooter));
    // Events posted by the click and the focus change are delivered before the focus and the
    // selection are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->panels().optRGBFooter->hasFocus());
    EXPECT_EQ(f->panels().optRGBFooter->selectedText(), QStringLiteral("123456"));
    // The help line shows backslashes, not control characters.
    EXPECT_EQ(f->panels().loptHelp->text(),
              QStringLiteral("\\t : tabulation,  \\r : retour ligne"));
}

TEST(OptionsPanel, TabOrderRunsRowByRowThenTheBoxes) {
    TestForm f(tintaro::Settings{});
    // Building the panel is enough to set the focus chain; it need not be opened.
    f->panels().buildOptionsPanel();
    // Headers, separators and footers form three rows, each running RGB, hexadecimal, HSL,
    // palette. The check boxes follow, with the HSL units last.
    const QList<QWidget*> order = {
        f->panels().optRGBHeader,     f->panels().optRGBHHeader, f->panels().optHSLHeader,
        f->panels().optPaletteHeader, f->panels().optRGBSep,     f->panels().optRGBHSep,
        f->panels().optHSLSep,        f->panels().optPaletteSep, f->panels().optRGBFooter,
        f->panels().optRGBHFooter,    f->panels().optHSLFooter,  f->panels().optPaletteFooter,
        f->panels().optRGBZeros,      f->panels().optRGBHZeros,  f->panels().optHSLZeros,
        f->panels().optPaletteVoid,   f->panels().optHSLUnits};
    // Neighbours are compared in pairs, so another widget slipped in between two of them fails
    // too. What follows the last box is not checked.
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1]) << i;
}

TEST(OptionsPanel, ControlsDrawTheStateAndEditIt) {
    tintaro::Settings saved;
    saved.clipboard.rgb.header = "rgb(";
    // These are two characters, a backslash and a t, not a tab. The field must show them just as
    // they are stored.
    saved.clipboard.rgb.sep = "\\t";
    saved.clipboard.rgb.zeros = true;
    saved.clipboard.rgbHex.zeros = false;
    saved.clipboard.hsl.footer = ")";
    saved.clipboard.paletteSep = "|";
    saved.clipboard.paletteVoid = false;
    saved.zoom29 = true;
    TestForm f(saved);
    // Built only when first opened; the state holds the stored options from the start.
    EXPECT_EQ(f->panels().pnOptions, nullptr);
    EXPECT_EQ(f->state().clipboard, saved.clipboard);
    EXPECT_TRUE(f->state().zoom29);
    EXPECT_TRUE(f->state().zoom29);
    f->panels().cbOptionsClick();
    ASSERT_NE(f->panels().pnOptions, nullptr);
    EXPECT_EQ(f->panels().optRGBHeader->text(), QStringLiteral("rgb("));
    EXPECT_EQ(f->panels().optRGBSep->text(), QStringLiteral("\\t"));
    EXPECT_TRUE(f->panels().optRGBZeros->isChecked());
    EXPECT_FALSE(f->panels().optRGBHZeros->isChecked());
    EXPECT_EQ(f->panels().optHSLFooter->text(), QStringLiteral(")"));
    EXPECT_EQ(f->panels().optPaletteSep->text(), QStringLiteral("|"));
    EXPECT_FALSE(f->panels().optPaletteVoid->isChecked());
    EXPECT_TRUE(f->panels().optZoom29_25->isChecked());
    EXPECT_FALSE(f->panels().optZoom15_13->isChecked());
    EXPECT_TRUE(f->state().zoom29);
    EXPECT_FALSE(f->panels().optHSLUnits->isChecked());

    // Each edit is in the state at once; saved as the state holds them, even options that
    // "Ok" would refuse.
    typeText(f->panels().optRGBSep, {});
    typeText(f->panels().optHSLHeader, QStringLiteral("\\r%"));
    clickTo(f->panels().optHSLUnits, true);
    clickTo(f->panels().optPaletteVoid, true);
    clickTo(f->panels().optZoom15_13, true);
    // The expected options start as a copy of the stored ones and change only where the test
    // edits, so comparing the whole also proves that no edit touched another option. The zoom is
    // not part of them and is checked apart.
    tintaro::ClipboardOptions want = saved.clipboard;
    want.rgb.sep = "";
    want.hsl.header = "\\r%";
    want.hslUnits = true;
    want.paletteVoid = true;
    EXPECT_EQ(f->state().clipboard, want);
    EXPECT_FALSE(f->state().zoom29);
    EXPECT_FALSE(f->state().zoom29);
    // "Ok" judges the options as the state holds them.
    f->panels().cbOk->click();
    EXPECT_EQ(f->message(), QStringLiteral("Options invalides"));
    // The form closes with the panel still open and its options refused; the empty RGB separator
    // is expected in the file all the same.
    const tintaro::Settings after = f.closeAndLoad();
    want.hslUnits = false;
    EXPECT_EQ(after.clipboard, want);
    EXPECT_FALSE(after.zoom29);

    // Units are not kept: unchecked at the next start.
    f.open();
    f->panels().buildOptionsPanel();
    EXPECT_FALSE(f->panels().optHSLUnits->isChecked());
    EXPECT_EQ(f->panels().optHSLHeader->text(), QStringLiteral("\\r%"));
}

TEST(OptionsPanel, NeverOpenedKeepsAndUsesTheStoredOptions) {
    tintaro::Settings saved = Saved({Orange});
    saved.clipboard.rgb.header = "rgb(";
    saved.clipboard.rgb.sep = ";";
    saved.clipboard.rgb.footer = ")";
    saved.clipboard.rgb.zeros = true;
    saved.clipboard.rgbHex.sep = "";
    saved.clipboard.hsl.sep = "/";
    saved.clipboard.paletteHeader = "[";
    saved.clipboard.paletteVoid = true;
    saved.zoom29 = true;
    TestForm f(saved);
    // The popup handler is given the first palette cell before any copy action is triggered, as a
    // right click on it would do.
    f->pmPalettePopup(f->palette().Palette[1]);
    f->palette().mnCopyRGB->trigger();
    // Orange is 255, 128, 0. The zeros option pads the last part to "000", and the stored header,
    // separator and footer surround the parts.
    EXPECT_EQ(clipboardText(), QStringLiteral("rgb(255;128;000)"));
    f->palette().mnCopyHSL->trigger();
    EXPECT_EQ(clipboardText(), QStringLiteral("30/100/50"));
    f->palette().mnCopyPalette->trigger();
    // The single stored colour is written in the RGB format with its own header and footer, behind
    // the palette's "[". With one entry, no palette separator appears.
    EXPECT_EQ(clipboardText(), QStringLiteral("[rgb(255;128;000)"));
    // Still no panel, so the copies took their options from the state and not from controls.
    EXPECT_EQ(f->panels().pnOptions, nullptr);

    // Written back as read: only the window's place differs.
    tintaro::Settings after = f.closeAndLoad();
    after.left = saved.left;
    after.top = saved.top;
    after.width = saved.width;
    EXPECT_TRUE(after == saved);
}

TEST(AboutPanel, OpensAndClosesByTheRules) {
    enum Where { Help, Title, Description, Icon, Link, Veil };
    struct Case {
        const char* what;
        Where second;
        bool stillOpen;
        int pagesOpened;
    };
    const Case cases[] = {
        {"? again closes", Help, false, 0},
        {"the title closes", Title, false, 0},
        {"the description closes", Description, false, 0},
        {"the picture closes", Icon, false, 0},
        {"the veil closes", Veil, false, 0},
        {"the link opens the page and stays", Link, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(tintaro::Settings{});
        click(f, f.centreOf(f->titleBar().rAbout));
        ASSERT_TRUE(f->panels().pnAbout->isVisible());
        EXPECT_TRUE(veilOpen(f));
        // The point is worked out after the first click, when the About panel's widgets exist and
        // have their places. The last branch, for the veil, takes a point on the main colour area
        // beside the panel.
        const QPoint at =
            c.second == Help          ? f.centreOf(f->titleBar().rAbout)
            : c.second == Title       ? f.centreOf(f->panels().lTitle)
            : c.second == Description ? f.centreOf(f->panels().Desc)
            : c.second == Icon        ? f.centreOf(f->panels().rAboutIcon)
            : c.second == Link
                ? f.centreOf(f->panels().lLink)
                : f.at(f->editor().rMainColor, QPoint(10, f->editor().rMainColor->height() - 10));
        click(f, at);
        EXPECT_EQ(f->panels().pnAbout->isVisible(), c.stillOpen);
        EXPECT_EQ(c.stillOpen ? veilOpen(f) : veilClosed(f), true);
        // The count must be right before the first address is read, as front() on an empty list is
        // undefined.
        ASSERT_EQ(f.openedUrls().size(), c.pagesOpened);
        if (c.pagesOpened) {
            EXPECT_EQ(f.openedUrls().front(), QUrl(QString::fromLatin1(tintaro::build::HomePage)));
        }
    }
}

TEST(AboutPanel, InformationRebuiltWithFiveLinesAtEachOpening) {
    TestForm f(tintaro::Settings{});
    f->panels().rAboutClick();
    const QString first = f->panels().lInfo->text();
    const QStringList lines = first.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Utilitaire gratuit"));
    // The release's version, major.minor, and its month in French, as the build names them.
    EXPECT_TRUE(QStringLiteral("Version %1")
                    .arg(QLatin1String(tintaro::build::Version))
                    .startsWith(lines[1] + QLatin1Char('.')))
        << lines[1].toStdString();
    // The line is checked against two sources: the full version text above and the separate
    // numbers here. For a version 1.2.3 it reads "Version 1.2"; the dot added above keeps it from
    // matching a 1.25.
    EXPECT_EQ(lines[1], QStringLiteral("Version %1.%2")
                            .arg(tintaro::build::VersionMajor)
                            .arg(tintaro::build::VersionMinor));
    // WordSize is the pointer size of the build in bits, 64 for a 64-bit program.
    EXPECT_EQ(lines[2], QStringLiteral("Linux %1 bits").arg(QSysInfo::WordSize));
    EXPECT_EQ(lines[3],
              QString::fromStdString(tintaro::FrenchMonthYear(tintaro::build::ReleaseDate)));
    // The release date begins with its four-digit year, which must close the French line after a
    // space.
    EXPECT_TRUE(
        lines[3].endsWith(QLatin1Char(' ') + QLatin1String(tintaro::build::ReleaseDate, 4)));
    EXPECT_FALSE(lines[4].isEmpty());
    f->panels().rAboutClick();
    // The text is spoilt while the panel is closed, so finding the first text again proves that
    // the opening wrote it anew.
    f->panels().lInfo->setText(QStringLiteral("x"));
    f->panels().rAboutClick();
    EXPECT_EQ(f->panels().lInfo->text(), first);
    EXPECT_EQ(f->panels().lLink->text(), QString::fromLatin1(tintaro::build::HomePage));
}

TEST(AboutPanel, NeverOpensOverTheOptions) {
    // The panels follow their rules also while the window is not shown.
    TestForm f(tintaro::Settings{});
    f->panels().cbOptionsClick();
    // Calling the handlers directly passes by the veil's hit test, so the handlers themselves must
    // refuse to open About or close the options.
    f->panels().rAboutClick();
    EXPECT_FALSE(isOpen(f, f->panels().pnAbout));
    EXPECT_TRUE(f->panels().pnOptions->isVisibleTo(&f.form()));
    f->panels().rBevelAboutClick();
    EXPECT_TRUE(f->panels().pnOptions->isVisibleTo(&f.form()));
    EXPECT_TRUE(veilOpen(f));
}
