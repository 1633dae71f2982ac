// The nine slots: adding a colour, the info bubble over a slot (with the slot's contrast
// with the main colour), and a double-click on a slot.
#include "FormData.h"
#include "TestForm.h"
#include "UserInput.h"

#include "widgets/Badge.h"
#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/ScaledLayout.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

using namespace tintaro::test;
using tintaro::TAlphaColor;

TEST(PaletteSlots, AddToPalette) {
    const tintaro::Settings full =
        Saved({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000007,
               0xFF000008, 0xFF000009});
    struct Case {
        const char* what;
        tintaro::Settings saved;
        TAlphaColor added;
        int filled; // 0: nothing changes
        QString message;
        int badge;
    };
    const Case cases[] = {
        {"first empty slot", Saved({Red, Black, Green}), Blue, 2, "", 0},
        {"held by slot 7 while slot 2 is empty",
         Saved({Red, Black, Green, Red + 1, Red + 2, Red + 3, Blue}), Blue, 0,
         QStringLiteral("Couleur déjà dans la palette (7)"), 0},
        {"black", Saved({Red}), Black, 0,
         QStringLiteral("Couleur noire pas affectable à la palette"), 0},
        {"a full palette lacking it", full, Blue, 0,
         QStringLiteral("Plus de place dans la palette"), 0},
        {"a full palette holding it", full, 0xFF000009, 0,
         QStringLiteral("Couleur déjà dans la palette (9)"), 0},
        {"the main colour: the badge shows its slot", Saved({Red}, Orange), Orange, 2, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        f->setMessage(QStringLiteral("x"));
        f->AddToPalette(c.added);
        for (int n = 1; n <= 9; ++n) {
            EXPECT_EQ(f.slot(n), n == c.filled ? c.added : c.saved.palette[n - 1]) << n;
        }
        EXPECT_EQ(f->message(), c.message);
        EXPECT_EQ(f->editor().rPaletteNum->number(), c.badge);
    }
}

TEST(PaletteSlots, BubbleOverASlot) {
    TestForm f(Saved({Orange}));
    struct Case {
        int slot;
        QString text;
        qreal height;
    };
    // A colour's three lines and, on a fourth, its contrast with the main colour AB CD EF:
    // one line more than the mixer's bubble. "Vide" keeps its single line.
    for (const Case& c :
         {Case{1, QString::fromUtf8("FF 80 00\r\n255, 128, 0\r\n30° 100% 50%\r\nContraste 1,5:1"),
               64},
          Case{4, QStringLiteral("Vide"), 28}}) {
        QTest::mouseMove(f->windowHandle(), f.at(f->editor().rMainColor, QPoint(200, 200)));
        QTest::mouseMove(f->windowHandle(), f.centreOf(f->palette().Palette[c.slot]));
        EXPECT_TRUE(f->palette().crInfo->isVisible());
        EXPECT_EQ(f->palette().crInfo->text(), c.text);
        // Its pointer 10 units inside the slot's left edge.
        EXPECT_EQ(f->slResize->designRect(f->palette().crInfo),
                  QRectF(130 + 51 * (c.slot - 1) - 100, 50, 110, c.height));
        QTest::mouseMove(f->windowHandle(), f.at(f->editor().rMainColor, QPoint(200, 200)));
        EXPECT_FALSE(f->palette().crInfo->isVisible());
    }
}

// The slot's menu opening counts as leaving the slot: the bubble goes, whatever the menu
// then does, and comes back with the slot's new values once the pointer returns to it.
TEST(PaletteSlots, BubbleLeavesWithTheSlotsMenu) {
    struct Case {
        const char* what;
        QAction* tintaro::PaletteRow::*item; // nullptr: Escape
        QString after;                       // the bubble's text over the slot afterwards
    };
    const QString green =
        QString::fromUtf8("00 FF 00\r\n0, 255, 0\r\n120° 100% 50%\r\nContraste 1,2:1");
    const Case cases[] = {
        {"Supprimer", &tintaro::PaletteRow::mnDelete, QStringLiteral("Vide")},
        {"Vider la palette", &tintaro::PaletteRow::mnEmpty, QStringLiteral("Vide")},
        {"Copier (RGB)", &tintaro::PaletteRow::mnCopyRGB, green},
        {"Escape", nullptr, green},
    };
    for (const Case& c : cases) {
        TestForm f(Saved({Green, Red}));
        QWindow* window = f->windowHandle();
        const QPoint slot = f.centreOf(f->palette().Palette[1]);
        const QPoint away = f.at(f->editor().rMainColor, QPoint(200, 200));
        QTest::mouseMove(window, away - QPoint(50, 50));
        QTest::mouseMove(window, slot);
        ASSERT_TRUE(f->palette().crInfo->isVisible()) << c.what;
        QTest::mouseClick(window, Qt::RightButton, {}, slot);
        ASSERT_TRUE(f->palette().pmPalette->isVisible()) << c.what;
        EXPECT_FALSE(f->palette().crInfo->isVisible()) << c.what << ": the menu is open";
        if (c.item) {
            const QRect item = f->palette().pmPalette->actionGeometry(f->palette().*c.item);
            QTest::mouseClick(f->palette().pmPalette, Qt::LeftButton, {}, item.center());
        } else {
            QTest::keyClick(f->palette().pmPalette, Qt::Key_Escape);
        }
        QApplication::processEvents();
        EXPECT_FALSE(f->palette().pmPalette->isVisible()) << c.what;
        EXPECT_FALSE(f->palette().crInfo->isVisible()) << c.what << ": the menu has closed";
        // Back over the slot, by way of the colour area: the slot's values of now.
        QTest::mouseMove(window, away);
        QTest::mouseMove(window, slot);
        EXPECT_TRUE(f->palette().crInfo->isVisible()) << c.what;
        EXPECT_EQ(f->palette().crInfo->text(), c.after) << c.what;
        QTest::mouseMove(window, away);
        EXPECT_FALSE(f->palette().crInfo->isVisible()) << c.what;
    }
}

// While the bubble shows over a slot, a main colour typed in a field changes its contrast
// line at once; once the pointer has left, the bubble is the mixer's again and the main
// colour no longer writes a slot's values into it.
TEST(PaletteSlots, BubbleFollowsTheMainColourWhileItShows) {
    TestForm f(Saved({Orange, Blue}, 0xFFFFFFFF));
    QWindow* window = f->windowHandle();
    const QPoint away = f.at(f->editor().rMainColor, QPoint(200, 200));
    QTest::mouseMove(window, away - QPoint(50, 50));
    QTest::mouseMove(window, f.centreOf(f->palette().Palette[1]));
    ASSERT_TRUE(f->palette().crInfo->isVisible());
    EXPECT_TRUE(f->palette().crInfo->text().endsWith(QStringLiteral("\r\nContraste 2,5:1")))
        << f->palette().crInfo->text().toStdString();
    struct Case {
        QString typed;
        QString line;
    };
    for (const Case& c : {Case{QStringLiteral("000000"), QStringLiteral("Contraste 8,3:1 AAA")},
                          Case{QStringLiteral("FF8000"), QStringLiteral("Contraste 1,0:1")},
                          Case{QStringLiteral("ABCDEF"), QStringLiteral("Contraste 1,5:1")}}) {
        typeText(f->editor().edHex, c.typed);
        QTest::keyClick(f->editor().edHex, Qt::Key_Return);
        ASSERT_EQ(f->mainColor(), 0xFF000000u | c.typed.toUInt(nullptr, 16));
        EXPECT_TRUE(f->palette().crInfo->isVisible());
        EXPECT_EQ(f->palette().crInfo->text(),
                  QString::fromUtf8("FF 80 00\r\n255, 128, 0\r\n30° 100% 50%\r\n") + c.line);
        EXPECT_EQ(f->slResize->designRect(f->palette().crInfo).height(), 64);
    }
    // Over the next slot, the bubble speaks of that one.
    QTest::mouseMove(window, f.centreOf(f->palette().Palette[2]));
    EXPECT_TRUE(f->palette().crInfo->text().endsWith(QStringLiteral("\r\nContraste 5,2:1 AA")))
        << f->palette().crInfo->text().toStdString();
    // Gone from the palette: a later main colour leaves the hidden bubble's text alone.
    QTest::mouseMove(window, away);
    ASSERT_FALSE(f->palette().crInfo->isVisible());
    const QString before = f->palette().crInfo->text();
    typeText(f->editor().edHex, QStringLiteral("000000"));
    QTest::keyClick(f->editor().edHex, Qt::Key_Return);
    EXPECT_EQ(f->palette().crInfo->text(), before);
}

TEST(PaletteSlots, DoubleClickMakesTheSlotTheMainColour) {
    struct Case {
        const char* what;
        tintaro::Settings saved;
        int slot;
        TAlphaColor mainAfter;
        QString message;
    };
    const Case cases[] = {
        {"a colour", Saved({Red, Green}, Orange), 2, Green, ""},
        {"an empty slot gives black", Saved({Red}, Orange), 3, Black, ""},
        {"the main colour's slot", Saved({Red, Orange}, Orange), 2, Orange,
         QStringLiteral("Couleur déjà affectée")},
        {"the mixer's slot", Saved({Red, Green}, Orange, 2), 2, Orange,
         QStringLiteral("Couleur du mélangeur")},
        {"the mixer's empty slot", Saved({Red}, Orange, 3), 3, Orange,
         QStringLiteral("Couleur du mélangeur")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm f(c.saved);
        f->setMessage(QStringLiteral("x"));
        QTest::mouseDClick(f->windowHandle(), Qt::LeftButton, {},
                           f.centreOf(f->palette().Palette[c.slot]));
        EXPECT_EQ(f->mainColor(), c.mainAfter);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(f->message(), c.message);
        }
    }
}
