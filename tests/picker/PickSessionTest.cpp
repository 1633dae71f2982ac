// The pick session driven tick by tick on a fake desktop whose every pixel has its own colour.
#include "TestForm.h"

#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"
#include "widgets/TrackBar.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace tintaro;
using tintaro::test::TestForm;
using Key = KeyCapture::Key;
using Fill = ColorArea::FillKind;

namespace {

constexpr int DesktopW = 200, DesktopH = 150;
constexpr TAlphaColor Before = 0xFF123456; // the main colour before each session

// Every desktop pixel has a colour of its own, never black.
TAlphaColor At(int x, int y) {
    return 0xFF000040u | unsigned(x) << 16 | unsigned(y) << 8;
}

QImage Desktop() {
    QImage image(DesktopW, DesktopH, QImage::Format_RGB32);
    for (int y = 0; y < DesktopH; ++y)
        for (int x = 0; x < DesktopW; ++x)
            image.setPixel(x, y, At(x, y));
    return image;
}

class PickSession : public ::testing::Test {
protected:
    void SetUp() override { Make(false); }

    void Make(bool zoom29) {
        QFile::remove(f.iniPath());
        if (zoom29)
            f.writeIni("[Options]\nZoom=2\n");
        f.setDesktop(Desktop());
        form = &f.open();
        screen = f.screen();
        keys = f.keys();
        form->resize(588, 468);
        form->SetMainColor(Before, true);
    }

    void Point(int x, int y) { screen->setPointerPosition(QPointF(x, y)); }
    void Start() { form->editor().cbPick->click(); }
    void Tick() { form->tPickTimer(); }
    void Press(Key key) { ASSERT_TRUE(keys->press(key)); }
    bool Running() const { return form->state().pick.running; }
    TAlphaColor Main() const { return form->mainColor(); }
    TAlphaColor Slot(int n) const { return form->palette().Palette[n]->color(); }

    // A start refused before anything of it happened, with the mixer on slot 1: no session, no
    // mask, the mixer's gradient kept, the colour unchanged, and a tick reads no screen.
    void ExpectNothingStarted() {
        EXPECT_FALSE(Running());
        EXPECT_TRUE(form->pickView().slMask->isHidden());
        EXPECT_TRUE(form->pickView().slMaskP->isHidden());
        EXPECT_TRUE(form->pickView().rCenter->isHidden());
        EXPECT_FALSE(form->editor().rPaletteNum2->isHidden());
        EXPECT_EQ(form->editor().rMainColor->fillKind(), Fill::Gradient);
        EXPECT_EQ(Main(), Before);
        Tick();
        EXPECT_TRUE(screen->grabs().isEmpty());
    }

    // What every end of a session leaves, whichever way it ended.
    void ExpectEnded(bool mixerOn) const {
        EXPECT_FALSE(Running());
        EXPECT_FALSE(keys->isActive());
        EXPECT_FALSE(form->state().pick.fixedPick);
        EXPECT_FALSE(form->editor().cbPick->isChecked());
        EXPECT_TRUE(form->pickView().slMask->isHidden());
        EXPECT_TRUE(form->pickView().slMaskP->isHidden());
        EXPECT_TRUE(form->pickView().rCenter->isHidden());
        EXPECT_EQ(form->editor().rMainColor->fillKind(), mixerOn ? Fill::Gradient : Fill::Solid);
        EXPECT_EQ(form->editor().rPaletteNum2->isHidden(), !mixerOn);
        if (mixerOn) {
            EXPECT_EQ(form->editor().rPaletteNum2->number(), 1);
        }
    }

