/*
 * Starts the window on settings files of varied content, checks what it shows, and checks what it
 * saves on closing. A case lays down a file with writeIni or writeSettings, or starts without one,
 * then opens the form through the fixture and reads its geometry, colours, slot numbers or
 * message. Closing the form writes the settings, so saved values are read after closeForm or
 * through closeAndLoad, and a form has to be closed before the next case's file is written. The
 * expected places rest on a single 1920 x 1080 screen.
 */
#include "FormData.h"
#include "TestForm.h"

#include "core/Settings.h"
#include "widgets/Badge.h"
#include "widgets/ColorButton.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace tintaro;
using namespace tintaro::test;

// With no file written beforehand, the window stands a quarter of the screen in from the left and
// the top, 1920 / 4 = 480 and 1080 / 4 = 270. Its height is 4/5 of its width: 480 gives 384.
TEST_F(FormTest, FirstStartTakesTheDefaults) {
    TTintaroMain& form = open();
    EXPECT_EQ(form.geometry(), QRect(480, 270, 480, 384));
    EXPECT_EQ(form.mainColor(), 0xFFABCDEFu);
    EXPECT_TRUE(form.state().main.isRGB);
    EXPECT_EQ(form.editor().rPaletteNum2->number(), 0);
    EXPECT_FALSE(form.editor().rPaletteNum2->isVisible());
    EXPECT_EQ(form.message(), QString());
    closeForm();
    // The defaults must reach the file as well as the window, so they are read back from disk
    // after the close.
    const Settings saved = LoadSettingsFile(iniPath().toStdString());
    EXPECT_EQ(saved.clipboard.rgbHex.sep, " ");
    EXPECT_TRUE(saved.clipboard.rgbHex.zeros);
    EXPECT_EQ(saved.width, 480);
    EXPECT_EQ(saved.left, 480);
    EXPECT_EQ(saved.top, 270);
    EXPECT_EQ(saved.mainColor, 0xFFABCDEFu);
}

// The height is not in the file; it follows from the width, 600 giving 480. A width below 320, as
// wide as the screen or not a number drops the saved place too, and the window opens as on a first
// start. A usable width keeps the place as far as it fits: Left=5000 becomes 1920 - 600 = 1320,
// and Top=900 becomes 1080 - 384 = 696. A width of 1600 would need a height of 1280, so it shrinks
// to 1350 x 1080.
TEST_F(FormTest, WhereTheWindowStarts) {
    struct Case {
        const char* what;
        const char* window;
        QRect want;
    } cases[] = {
        {"saved place", "Left=100\nTop=50\nWidth=600\n", QRect(100, 50, 600, 480)},
        {"width 319 ignored", "Left=100\nTop=50\nWidth=319\n", QRect(480, 270, 480, 384)},
        {"width of the screen ignored", "Left=100\nTop=50\nWidth=1920\n",
         QRect(480, 270, 480, 384)},
        {"width not a number", "Left=100\nTop=50\nWidth=wide\n", QRect(480, 270, 480, 384)},
        {"at the screen's edges", "Left=1320\nTop=600\nWidth=600\n", QRect(1320, 600, 600, 480)},
        // settings from another screen setup: moved the least to lie on the screen
        {"partly off the screen", "Left=-300\nTop=-5\nWidth=600\n", QRect(0, 0, 600, 480)},
        {"bottom off the screen", "Left=480\nTop=900\nWidth=480\n", QRect(480, 696, 480, 384)},
        {"off every screen", "Left=5000\nTop=50\nWidth=600\n", QRect(1320, 50, 600, 480)},
        {"above every screen", "Left=100\nTop=-900\nWidth=600\n", QRect(100, 0, 600, 480)},
        {"taller than the screen", "Left=100\nTop=0\nWidth=1600\n", QRect(100, 0, 1350, 1080)},
    };
    for (const Case& c : cases) {
        writeIni(QByteArray("[Window]\n") + c.window);
        EXPECT_EQ(open().geometry(), c.want) << c.what;
        // Closing saves the settings; done any later, it would overwrite the file written for the
        // next case.
        closeForm();
    }
}

TEST_F(FormTest, EverySettingComesBackAfterARestart) {
    writeSettings(Saved({EmptyColor, 0xFF112233u, EmptyColor, EmptyColor, 0xFF336699u}));
    TTintaroMain& form = open();
    // The main colour is the one in slot 5 and the mixer is slot 2, of another colour, because a
    // mixer slot that holds the main colour is not restored.
    form.SetMainColor(0xFF336699u, true);
    form.editor().cbSwap->click(); // to HSL
    form.SetMixerSlot(2);
    form.move(30, 40);
    closeForm();

    TTintaroMain& again = open();
    EXPECT_EQ(again.pos(), QPoint(30, 40));
    EXPECT_EQ(again.mainColor(), 0xFF336699u);
    EXPECT_FALSE(again.state().main.isRGB);
    EXPECT_EQ(again.palette().Palette[2]->color(), 0xFF112233u);
    EXPECT_EQ(again.palette().Palette[5]->color(), 0xFF336699u);
    EXPECT_EQ(again.palette().Palette[1]->color(), EmptyColor);
    // An empty slot's button reports EmptyColor, but the state read from the file holds Black
    // there, so the expected palette is built with Black in slots 1, 3 and 4.
    EXPECT_EQ(again.state().palette.colors,
              Saved({Black, 0xFF112233u, Black, Black, 0xFF336699u}).palette);
    EXPECT_EQ(again.state().palette.mixerSlot, 2);
    EXPECT_EQ(again.editor().rPaletteNum->number(), 5);
    EXPECT_EQ(again.editor().rPaletteNum2->number(), 2);
    EXPECT_TRUE(again.editor().rPaletteNum2->isVisible());
}

