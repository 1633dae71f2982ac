// The options and About panels: opening and closing through the real buttons and clicks,
// the separator checks of "Ok", and the option controls as the stored settings.
#include "FormFixture.h"

#include "core/BuildInfo.h"
#include "core/FrenchDate.h"
#include "widgets/ColorArea.h"
#include "widgets/CornerButton.h"
#include "widgets/Glow.h"
#include "widgets/Shape.h"
#include "widgets/TitleBarButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace fixture;

namespace {
// Only direct children are searched, so a glow deeper inside the control is not mistaken for its
// own. A control that has no glow counts as not red.
bool glowsRed(QWidget* control) {
    auto* glow = control->findChild<tintaro::Glow*>(QString(), Qt::FindDirectChildrenOnly);
    return glow && glow->isError();
}

// Both the pointer and the look must agree. The fill is ARGB: 0x80 is the alpha, about half
// opaque, over the grey E0E0E0. This is not the opposite of veilClosed: a veil that takes clicks
// but is transparent fails both, so tests ask for the state they expect instead of negating the
// other.
bool veilOpen(const Form& f) {
    return f.w->rBevelAbout->hitTest() && f.w->rBevelAbout->fill() == QColor::fromRgba(0x80E0E0E0);
}
bool veilClosed(const Form& f) {
    return !f.w->rBevelAbout->hitTest() && f.w->rBevelAbout->fill().alpha() == 0;
}

// A panel not built yet is closed.
bool isOpen(const Form& f, const QWidget* panel) {
    // isVisibleTo tells whether the panel would show if the window did, so the answer holds for a
    // form that was never shown, where isVisible would be false.
    return panel && panel->isVisibleTo(f.w.get());
}

// The click goes to the native window and not to a widget, so Qt picks the receiver by what lies
// on top at that point. The form must have been shown first, or there is no window handle.
void click(Form& f, QPoint inWindow) {
    QTest::mouseClick(f.w->windowHandle(), Qt::LeftButton, {}, inWindow);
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
    // The hex separator and its zeros are judged as a pair: either one is enough, and when both
    // are lacking both glow. The RGB and HSL separators are each judged alone, and several faults
    // are marked at once.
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
        Form f;
        ASSERT_TRUE(f.show());
        // Start from all four marked wrong: an accepted field must lose its red glow.
        f.w->cbOptionsClick();
        // These are the inputs of the table's last row, so this first "Ok" is refused and the
        // panel stays open to be filled in again.
        for (QLineEdit* ed : {f.w->optRGBSep, f.w->optHSLSep, f.w->optRGBHSep})
            ed->clear();
        f.w->optRGBHZeros->setChecked(false);
        f.w->cbOk->click();
        // Without this check the expectations of no glow below could pass merely because nothing
        // had ever been marked.
        ASSERT_TRUE(glowsRed(f.w->optRGBHZeros));

        f.w->optRGBSep->setText(QString::fromUtf8(c.rgbSep));
        f.w->optHSLSep->setText(QString::fromUtf8(c.hslSep));
        f.w->optRGBHSep->setText(QString::fromUtf8(c.hexSep));
        f.w->optRGBHZeros->setChecked(c.hexZeros);
        // An empty palette separator and odd prefixes are never refused.
        f.w->optPaletteSep->clear();
        // The field receives the four characters %%\x, the backslash being doubled only for C++.
        f.w->optRGBHeader->setText(QStringLiteral("%%\\x"));
        f.w->cbOk->click();
        EXPECT_EQ(f.w->pnOptions->isVisible(), !c.accepted);
        EXPECT_EQ(c.accepted ? veilClosed(f) : veilOpen(f), true);
        // The first "Ok" was refused, so an accepted row also proves that the old message is taken
        // away.
        EXPECT_EQ(f.w->message(), c.accepted ? QString() : QStringLiteral("Options invalides"));
        EXPECT_EQ(glowsRed(f.w->optRGBSep), c.redRgb);
        EXPECT_EQ(glowsRed(f.w->optHSLSep), c.redHsl);
        EXPECT_EQ(glowsRed(f.w->optRGBHSep), c.redHex);
        EXPECT_EQ(glowsRed(f.w->optRGBHZeros), c.redHexZeros);
    }
}

