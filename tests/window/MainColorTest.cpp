#include "TestForm.h"

#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Glow.h"
#include "widgets/TrackBar.h"

#include <QLabel>

using namespace tintaro;
using namespace tintaro::test;

namespace {
struct Views {
    double t1, t2, t3;
    int s1, s2, s3;
    const char* hex;
    const char* dec;
};

void expectViews(TTintaroMain& f, const Views& v, const char* what) {
    const bool rgb = f.state().main.isRGB;
    EXPECT_EQ((rgb ? f.editor().tbRed : f.editor().tbHue)->value(), v.t1) << what;
    EXPECT_EQ((rgb ? f.editor().tbGreen : f.editor().tbSaturation)->value(), v.t2) << what;
    EXPECT_EQ((rgb ? f.editor().tbBlue : f.editor().tbLightness)->value(), v.t3) << what;
    EXPECT_EQ(f.editor().sbRedHue->value(), v.s1) << what;
    EXPECT_EQ(f.editor().sbGreenSaturation->value(), v.s2) << what;
    EXPECT_EQ(f.editor().sbBlueLightness->value(), v.s3) << what;
    EXPECT_EQ(f.editor().edHex->text(), QString::fromUtf8(v.hex)) << what;
    EXPECT_EQ(f.editor().edDec->text(), QString::fromUtf8(v.dec)) << what;
}

// Clicks the upper (up) or lower arrow of a spin box.
void clickArrow(ArrowSpinBox* box, bool up) {
    const QPoint at(box->width() / 2, up ? box->height() / 4 : box->height() * 3 / 4);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at);
}

// Presses a key on a slider or spin box times times, as the user does.
void press(QWidget* control, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(control, key);
}
} // namespace

TEST_F(FormTest, RgbModeShowsTheColourEverywhere) {
    TTintaroMain& f = open();
    f.SetMainColor(0xFF336699u, true);
    expectViews(f, {204, 153, 102, 51, 102, 153, "33 66 99", "051, 102, 153"}, "336699");
    EXPECT_EQ(f.editor().lRgbHsl->text(), QStringLiteral("RGB"));
    EXPECT_EQ(f.editor().cbSwap->text(), QStringLiteral("➜ HSL"));
    EXPECT_TRUE(f.editor().tbRed->isVisible());
    EXPECT_FALSE(f.editor().tbHue->isVisible());
}

TEST_F(FormTest, RgbSlidersAndArrowsMakeTheColour) {
    TTintaroMain& f = open();
    f.SetMainColor(0xFF336699u, true);
    press(f.editor().tbRed, Qt::Key_Home); // the top: full red
    EXPECT_EQ(f.mainColor(), 0xFFFF6699u);
    EXPECT_EQ(f.editor().sbRedHue->value(), 255);
    press(f.editor().tbRed, Qt::Key_End); // the bottom: no red
    EXPECT_EQ(f.mainColor(), 0xFF006699u);
    press(f.editor().tbGreen, Qt::Key_PageDown, 4); // from 153 to 200
    press(f.editor().tbGreen, Qt::Key_Down, 7);
    EXPECT_EQ(f.editor().tbGreen->value(), 200);
    EXPECT_EQ(f.mainColor(), 0xFF003799u);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("00 37 99"));

    press(f.editor().sbRedHue, Qt::Key_PageUp, 10);
    EXPECT_EQ(f.state().main.color, 0xFF643799u);
    EXPECT_EQ(f.editor().tbRed->value(), 155);
    clickArrow(f.editor().sbRedHue, true);
    EXPECT_EQ(f.editor().sbRedHue->value(), 101);
    EXPECT_EQ(f.editor().tbRed->value(), 154);
    EXPECT_EQ(RedOf(f.mainColor()), 101);
    clickArrow(f.editor().sbBlueLightness, false);
    EXPECT_EQ(BlueOf(f.mainColor()), 0x98);
}

TEST_F(FormTest, HslModeFollowsTheColourWithItsExceptions) {
    TTintaroMain& f = open();
    f.editor().cbSwap->click();
    ASSERT_FALSE(f.state().main.isRGB);
    EXPECT_EQ(f.editor().lRgbHsl->text(), QStringLiteral("HSL"));
    EXPECT_EQ(f.editor().cbSwap->text(), QStringLiteral("➜ RGB"));
    EXPECT_TRUE(f.editor().tbHue->isVisible());

    f.SetMainColor(0xFFFF8000u, true);
    expectViews(f, {30, 100, 50, 30, 100, 50, "FF 80 00", "030° 100% 050%"}, "orange");

    // A grey keeps the hue slider at an end, but not in between.
    press(f.editor().tbHue, Qt::Key_Home); // turned: the top is 360
    ASSERT_EQ(f.state().main.hslSliders[0], 360);
    f.SetMainColor(0xFF808080u, true);
    expectViews(f, {360, 0, 50, 360, 0, 50, "80 80 80", "000° 000% 050%"}, "grey from 360");
    press(f.editor().tbHue, Qt::Key_PageDown, 32); // 5 degrees a page
    ASSERT_EQ(f.editor().tbHue->value(), 200);
    f.SetMainColor(0xFF808080u, true);
    EXPECT_EQ(f.editor().tbHue->value(), 0);
    EXPECT_EQ(f.state().main.hslSliders[0], 0);

    // Black keeps the saturation slider where it is; the hue slider, inside its range, goes to 0.
    f.SetMainColor(0xFFFF8000u, true);
    f.SetMainColor(0xFF000000u, true);
    expectViews(f, {0, 100, 0, 0, 100, 0, "00 00 00", "000° 000% 000%"}, "black");

    // A hue of 210.2 degrees snaps to the slider's step; the text shows the fraction's hue.
    f.SetMainColor(0xFF123456u, true);
    EXPECT_EQ(f.editor().tbHue->value(), 210.0);
    EXPECT_EQ(f.editor().sbRedHue->value(), 210);
    EXPECT_TRUE(f.editor().edDec->text().startsWith(QStringLiteral("210°")));
}

