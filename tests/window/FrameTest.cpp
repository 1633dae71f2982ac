/*
 * Checks the window frame: dragging by the title bar, the sizes the window accepts, the title
 * bar's colours, and its minimise and close buttons. Drags are built from hand-made mouse events
 * sent straight to the title bar; sendEvent returns once they are handled, so the position can be
 * read right after. A drag needs the order press, moveTo, release on the same widget. Changes of
 * size, activation and window state are checked after processEvents, so that what they queued has
 * been handled.
 */
#include "TestForm.h"

#include "widgets/ScaledLayout.h"
#include "widgets/Shape.h"
#include "widgets/TitleBarButton.h"

#include <QMouseEvent>

using namespace tintaro;
using namespace tintaro::test;

namespace {
void press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods,
           QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w, &e);
}
// A move has no button of its own; the left one stays in the held buttons, which marks it as part
// of a drag.
void moveTo(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// The global point is worked out from where the window stands now. After a drag by (50, 30) the
// same local point lies (50, 30) further on screen than in the move, so the release must not shift
// the window again.
void release(QWidget* w, QPoint at) {
    QMouseEvent e(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST_F(FormTest, TitleBarDragsTheWindowWithTheLeftButtonAlone) {
    struct Case {
        const char* what;
        Qt::KeyboardModifiers mods;
        QEvent::Type type;
        bool moves;
    } cases[] = {
        {"left button", Qt::NoModifier, QEvent::MouseButtonPress, true},
        {"with Ctrl", Qt::ControlModifier, QEvent::MouseButtonPress, false},
        {"with Shift", Qt::ShiftModifier, QEvent::MouseButtonPress, false},
        {"double-click", Qt::NoModifier, QEvent::MouseButtonDblClick, false},
    };
    for (const Case& c : cases) {
        TTintaroMain& f = open();
        // Read afresh for each new window, so that only the displacement counts, wherever the
        // window opens.
        const QPoint start = f.pos();
        const QPoint grab(200, 8);
        press(f.titleBar().rTitleBar, grab, c.mods, c.type);
        moveTo(f.titleBar().rTitleBar, grab + QPoint(50, 30));
        release(f.titleBar().rTitleBar, grab + QPoint(50, 30));
        EXPECT_EQ(f.pos(), c.moves ? start + QPoint(50, 30) : start) << c.what;
        closeForm();
    }
}

// Qt delivers a double-click as press, release, press, double-click: the drag that follows
// the second press leaves the window where it is, and so does a press that barely moves.
TEST_F(FormTest, TitleBarClicksStayClicks) {
    TTintaroMain& f = open();
    const QPoint start = f.pos();
    const QPoint grab(200, 8);
    press(f.titleBar().rTitleBar, grab, Qt::NoModifier);
    release(f.titleBar().rTitleBar, grab);
    press(f.titleBar().rTitleBar, grab, Qt::NoModifier);
    press(f.titleBar().rTitleBar, grab, Qt::NoModifier, QEvent::MouseButtonDblClick);
    moveTo(f.titleBar().rTitleBar, grab + QPoint(50, 30));
    release(f.titleBar().rTitleBar, grab + QPoint(50, 30));
    EXPECT_EQ(f.pos(), start) << "double-click";

    // The same steps as a real drag, but only 2 pixels across and 1 down.
    press(f.titleBar().rTitleBar, grab, Qt::NoModifier);
    moveTo(f.titleBar().rTitleBar, grab + QPoint(2, 1));
    release(f.titleBar().rTitleBar, grab + QPoint(2, 1));
    EXPECT_EQ(f.pos(), start) << "a shaking click";
}

TEST_F(FormTest, EverySizePassesThroughTheSizeRule) {
    TTintaroMain& f = open();
    // 320 by 256 is the smallest size, and 1000x200 falls back to it in both directions because of
    // its height alone. 800x640 has the same 5:4 shape and stays. 400x322 stays too, though exact
    // 5:4 would be 400x320; one pixel more in height and both sides are adjusted.
    struct Case {
        QSize asked, got;
    } cases[] = {{{1000, 200}, {320, 256}},
                 {{400, 323}, {402, 322}},
                 {{400, 322}, {400, 322}},
                 {{800, 640}, {800, 640}},
                 {{100, 100}, {320, 256}}};
    for (const Case& c : cases) {
        f.resize(c.asked);
        QApplication::processEvents();
        EXPECT_EQ(f.size(), c.got) << c.asked.width() << "x" << c.asked.height();
        // the scaled layout fills the window
        EXPECT_EQ(f.slResize->geometry(), f.rect());
    }
}

TEST_F(FormTest, TitleBarColourAndButtons) {
    TTintaroMain& f = open();
    EXPECT_EQ(f.titleBar().rTitleBar->fill(), QColor::fromRgba(0xFFB0C4DE)); // active
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(f.titleBar().rTitleBar->fill(), QColor::fromRgba(0xFFA9A9A9));

    // The hover handlers are called directly, so the result doesn't hang on where the real pointer
    // is. Colours are alpha first: the close button turns opaque red, the About button a
    // translucent grey, and leaving brings back alpha 0.
    f.titleBar().rSysBtnMouseEnter(f.titleBar().rClose);
    EXPECT_EQ(f.titleBar().rClose->fillColor(), 0xFFC40000u);
    f.titleBar().rSysBtnMouseEnter(f.titleBar().rAbout);
    EXPECT_EQ(f.titleBar().rAbout->fillColor(), 0xE0E0E0E0u);
    f.titleBar().rSysBtnMouseLeave(f.titleBar().rClose);
    EXPECT_EQ(f.titleBar().rClose->fillColor(), 0x00000000u);

    QTest::mouseClick(f.titleBar().rMinimize, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(f.isMinimized());
    f.showNormal();
    QTest::mouseClick(f.titleBar().rClose, Qt::LeftButton);
    // The form is still read after the click, so closing must hide it without destroying it.
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(readIni().contains("[Window]")); // closing wrote the settings
}
