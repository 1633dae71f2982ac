// The mixer through the pointer over the main colour area: the blend in the bubble, the
// bubble beside the pointer, a double-click storing the blend; and the mixer kept between
// runs.
#include "FormData.h"
#include "TestForm.h"

#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ScaledLayout.h"

#include <QLabel>

#include <cmath>

using namespace tintaro::test;
using tintaro::ColorArea;
using tintaro::TAlphaColor;

namespace {
// Shown near its design size; the area is then about 457 pixels wide.
bool showAtDesignSize(TestForm& f) {
    // The new size may reach the area later, so this waits until it is wider than 400 pixels; on a
    // timeout the result is false and the caller's ASSERT_TRUE ends the test.
    f->resize(588, 470);
    return QTest::qWaitFor([&f] { return f->editor().rMainColor->width() > 400; });
}

// The first move goes to a point outside the area, so the second is a real move onto it even when
// the pointer already stood at onArea, as on the second call in BubbleOnlyWhileTheMixerIsOn.
void moveTo(TestForm& f, QPoint onArea) {
    QTest::mouseMove(f->windowHandle(), QPoint(2, 2));
    QTest::mouseMove(f->windowHandle(), f.at(f->editor().rMainColor, onArea));
}
} // namespace

TEST(Mixer, BlendUnderThePointer) {
    struct Case {
        const char* what;
        TAlphaColor main, slot;
        double at; // fraction of the area's width
        TAlphaColor shown;
        QString text;
        int height;
    };
    const Case cases[] = {
        {"left edge: the main colour", Red, Blue, 0, Red, "FF 00 00\r\n255, 0, 0\r\n0° 100% 50%",
         50},
        {"right edge: the slot's colour", Red, Blue, 1, Blue,
         "00 00 FF\r\n0, 0, 255\r\n240° 100% 50%", 50},
        {"halfway: 127.5 truncated", Red, Blue, 0.5, 0xFF7F007F,
         "7F 00 7F\r\n127, 0, 127\r\n300° 100% 25%", 50},
        {"a black blend shows Vide", Black, Blue, 0, Black, "Vide", 28},
        // 12 percent: 255 * 88 / 100 = 224.4 -> 224 (E0), 255 * 12 / 100 = 30.6 -> 30 (1E)
        {"12 percent", Red, Blue, 0.12, 0xFFE0001E, "E0 00 1E\r\n224, 0, 30\r\n352° 100% 44%", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 1 is the mixer's slot and holds the far end of the gradient; slot 2 is the first
        // empty one, where the double-click below can store.
        TestForm f(Saved({c.slot}, c.main, 1));
        ASSERT_EQ(f->editor().rPaletteNum2->number(), 1);
        ASSERT_TRUE(showAtDesignSize(f));
        const int width = f->editor().rMainColor->width();
        // With an area 457 pixels wide, 0.12 gives 54.84, rounded to pixel 55, and 1 gives 457,
        // one past the last pixel, so it is held to 456 to keep the pointer on the area.
        const int x = std::min(width - 1, int(std::lround(c.at * width)));
        moveTo(f, QPoint(x, 100));
        EXPECT_TRUE(f->palette().crInfo->isVisible());
        EXPECT_EQ(f->palette().crInfo->text(), c.text);
        EXPECT_EQ(f->state().palette.blend, c.shown);
        // Right edge 2 units left of the pointer, top 8 units above it, in design units.
        const QRectF bubble = f->slResize->designRect(f->palette().crInfo);
        // 129 and 71 are the area's left and top in design units, 457 by 395 its size there, and
        // 112 the bubble's width of 110 plus the gap of 2. At x = 55 of 457 the bubble goes from
        // 129 + 55 - 112 = 72 to 182, with the pointer at 184.
        EXPECT_NEAR(bubble.x(), 129 + x * 457.0 / width - 112, 0.01);
        EXPECT_NEAR(bubble.y(), 71 + 100 * 395.0 / f->editor().rMainColor->height() - 8, 0.01);
        EXPECT_EQ(bubble.size(), QSizeF(110, c.height));

        QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {},
                           f.at(f->editor().rMainColor, QPoint(x, 100)));
        // Black marks an empty slot, so a black blend is refused with a message. It is tested
        // first because it also equals that row's main colour, and the next branch does not look
        // at the message.
        if (c.shown == Black) {
            EXPECT_EQ(f.slot(2), Black);
            EXPECT_EQ(f->message(), QStringLiteral("Couleur noire pas affectable à la palette"));
        } else if (c.shown == c.main || c.shown == c.slot) {
            // A blend equal to slot 1's colour is not stored twice, so slot 2 stays empty; the
            // main colour is not in the palette yet and goes into slot 2.
            EXPECT_EQ(f.slot(2), c.shown == c.slot ? Black : c.main);
        } else {
            EXPECT_EQ(f.slot(2), c.shown);
        }
    }
}