TEST(OptionsPanel, OpensFromItsButtonAndKeepsThePointerOffTheControlsBelow) {
    // With an empty palette and orange as the main colour, slot 1 tells where a double-click went:
    // it stays Black while the veil takes it and turns Orange once the area does.
    Form f(Saved({}, Orange));
    ASSERT_TRUE(f.show());
    click(f, f.centreOf(f.w->cbOptions));
    EXPECT_TRUE(f.w->pnOptions->isVisible());
    EXPECT_TRUE(veilOpen(f));
    // A double-click on the main colour area beside the panel reaches the veil, not the area.
    const QPoint besidePanel = f.at(f.w->rMainColor, QPoint(10, f.w->rMainColor->height() - 10));
    QTest::mouseDClick(f.w->windowHandle(), Qt::LeftButton, {}, besidePanel);
    EXPECT_EQ(f.slot(1), Black);
    // A click on the veil leaves the options open; "?" does nothing either.
    click(f, besidePanel);
    click(f, f.centreOf(f.w->rAbout));
    EXPECT_TRUE(f.w->pnOptions->isVisible());
    EXPECT_FALSE(isOpen(f, f.w->pnAbout));
    // The panel's own controls take the pointer.
    click(f, f.centreOf(f.w->optHSLUnits));
    EXPECT_TRUE(f.w->optHSLUnits->isChecked());
    click(f, f.centreOf(f.w->cbOk));
    EXPECT_FALSE(f.w->pnOptions->isVisible());
    EXPECT_TRUE(veilClosed(f));
    // The same double-click at the same point now succeeds, which proves that the earlier one was
    // stopped by the veil and did not simply miss the area.
    QTest::mouseDClick(f.w->windowHandle(), Qt::LeftButton, {}, besidePanel);
    EXPECT_EQ(f.slot(1), Orange);
}

TEST(OptionsPanel, FieldsTakeSixCharactersAndSelectThemOnFocus) {
    Form f;
    ASSERT_TRUE(f.show());
    f.w->cbOptionsClick();
    f.w->optRGBFooter->setText(QStringLiteral("1234567"));
    EXPECT_EQ(f.w->optRGBFooter->text(), QStringLiteral("123456"));
    click(f, f.centreOf(f.w->optRGBFooter));
    // Lets events posted by the click be delivered before the focus and the selection are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.w->optRGBFooter->hasFocus());
    EXPECT_EQ(f.w->optRGBFooter->selectedText(), QStringLiteral("123456"));
    // The help line shows backslashes, not control characters.
    EXPECT_EQ(f.w->loptHelp->text(), QStringLiteral("\\t : tabulation,  \\r : retour ligne"));
}

TEST(OptionsPanel, TabOrderRunsRowByRowThenTheBoxes) {
    Form f;
    // The focus chain exists as soon as the controls do, so the panel is built without being
    // opened or shown.
    f.w->buildOptionsPanel();
    const QList<QWidget*> order = {f.w->optRGBHeader,     f.w->optRGBHHeader, f.w->optHSLHeader,
                                   f.w->optPaletteHeader, f.w->optRGBSep,     f.w->optRGBHSep,
                                   f.w->optHSLSep,        f.w->optPaletteSep, f.w->optRGBFooter,
                                   f.w->optRGBHFooter,    f.w->optHSLFooter,  f.w->optPaletteFooter,
                                   f.w->optRGBZeros,      f.w->optRGBHZeros,  f.w->optHSLZeros,
                                   f.w->optPaletteVoid,   f.w->optHSLUnits};
    // Each of the 17 controls but the last is compared with its successor, which gives 16 links.
    // nextInFocusChain also returns widgets that Tab would skip, so anything inserted between two
    // of these fails the test, even a widget that takes no focus.
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i]->nextInFocusChain(), order[i + 1]) << i;
}

