// The window from the keyboard alone: Tab goes through the controls as they stand on screen
// (the pick and options buttons, the nine slots, the fields, the sliders, the spin boxes), the
// arrows move between the slots, Enter on a slot does what a double-click does, and the Menu key
// or Shift+F10 opens the slot's menu by the slot.
#include "FormData.h"
#include "TestForm.h"

#include "widgets/ArrowSpinBox.h"
#include "widgets/Callout.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/TrackBar.h"

#include <QAction>
#include <QMenu>

#include <vector>

using namespace tintaro::test;

namespace {

// A key pressed as the user does: to the window, which hands it to its focused control.
void press(TTintaroMain& f, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(f.windowHandle(), k, mods);
    QApplication::processEvents();
}

QString nameOf(const QWidget* w) {
    if (!w)
        return QStringLiteral("(nothing)");
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
           w->accessibleName();
}

std::vector<QString> names(const std::vector<QWidget*>& widgets) {
    std::vector<QString> out;
    for (const QWidget* w : widgets)
        out.push_back(nameOf(w));
    return out;
}

// The controls Tab reaches from the pick button, once round, in order.
std::vector<QWidget*> expectedCycle(TTintaroMain& f, bool Rgb) {
    const tintaro::ColorEditor& e = f.editor();
    std::vector<QWidget*> order{e.cbPick, e.cbOptions};
    for (int n = 1; n <= 9; ++n)
        order.push_back(f.palette().Palette[std::size_t(n)]);
    order.insert(order.end(), {e.edHex, e.cbSwap, e.edDec});
    if (Rgb)
        order.insert(order.end(), {e.tbRed, e.tbGreen, e.tbBlue});
    else
        order.insert(order.end(), {e.tbHue, e.tbSaturation, e.tbLightness});
    order.insert(order.end(), {e.sbRedHue, e.sbGreenSaturation, e.sbBlueLightness});
    return order;
}

std::vector<QWidget*> recordTabs(TTintaroMain& f, int Count, Qt::KeyboardModifiers Mods) {
    std::vector<QWidget*> reached;
    for (int i = 0; i < Count; ++i) {
        press(f, Qt::Key_Tab, Mods);
        reached.push_back(QApplication::focusWidget());
    }
    return reached;
}

} // namespace

TEST_F(FormTest, TabGoesThroughTheControlsAsTheyStand) {
    TTintaroMain& f = open();
    EXPECT_EQ(QApplication::focusWidget(), f.editor().edHex) << "the window opens ready to type";
    for (const bool rgb : {true, false}) {
        SCOPED_TRACE(rgb ? "RGB" : "HSL");
        if (!rgb)
            f.editor().cbSwap->click();
        std::vector<QWidget*> cycle = expectedCycle(f, rgb);
        const int n = int(cycle.size());
        f.editor().cbPick->setFocus(Qt::OtherFocusReason);
        // Forwards once round, back to the pick button.
        std::vector<QWidget*> forwards(cycle.begin() + 1, cycle.end());
        forwards.push_back(cycle.front());
        EXPECT_EQ(names(recordTabs(f, n, Qt::NoModifier)), names(forwards));
        // Backwards once round.
        std::vector<QWidget*> backwards(cycle.rbegin(), cycle.rend());
        EXPECT_EQ(names(recordTabs(f, n, Qt::ShiftModifier)), names(backwards));
    }
}

TEST_F(FormTest, ArrowsMoveBetweenTheSlotsAndStayInTheRow) {
    TTintaroMain& f = open();
    const auto& row = f.palette().Palette;
    row[1]->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        int slot; // focused after the key
    };
    const Step steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Down, 3},  {Qt::Key_Left, 2},
                          {Qt::Key_Up, 1},    {Qt::Key_Left, 1},  {Qt::Key_Up, 1},
                          {Qt::Key_End, 9},   {Qt::Key_Right, 9}, {Qt::Key_Down, 9},
                          {Qt::Key_Left, 8},  {Qt::Key_Home, 1}};
    for (const Step& s : steps) {
        press(f, s.key);
        EXPECT_EQ(nameOf(QApplication::focusWidget()), nameOf(row[std::size_t(s.slot)]))
            << "after " << QKeySequence(s.key).toString().toStdString();
    }
}