TEST(Mixer, BubbleOnlyWhileTheMixerIsOn) {
    TestForm f(Saved({Blue}, Red, 0));
    ASSERT_TRUE(showAtDesignSize(f));
    moveTo(f, QPoint(200, 200));
    EXPECT_FALSE(f->palette().crInfo->isVisible());
    // A double-click with the mixer off stores the main colour.
    QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {},
                       f.at(f->editor().rMainColor, QPoint(200, 200)));
    EXPECT_EQ(f.slot(2), Red);
    EXPECT_EQ(f->editor().rPaletteNum->number(), 2);

    // The popup call sets which slot the menu is for, so it comes before the trigger that turns
    // the mixer on.
    f->pmPalettePopup(f->palette().Palette[1]);
    f->palette().mnAddGradient->trigger();
    moveTo(f, QPoint(200, 200));
    EXPECT_TRUE(f->palette().crInfo->isVisible());
    QTest::mouseMove(f->windowHandle(), QPoint(2, 2));
    EXPECT_FALSE(f->palette().crInfo->isVisible());
}

TEST(Mixer, NoBlendStoredBeforeThePointerMoves) {
    TestForm f(Saved({Blue}, Red, 1));
    // Emitted directly, with no pointer move before it: the blend still has its black starting
    // value and is refused like a black blend.
    emit f->editor().areaDoubleClicked();
    EXPECT_EQ(f.slot(2), Black);
    EXPECT_EQ(f->message(), QStringLiteral("Couleur noire pas affectable à la palette"));
}

TEST(Mixer, OffAndOnAgainShowsTheSameGradient) {
    TestForm f(Saved({Blue, Green}, Red, 2));
    emit f->editor().mixerBadgeDoubleClicked();
    EXPECT_EQ(f->editor().rMainColor->fillKind(), ColorArea::FillKind::Solid);
    f->pmPalettePopup(f->palette().Palette[2]);
    f->palette().mnAddGradient->trigger();
    EXPECT_EQ(f->editor().rMainColor->fillKind(), ColorArea::FillKind::Gradient);
    EXPECT_EQ(f->editor().rMainColor->gradientStart(), Red);
    EXPECT_EQ(f->editor().rMainColor->gradientEnd(), Green);
}

TEST(Mixer, KeptBetweenRuns) {
    struct Case {
        const char* what;
        tintaro::Settings saved;
        int onAtStart;
        int switchTo; // -1: switch off before closing; 0: leave as is
        long long storedAfter;
    };
    // In the rows that stay off, both ends would have the same colour or the slot number is past
    // 9; the saved number still comes back unchanged after closing, even 10.
    const Case cases[] = {
        {"a saved slot", Saved({Red, Green}, Orange, 2), 2, 0, 2},
        {"a slot holding the main colour stays off", Saved({Red, Green}, Green, 2), 0, 0, 2},
        {"an empty slot with a black main colour stays off", Saved({Red}, Black, 5), 0, 0, 5},
        {"an empty slot blends with black", Saved({Red}, Orange, 5), 5, 0, 5},
        {"out of range", Saved({Red}, Orange, 10), 0, 0, 10},
        {"switched off: the earlier slot stays stored", Saved({Red, Green}, Orange, 2), 2, -1, 2},
        {"moved to another slot", Saved({Red, Green}, Orange, 2), 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        EXPECT_EQ(f->editor().rPaletteNum2->number(), c.onAtStart);
        EXPECT_EQ(f->editor().rMainColor->fillKind() == ColorArea::FillKind::Gradient,
                  c.onAtStart != 0);
        if (c.onAtStart != 0) {
            EXPECT_EQ(f->editor().rMainColor->gradientStart(), c.saved.mainColor);
            // Slots count from 1, the array from 0: the empty slot 5 reads palette[4], so that
            // gradient ends in black.
            EXPECT_EQ(f->editor().rMainColor->gradientEnd(), c.saved.palette[c.onAtStart - 1]);
        }
        if (c.switchTo < 0) {
            emit f->editor().mixerBadgeDoubleClicked();
        } else if (c.switchTo > 0) {
            f->pmPalettePopup(f->palette().Palette[c.switchTo]);
            f->palette().mnAddGradient->trigger();
        }
        EXPECT_EQ(f.closeAndLoad().gradient, c.storedAfter);
    }
}