TEST(OptionsPanel, ControlsAreTheStoredSettings) {
    tintaro::Settings saved;
    saved.rgbHeader = "rgb(";
    // Two characters, a backslash and a t, not a tab: the setting keeps the escape as typed, and
    // the field must show it that way.
    saved.rgbSep = "\\t";
    saved.rgbZeros = true;
    saved.rgbhZeros = false;
    saved.hslFooter = ")";
    saved.paletteSep = "|";
    saved.paletteVoid = false;
    saved.zoom29 = true;
    Form f(saved);
    // Built only when first opened; until then the stored options are used as they are.
    EXPECT_EQ(f.w->pnOptions, nullptr);
    EXPECT_TRUE(f.w->zoom29());
    f.w->cbOptionsClick();
    ASSERT_NE(f.w->pnOptions, nullptr);
    EXPECT_EQ(f.w->optRGBHeader->text(), QStringLiteral("rgb("));
    EXPECT_EQ(f.w->optRGBSep->text(), QStringLiteral("\\t"));
    EXPECT_TRUE(f.w->optRGBZeros->isChecked());
    EXPECT_FALSE(f.w->optRGBHZeros->isChecked());
    EXPECT_EQ(f.w->optHSLFooter->text(), QStringLiteral(")"));
    EXPECT_EQ(f.w->optPaletteSep->text(), QStringLiteral("|"));
    EXPECT_FALSE(f.w->optPaletteVoid->isChecked());
    EXPECT_TRUE(f.w->optZoom29_25->isChecked());
    EXPECT_FALSE(f.w->optZoom15_13->isChecked());
    // The answer must not change when the panel is built and the radio buttons come to hold the
    // choice.
    EXPECT_TRUE(f.w->zoom29());
    EXPECT_FALSE(f.w->optHSLUnits->isChecked());

    // Saved as the controls hold them, even options that "Ok" would refuse.
    f.w->optRGBSep->clear();
    f.w->optHSLHeader->setText(QStringLiteral("\\r%"));
    f.w->optHSLUnits->setChecked(true);
    // Checking one radio button releases the other, and zoom29() follows at once, without "Ok".
    f.w->optZoom15_13->setChecked(true);
    EXPECT_FALSE(f.w->zoom29());
    // "Ok" is not pressed before closing, so what is loaded here can only come from the controls'
    // state at the close.
    const tintaro::Settings after = f.closeAndLoad();
    EXPECT_EQ(after.rgbSep, "");
    EXPECT_EQ(after.hslHeader, "\\r%");
    EXPECT_EQ(after.rgbHeader, "rgb(");
    EXPECT_FALSE(after.paletteVoid);
    EXPECT_FALSE(after.zoom29);

    // Units are not kept: unchecked at the next start.
    f.start();
    // The new window has no option controls until its panel is built, so this must come before
    // they are read.
    f.w->buildOptionsPanel();
    EXPECT_FALSE(f.w->optHSLUnits->isChecked());
    EXPECT_EQ(f.w->optHSLHeader->text(), QStringLiteral("\\r%"));
}

TEST(OptionsPanel, NeverOpenedKeepsAndUsesTheStoredOptions) {
    tintaro::Settings saved = Saved({Orange});
    saved.rgbHeader = "rgb(";
    saved.rgbSep = ";";
    saved.rgbFooter = ")";
    saved.rgbZeros = true;
    saved.rgbhSep = "";
    saved.hslSep = "/";
    saved.paletteHeader = "[";
    saved.paletteVoid = true;
    saved.zoom29 = true;
    Form f(saved);
    ASSERT_TRUE(f.show());
    // The copy actions work on the palette slot the menu was opened for, here the orange one, so
    // the popup call must come before the triggers.
    f.w->pmPalettePopup(f.w->Palette[1]);
    f.w->mnCopyRGB->trigger();
    // Orange is 255, 128, 0. With rgbZeros set each part is padded to three digits, so 0 becomes
    // 000, and the stored ";" separates them.
    EXPECT_EQ(clipboardText(), QStringLiteral("rgb(255;128;000)"));
    f.w->mnCopyHSL->trigger();
    // For 255, 128, 0 the hue is 60 x 128 / 255, about 30, the saturation 100 and the lightness
    // 50.
    EXPECT_EQ(clipboardText(), QStringLiteral("30/100/50"));
    f.w->mnCopyPalette->trigger();
    // The palette's header goes before the colour, which is written in the RGB format with its own
    // header and footer. A single colour needs no separator.
    EXPECT_EQ(clipboardText(), QStringLiteral("[rgb(255;128;000)"));
    // Still null after three copies: they read the stored options and did not build the panel on
    // the way.
    EXPECT_EQ(f.w->pnOptions, nullptr);

    // Written back as read: only the window's place differs.
    tintaro::Settings after = f.closeAndLoad();
    // Showing the window may move or resize it, so its place is evened out first. The comparison
    // then covers the rest of the settings as a whole, including fields this test never names.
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
        Form f;
        ASSERT_TRUE(f.show());
        click(f, f.centreOf(f.w->rAbout));
        ASSERT_TRUE(f.w->pnAbout->isVisible());
        EXPECT_TRUE(veilOpen(f));
        // Worked out after the panel is open, since its widgets may not exist before. The last
        // branch, for Veil, is a point near the bottom left corner of the main colour area.
        const QPoint at = c.second == Help          ? f.centreOf(f.w->rAbout)
                          : c.second == Title       ? f.centreOf(f.w->lTitle)
                          : c.second == Description ? f.centreOf(f.w->Desc)
                          : c.second == Icon        ? f.centreOf(f.w->rAboutIcon)
                          : c.second == Link
                              ? f.centreOf(f.w->lLink)
                              : f.at(f.w->rMainColor, QPoint(10, f.w->rMainColor->height() - 10));
        click(f, at);
        EXPECT_EQ(f.w->pnAbout->isVisible(), c.stillOpen);
        EXPECT_EQ(c.stillOpen ? veilOpen(f) : veilClosed(f), true);
        // An ASSERT, because front() below needs a list that is not empty.
        ASSERT_EQ(f.opened.size(), c.pagesOpened);
        if (c.pagesOpened) {
            EXPECT_EQ(f.opened.front(), QUrl(QString::fromLatin1(tintaro::build::HomePage)));
        }
    }
}