TEST_F(FormTest, WhereThePlaceCannotBeReadTheStoredOneIsKept) {
    struct Case {
        const char* what;
        const char* window;
        std::optional<long long> left, top;
    } cases[] = {
        {"stored place", "Left=300\nTop=200\nWidth=600\n", 300, 200},
        {"on another monitor", "Left=-1500\nTop=-40\nWidth=600\n", -1500, -40},
        {"none stored", "Width=600\n", std::nullopt, std::nullopt},
    };
    // From here the window's position counts as unreadable. The move to 0, 0 below must therefore
    // not reach the file: the stored place is written back unchanged, and a file without one gets
    // none.
    setPlaceKnown(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(QByteArray("[Window]\n") + c.window);
        TTintaroMain& form = open();
        form.move(0, 0); // all Qt says of a window's place on Wayland
        form.resize(700, 560);
        const Settings saved = closeAndLoad();
        EXPECT_EQ(saved.left, c.left);
        EXPECT_EQ(saved.top, c.top);
        EXPECT_EQ(saved.width, 700); // the size is still the window's
    }
}

// A place of -1500, -40 would be moved onto the screen if it were known; here it stays as stored,
// while the size is still fitted and the fitted width is saved.
TEST_F(FormTest, WhereThePlaceCannotBeReadOnlyTheSizeIsFitted) {
    setPlaceKnown(false);
    writeIni("[Window]\nLeft=-1500\nTop=-40\nWidth=1600\n");
    EXPECT_EQ(open().size(), QSize(1350, 1080));
    const Settings saved = closeAndLoad();
    EXPECT_EQ(saved.left, -1500);
    EXPECT_EQ(saved.top, -40);
    EXPECT_EQ(saved.width, 1350);
}

// The RGB Hexa separator is one blank by default: it must survive being written and read.
TEST_F(FormTest, BlankSeparatorSurvivesRestarts) {
    // The first run starts on the defaults, the later ones on the file that the run before wrote.
    // A separator lost on the way would leave the copied text without its blanks.
    for (int run = 0; run < 3; ++run) {
        TTintaroMain& form = open();
        form.SetMainColor(0xFFFF8000u, true);
        ASSERT_TRUE(form.ApplyColorText(QStringLiteral("FF 80 00"), true, true, nullptr));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("#FF 80 00")) << run;
        closeForm();
    }
}

TEST_F(FormTest, MixerComesBackOnlyOnAnotherColour) {
    struct Case {
        const char* gradient;
        int want;
    } cases[] = {{"3", 3},  {"0", 0}, {"10", 0},
                 {"-1", 0}, {"x", 0}, {"1", 0} /* slot 1 holds the main colour */};
    // Slot 3 holds a colour other than the main one, so "3" is restored. A number outside the
    // slots, a text that is no number and the main colour's own slot all end as 0, which also
    // hides the second badge.
    for (const Case& c : cases) {
        writeIni(
            QByteArray("[Colors]\nMain=123456\n"
                       "Palette=123456,000000,654321,000000,000000,000000,000000,000000,000000,\n"
                       "Gradient=") +
            c.gradient + "\n");
        TTintaroMain& form = open();
        EXPECT_EQ(form.editor().rPaletteNum2->number(), c.want) << c.gradient;
        EXPECT_EQ(form.editor().rPaletteNum2->isVisible(), c.want != 0) << c.gradient;
        closeForm();
    }
}

TEST_F(FormTest, UnwritableSettingsBeepAndKeepTheOldFile) {
    writeIni("[Colors]\nMain=123456\n");
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TTintaroMain& form = open();
    EXPECT_EQ(form.mainColor(), 0xFF123456u);
    // The changed colour gives the closing form something new to save, so an unchanged file proves
    // that nothing was written.
    form.SetMainColor(0xFF654321u, true);
    closeForm();
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(readIni(), QByteArray("[Colors]\nMain=123456\n"));
}

TEST_F(FormTest, SavedColourEqualToTheInitialFillShowsItsSlot) {
    // The area starts filled 0xFFFFEBCD, so the first SetMainColor finds no change; the badge
    // still names the slot that holds the main colour.
    writeIni("[Colors]\nMain=FFEBCD\nPalette=FFEBCD,\n");
    TTintaroMain& form = open();
    EXPECT_EQ(form.mainColor(), 0xFFFFEBCDu);
    EXPECT_EQ(form.palette().Palette[1]->color(), 0xFFFFEBCDu);
    EXPECT_EQ(form.editor().rPaletteNum->number(), 1);
}