TEST_F(FormTest, HalfDegreeHueDragsAndTheSpinBoxSnap) {
    TTintaroMain& f = open();
    f.editor().cbSwap->click();
    f.SetMainColor(0xFF336699u, true); // 210, 50, 40
    ASSERT_EQ(f.editor().tbHue->value(), 210);
    press(f.editor().tbHue, Qt::Key_Up); // 210.5: the spin box's whole number stays 210
    EXPECT_EQ(f.editor().tbHue->value(), 210.5);
    EXPECT_EQ(f.editor().sbRedHue->value(), 210);
    EXPECT_EQ(f.mainColor(), HslToColor(HueFraction(0) + float(210.5L / 360), 0.5f, 0.4f));
    press(f.editor().tbHue, Qt::Key_Up, 2); // 211, then 211.5: the spin box rounds to 212 and moves
                                            // the slider there
    EXPECT_EQ(f.editor().sbRedHue->value(), 212);
    EXPECT_EQ(f.editor().tbHue->value(), 212);
    EXPECT_EQ(f.state().main.hslSliders[0], 212);
    EXPECT_EQ(f.mainColor(), HslToColor(HueFraction(212), 0.5f, 0.4f));
    // The spin box's arrows move the slider by whole degrees.
    clickArrow(f.editor().sbRedHue, false);
    EXPECT_EQ(f.editor().tbHue->value(), 211);
    EXPECT_EQ(f.mainColor(), HslToColor(HueFraction(211), 0.5f, 0.4f));
}

TEST_F(FormTest, SwitchingModesKeepsTheColour) {
    TTintaroMain& f = open();
    f.SetMainColor(0xFFC8D2DCu, true); // spin boxes at 200, 210, 220
    f.editor().cbSwap->click();
    EXPECT_EQ(f.mainColor(), 0xFFC8D2DCu);
    EXPECT_LE(f.editor().sbGreenSaturation->value(), 100);
    EXPECT_LE(f.editor().sbBlueLightness->value(), 100);
    EXPECT_EQ(f.editor().sbRedHue->maximum(), 360);
    f.editor().cbSwap->click();
    EXPECT_EQ(f.mainColor(), 0xFFC8D2DCu);
    expectViews(f, {55, 45, 35, 200, 210, 220, "C8 D2 DC", "200, 210, 220"}, "back to RGB");
    EXPECT_EQ(f.editor().sbGreenSaturation->maximum(), 255);
}

TEST_F(FormTest, BadgeFollowsTheMainColour) {
    TTintaroMain& f = open();
    f.AddToPalette(0xFF445566u);
    f.AddToPalette(0xFF112233u);
    f.SetMainColor(0xFF112233u, true);
    EXPECT_EQ(f.editor().rPaletteNum->number(), 2);
    // The same colour again touches neither badge nor mixer, but rewrites the views.
    f.editor().rPaletteNum->setNumber(0);
    f.editor().edHex->setText(QStringLiteral("00"));
    f.SetMainColor(0xFF112233u, true);
    EXPECT_EQ(f.editor().rPaletteNum->number(), 0);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("11 22 33"));
    // Black is never looked for in the palette: empty slots hold it.
    f.SetMainColor(EmptyColor, true);
    EXPECT_EQ(f.editor().rPaletteNum->number(), 0);
    // The mixer's start colour follows the main colour.
    f.AddToPalette(0xFF0000FFu);
    ASSERT_EQ(f.state().palette.colors[2], 0xFF0000FFu);
    f.SetMixerSlot(3);
    f.SetMainColor(0xFFFF0000u, true);
    EXPECT_EQ(f.editor().rMainColor->gradientStart(), 0xFFFF0000u);
    EXPECT_EQ(f.editor().rMainColor->gradientEnd(), 0xFF0000FFu);
}

TEST_F(FormTest, AColourChangeClearsTheMessageAndTheGlows) {
    TTintaroMain& f = open();
    f.editor().edDec->setFocus();
    f.editor().edDec->selectAll();
    QTest::keyClicks(f.editor().edDec, QStringLiteral("256"));
    QTest::keyClick(f.editor().edDec, Qt::Key_Return);
    ASSERT_EQ(f.message(), QStringLiteral("Nombre trop grand (256)"));
    ASSERT_TRUE(f.editor().edDec->glow()->isError());
    f.SetMainColor(0xFF010203u, true);
    EXPECT_EQ(f.message(), QString());
    EXPECT_FALSE(f.editor().edDec->glow()->isError());
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("001, 002, 003"));
}