TEST(AboutPanel, InformationRebuiltWithFiveLinesAtEachOpening) {
    Form f;
    f.w->rAboutClick();
    const QString first = f.w->lInfo->text();
    const QStringList lines = first.split(QLatin1Char('\n'));
    // Stops the test here if the count is wrong, as the lines are then read by index.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Utilitaire gratuit"));
    // The release's version, major.minor, and its month in French, as the build names them.
    EXPECT_TRUE(QStringLiteral("Version %1")
                    .arg(QLatin1String(tintaro::build::Version))
                    .startsWith(lines[1] + QLatin1Char('.')))
        << lines[1].toStdString();
    // The check above adds a dot to the line before matching, so for a build 1.20.3 a line ending
    // in 1.2 would fail. This one ties the same line to the separate numbers, so the version
    // string and the numbers must agree.
    EXPECT_EQ(lines[1], QStringLiteral("Version %1.%2")
                            .arg(tintaro::build::VersionMajor)
                            .arg(tintaro::build::VersionMinor));
    // WordSize is the pointer size of the build, 32 or 64, not that of the machine.
    EXPECT_EQ(lines[2], QStringLiteral("Linux %1 bits").arg(QSysInfo::WordSize));
    EXPECT_EQ(lines[3],
              QString::fromStdString(tintaro::FrenchMonthYear(tintaro::build::ReleaseDate)));
    // The first four characters of the release date are its year, which must end the line after a
    // space.
    EXPECT_TRUE(
        lines[3].endsWith(QLatin1Char(' ') + QLatin1String(tintaro::build::ReleaseDate, 4)));
    EXPECT_FALSE(lines[4].isEmpty());
    // This call closes the panel and the next one opens it again. The text spoiled in between
    // would remain if it were set only when the panel is built.
    f.w->rAboutClick();
    f.w->lInfo->setText(QStringLiteral("x"));
    f.w->rAboutClick();
    EXPECT_EQ(f.w->lInfo->text(), first);
    EXPECT_EQ(f.w->lLink->text(), QString::fromLatin1(tintaro::build::HomePage));
}

TEST(AboutPanel, NeverOpensOverTheOptions) {
    // The panels follow their rules also while the window is not shown.
    Form f;
    // The order matters: with the options already open, "?" must be ignored, and a click on the
    // veil must not close them as it closes the About panel.
    f.w->cbOptionsClick();
    f.w->rAboutClick();
    EXPECT_FALSE(isOpen(f, f.w->pnAbout));
    EXPECT_TRUE(f.w->pnOptions->isVisibleTo(f.w.get()));
    f.w->rBevelAboutClick();
    EXPECT_TRUE(f.w->pnOptions->isVisibleTo(f.w.get()));
    EXPECT_TRUE(veilOpen(f));
}