TEST_F(FormTest, EnterOnASlotActsAsADoubleClick) {
    writeSettings(Saved({Red, Green, Black, Blue}, Orange));
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    for (const Qt::Key k : keys) {
        SCOPED_TRACE(QKeySequence(k).toString().toStdString());
        TTintaroMain& f = open();
        ASSERT_EQ(f.mainColor(), Orange);
        f.palette().Palette[4]->setFocus(Qt::TabFocusReason);
        press(f, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(f.mainColor(), Blue);
        // Again on the slot that now holds the main colour: refused as a double-click is.
        press(f, k, k == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(f.state().message, "Couleur déjà affectée");
        EXPECT_EQ(QApplication::focusWidget(), f.palette().Palette[4]) << "the focus stays";
    }
}

TEST_F(FormTest, MenuKeyAndShiftF10OpenTheSlotsMenuByTheSlot) {
    writeSettings(Saved({Red, Green, Black, Blue}, Orange));
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int slot;
    };
    const Case cases[] = {{Qt::Key_Menu, Qt::NoModifier, 4},
                          {Qt::Key_F10, Qt::ShiftModifier, 3},
                          {Qt::Key_Menu, Qt::NoModifier, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        TTintaroMain& f = open();
        tintaro::PaletteRow& p = f.palette();
        ColorButton* button = p.Palette[std::size_t(c.slot)];
        button->setFocus(Qt::TabFocusReason);
        press(f, c.key, c.mods);
        ASSERT_TRUE(p.pmPalette->isVisible());
        EXPECT_EQ(p.menuSlot(), c.slot);
        // Its top-left corner under the slot's lower-left one (moved only to stay on screen).
        EXPECT_EQ(p.pmPalette->pos(), button->mapToGlobal(QPoint(0, button->height())));
        // Enabled for this slot: a filled one can be deleted, an empty one cannot.
        const bool filled = slot(c.slot) != Black;
        EXPECT_EQ(p.mnDelete->isEnabled(), filled);
        EXPECT_FALSE(p.crInfo->isVisible()) << "the bubble gives way to the menu";
        // Escape closes it and gives the focus back to the slot, with its bubble.
        QTest::keyClick(p.pmPalette, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(p.pmPalette->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), button);
        EXPECT_TRUE(p.crInfo->isVisible());
        if (filled) {
            // An item chosen from the keyboard acts on the slot the menu was opened on.
            press(f, c.key, c.mods);
            p.mnDelete->trigger();
            EXPECT_EQ(slot(c.slot), Black);
        }
    }
}

TEST_F(FormTest, TheFocusedSlotShowsItsBubble) {
    writeSettings(Saved({Red, Green}, Orange));
    TTintaroMain& f = open();
    tintaro::PaletteRow& p = f.palette();
    f.editor().cbOptions->setFocus(Qt::OtherFocusReason);
    press(f, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), p.Palette[1]);
    EXPECT_TRUE(p.crInfo->isVisible());
    EXPECT_TRUE(p.crInfo->text().startsWith(QStringLiteral("FF 00 00")))
        << p.crInfo->text().toStdString();
    press(f, Qt::Key_Right);
    EXPECT_TRUE(p.crInfo->text().startsWith(QStringLiteral("00 FF 00")))
        << p.crInfo->text().toStdString();
    press(f, Qt::Key_Right);
    EXPECT_EQ(p.crInfo->text(), QStringLiteral("Vide"));
    f.editor().edHex->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(p.crInfo->isVisible());
}