    TestForm f;
    TTintaroMain* form = nullptr;
    FakeScreenSource* screen = nullptr;
    FakeKeyCapture* keys = nullptr;
};

TEST_F(PickSession, StartShowsTheMasksAndSamplesThePixelUnderThePointer) {
    Point(50, 60);
    Start();
    ASSERT_TRUE(Running());
    EXPECT_TRUE(keys->isActive());
    EXPECT_TRUE(form->editor().cbPick->isChecked());
    EXPECT_FALSE(form->pickView().slMask->isHidden());
    EXPECT_FALSE(form->pickView().slMaskP->isHidden());
    EXPECT_FALSE(form->pickView().rCenter->isHidden());
    EXPECT_EQ(form->editor().rMainColor->fillKind(), Fill::Picture);
    EXPECT_EQ(form->state().pick.saveMainColor, Before);
    EXPECT_EQ(Main(), Before); // nothing is sampled before the first tick
    Tick();
    EXPECT_EQ(Main(), At(50, 60));
    EXPECT_EQ(screen->grabs(), QList<QRect>{QRect(43, 54, 15, 13)}); // only the zone is read
    // The magnified picture: the pointer's pixel fills the centre cell.
    EXPECT_EQ(form->editor().rMainColor->picture().pixel(228, 197), At(50, 60));
    EXPECT_EQ(form->editor().rMainColor->picture().pixel(1, 1), At(43, 54));
}

TEST_F(PickSession, MasksCoverTheEditorAndPaletteButNotTheirButtons) {
    Start();
    const auto top = [this](QWidget* w) { return form->slResize->childAt(w->geometry().center()); };
    const auto masked = [](QWidget* mask, QWidget* hit) {
        return hit == mask || mask->isAncestorOf(hit);
    };
    EXPECT_TRUE(masked(form->pickView().slMask, top(form->editor().tbRed)));
    EXPECT_TRUE(masked(form->pickView().slMask, top(form->editor().sbBlueLightness)));
    EXPECT_TRUE(masked(form->pickView().slMaskP, top(form->palette().Palette[5])));
    EXPECT_EQ(top(form->editor().cbSwap), form->editor().cbSwap);
    EXPECT_EQ(top(form->editor().cbPick), form->editor().cbPick);
    EXPECT_EQ(top(form->editor().cbOptions), form->editor().cbOptions);
    EXPECT_TRUE(masked(form->editor().rMainColor,
                       top(form->editor().rMainColor))); // the area is not masked
}

// Each key acted on at a tick after one capture at (50, 60), the pointer moved to (70, 80) just
// before the key: the key's tick reads the zone where the pointer is first (Escape reads
// nothing), so a key pressed within a tick of a move keeps the colour under the pointer.
TEST_F(PickSession, KeyTable) {
    struct Case {
        Key key;
        bool running;
        TAlphaColor main, save, slot1;
        bool fixed;
    };
    const TAlphaColor B = At(70, 80);
    const Case cases[] = {
        {Key::Escape, false, Before, Before, EmptyColor, false},
        {Key::Return, false, B, Before, EmptyColor, false},
        {Key::Backspace, false, B, Before, B, false},
        {Key::Tab, true, B, B, EmptyColor, false},
        {Key::TwoSuperior, true, B, Before, B, false},
        {Key::Space, true, B, Before, EmptyColor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        Make(false);
        Point(50, 60);
        Start();
        Tick();
        screen->clearGrabs();
        Point(70, 80);
        Press(c.key);
        Tick();
        EXPECT_EQ(screen->grabs().size(), c.key == Key::Escape ? 0 : 1);
        EXPECT_EQ(Running(), c.running);
        EXPECT_EQ(Main(), c.main);
        EXPECT_EQ(form->state().pick.saveMainColor, c.save);
        EXPECT_EQ(Slot(1), c.slot1);
        EXPECT_EQ(form->state().pick.fixedPick, c.fixed);
        if (!c.running)
            ExpectEnded(false);
        // The key was handled once: the next tick captures again (or nothing when ended).
        screen->clearGrabs();
        Tick();
        EXPECT_EQ(screen->grabs().size(), c.running ? 1 : 0);
    }
}

// Esc, Enter, Backspace and a second press on the button, with the mixer off and on, after a
// freeze: the session's state is gone and the mixer has its gradient and badge back.
TEST_F(PickSession, EveryEndRestoresTheState) {
    enum class End { Escape, Return, Backspace, Button };
    for (bool mixer : {false, true}) {
        for (End end : {End::Escape, End::Return, End::Backspace, End::Button}) {
            SCOPED_TRACE(testing::Message() << "mixer " << mixer << " end " << int(end));
            Make(false);
            if (mixer) {
                form->AddToPalette(0xFF00FF00);
                form->SetMixerSlot(1);
            }
            Point(20, 30);
            Start();
            EXPECT_TRUE(form->editor().rPaletteNum2->isHidden());
            EXPECT_EQ(form->editor().rMainColor->fillKind(), Fill::Picture);
            Tick();
            Press(Key::Space);
            Tick();
            ASSERT_TRUE(form->state().pick.fixedPick);
            switch (end) {
            case End::Escape:
                Press(Key::Escape);
                Tick();
                break;
            case End::Return:
                Press(Key::Return);
                Tick();
                break;
            case End::Backspace:
                Press(Key::Backspace);
                Tick();
                break;
            case End::Button:
                form->editor().cbPick->click();
                break;
            }
            ExpectEnded(mixer);
            const bool back = end == End::Escape || end == End::Button;
            EXPECT_EQ(Main(), back ? Before : At(20, 30));
            if (mixer) {
                EXPECT_EQ(form->editor().rMainColor->gradientStart(), Main());
            }
            // The next session starts unfrozen.
            screen->clearGrabs();
            Point(100, 100);
            Start();
            Tick();
            EXPECT_EQ(Main(), At(100, 100));
        }
    }
}

TEST_F(PickSession, OverTheAreaOnlyEscActsAndTheLastKeyWaits) {
    Point(50, 60);
    Start();
    Tick();
    form->pickController().pointerEntered();
    EXPECT_EQ(form->editor().rMainColor->fillKind(), Fill::Solid);
    EXPECT_EQ(Main(), Before); // the colour to go back to is shown
    screen->clearGrabs();
    Press(Key::Space);
    Press(Key::TwoSuperior); // replaces Space
    Tick();
    Tick();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(screen->grabs().isEmpty());
    EXPECT_EQ(Slot(1), EmptyColor);
    form->pickController().pointerLeft();
    EXPECT_EQ(form->editor().rMainColor->fillKind(), Fill::Picture);
    Tick(); // the waiting key stores the colour the area made the main one
    EXPECT_EQ(Slot(1), Before);
    EXPECT_FALSE(form->state().pick.fixedPick);
    Tick();
    EXPECT_EQ(Main(), At(50, 60));

    form->pickController().pointerEntered();
    Press(Key::Return);
    Press(Key::Escape);
    Tick();
    ExpectEnded(false);
    EXPECT_EQ(Main(), Before);
}

TEST_F(PickSession, TheLastOfTwoKeysWins) {
    Point(50, 60);
    Start();
    Tick();
    Press(Key::Escape);
    Press(Key::Tab);
    Tick();
    EXPECT_TRUE(Running());
    EXPECT_EQ(form->state().pick.saveMainColor, At(50, 60));
}

TEST_F(PickSession, TabThenEscEndsOnTheKeptColour) {
    Point(50, 60);
    Start();
    Tick();
    Press(Key::Tab);
    Tick();
    Point(70, 80);
    Tick();
    EXPECT_EQ(Main(), At(70, 80));
    Press(Key::Escape);
    Tick();
    ExpectEnded(false);
    EXPECT_EQ(Main(), At(50, 60));
}

TEST_F(PickSession, BackspaceEndsEvenWhenThePaletteRefuses) {
    form->AddToPalette(At(50, 60));
    Point(50, 60);
    Start();
    Tick();
    Press(Key::Backspace);
    Tick();
    ExpectEnded(false);
    EXPECT_FALSE(form->message().isEmpty()); // the palette's refusal
    EXPECT_EQ(Slot(2), EmptyColor);
    EXPECT_EQ(Main(), At(50, 60));
}

// Grabbed rectangle and sampled colour for pointers at the edges, corners and beyond.
TEST_F(PickSession, CaptureAtTheEdges) {
    struct Case {
        QPointF pointer;
        bool large;
        QRect grab; // empty: nothing is read
        TAlphaColor sample;
        QPoint black; // a picture pixel inside a band (or (0, 0) when none)
    };
    const int R = DesktopW - 1, B = DesktopH - 1;
    const Case cases[] = {
        {{0, 0}, false, QRect(0, 0, 8, 7), At(0, 0), QPoint(213, 182)},
        {{0, 0}, true, QRect(0, 0, 15, 13), At(0, 0), QPoint(220, 189)},
        {{R, B}, false, QRect(R - 7, B - 6, 8, 7), At(R, B), QPoint(244, 213)},
        {{R, 0}, false, QRect(R - 7, 0, 8, 7), At(R, 0), QPoint(456, 1)},
        {{0, B}, true, QRect(0, B - 12, 15, 13), At(0, B), QPoint(1, 394)},
        {{100, 75}, true, QRect(86, 63, 29, 25), At(100, 75), QPoint()},
        {{12.5, 40.5}, false, QRect(5, 34, 15, 13), At(12, 40), QPoint()}, // halves to even
        {{-3, 50}, false, QRect(0, 44, 5, 13), EmptyColor, QPoint(228, 197)},
        {{-50, -50}, false, QRect(), EmptyColor, QPoint(228, 197)},
        {{R + 30, 20}, true, QRect(), EmptyColor, QPoint(228, 197)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x() << "," << c.pointer.y() << " " << c.large);
        Make(c.large);
        screen->setPointerPosition(c.pointer);
        Start();
        Tick();
        EXPECT_EQ(screen->grabs(), c.grab.isEmpty() ? QList<QRect>{} : QList<QRect>{c.grab});
        EXPECT_EQ(Main(), c.sample);
        const QImage& shown = form->editor().rMainColor->picture();
        ASSERT_EQ(shown.size(), QSize(457, 395));
        EXPECT_EQ(shown.pixel(228, 197) | 0xFF000000u, c.sample);
        if (!c.black.isNull()) {
            EXPECT_EQ(shown.pixel(c.black) | 0xFF000000u, 0xFF000000u);
        }
        form->editor().cbPick->click();
    }
}

TEST_F(PickSession, AFrozenZoneStaysAtTheEdgeAndFollowsTheZoneSize) {
    Point(3, 100);
    Start();
    Tick();
    EXPECT_EQ(screen->grabs().last(), QRect(0, 94, 11, 13));
    EXPECT_EQ(Main(), At(3, 100));
    Press(Key::Space);
    Tick();
    Point(150, 20); // the pointer moves on; the zone does not
    Tick();
    EXPECT_EQ(screen->grabs().last(), QRect(0, 94, 15, 13));
    EXPECT_EQ(Main(), At(7, 100));
    Press(Key::Space);
    Tick();
    Tick();
    EXPECT_EQ(Main(), At(150, 20));
}

TEST_F(PickSession, AStillPointerOverAStillScreenRepaintsNothing) {
    Point(50, 60);
    Start();
    Tick();
    const qint64 shown = form->editor().rMainColor->picture().cacheKey();
    Tick();
    Tick();
    EXPECT_EQ(screen->grabs().size(), 3); // still one capture per tick
    EXPECT_EQ(form->editor().rMainColor->picture().cacheKey(), shown);
    QImage changed = Desktop();
    changed.setPixel(50, 60, 0xFFABCDEF);
    screen->setPicture(changed);
    Tick();
    EXPECT_NE(form->editor().rMainColor->picture().cacheKey(), shown);
    EXPECT_EQ(Main(), 0xFFABCDEFu);
}

TEST_F(PickSession, AStartThatCannotTakeTheKeysShowsTheErrorAndChangesNothing) {
    form->AddToPalette(0xFF00FF00);
    form->SetMixerSlot(1);
    keys->setStartFailure(QStringLiteral("Une autre application s'est réservé la touche Tab."));
    Start();
    ASSERT_EQ(f.errorBoxes().size(), 1);
    EXPECT_TRUE(f.errorBoxes()[0].startsWith(QStringLiteral("Echec de l'assertion")));
    EXPECT_TRUE(f.errorBoxes()[0].contains(QStringLiteral("clavier")));
    EXPECT_TRUE(f.errorBoxes()[0].contains(QStringLiteral("réservé la touche Tab")));
    EXPECT_TRUE(form->editor().cbPick->isChecked()); // keeps the look the press gave it
    ExpectNothingStarted();

    // The next press releases the button and tries again.
    keys->setStartFailure({});
    Start();
    EXPECT_TRUE(Running());
    EXPECT_TRUE(form->editor().cbPick->isChecked());
    EXPECT_EQ(f.errorBoxes().size(), 1);
}

TEST_F(PickSession, ADesktopWithoutPickingSaysWhyOnTheMessageLine) {
    form->AddToPalette(0xFF00FF00);
    form->SetMixerSlot(1);
    keys->setStartFailure(QStringLiteral("Capture pas encore possible ici"));
    keys->setAvailableHere(false);
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        Start();
        EXPECT_EQ(form->message(), QStringLiteral("Capture pas encore possible ici"));
        EXPECT_EQ(form->state().message, "Capture pas encore possible ici");
        EXPECT_TRUE(f.errorBoxes().isEmpty());
        EXPECT_FALSE(form->editor().cbPick->isChecked());
        ExpectNothingStarted();
    }
}

TEST_F(PickSession, TheFrameFollowsTheZoneSize) {
    const QRectF small = form->editor().slArea->designRect(form->pickView().rCenter);
    EXPECT_NEAR(small.width(), 34.4, 1e-4);
    Make(true);
    Start();
    const QRectF large = form->editor().slArea->designRect(form->pickView().rCenter);
    EXPECT_NEAR(large.x(), 219.13792, 1e-4);
    EXPECT_NEAR(large.height(), 19.76, 1e-4);
}

} // namespace
