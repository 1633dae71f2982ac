// Where the bubble of the slot with the keyboard's focus stands: at every size of the window,
// clear of that slot and of the hexadecimal field beside the row, inside the window, its
// pointer at the slot.
#include "FormData.h"
#include "TestForm.h"

#include "widgets/Callout.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/ScaledLayout.h"

#include <QPainterPath>

#include <limits>

using namespace tintaro::test;

namespace {

// A control's rectangle in the window's coordinates.
QRect rectInWindow(const QWidget* control, const QWidget* window) {
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// The x of the pointer's tip in the window: the outline's highest point.
double bubbleTipX(const TTintaroMain& f) {
    const Callout* bubble = f.palette().crInfo;
    const QPainterPath outline = bubble->outline(f.slResize->designRect(bubble).height());
    QPointF tip(0, std::numeric_limits<double>::max());
    for (int i = 0; i < outline.elementCount(); ++i)
        if (outline.elementAt(i).y < tip.y())
            tip = outline.elementAt(i);
    return bubble->mapTo(&f, QPoint(0, 0)).x() + tip.x() * bubble->width() / bubble->designWidth();
}

TEST_F(FormTest, TheFocusedSlotsBubbleHidesNeitherTheSlotNorTheHexField) {
    writeSettings(Saved({Red, Green, Orange}));
    TTintaroMain& f = open();
    tintaro::PaletteRow& p = f.palette();
    // The smallest window, the one opened on this screen, and a large one.
    for (const QSize size : {QSize(320, 256), f.size(), QSize(1200, 960)}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        f.resize(size);
        QApplication::processEvents();
        ASSERT_EQ(f.size(), size);
        f.editor().cbOptions->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(testing::Message() << "slot " << n);
            if (n > 1)
                QTest::keyClick(f.windowHandle(), Qt::Key_Right);
            QApplication::processEvents();
            ColorButton* slot = p.Palette[std::size_t(n)];
            ASSERT_EQ(QApplication::focusWidget(), slot);
            ASSERT_TRUE(p.crInfo->isVisible());
            EXPECT_EQ(p.crInfo->text().startsWith(QStringLiteral("Vide")), n > 3);
            const QRect bubble = rectInWindow(p.crInfo, &f);
            const QRect button = rectInWindow(slot, &f);
            EXPECT_FALSE(bubble.intersects(button)) << "the focused slot";
            EXPECT_FALSE(bubble.intersects(rectInWindow(f.editor().edHex, &f))) << "the hex field";
            EXPECT_TRUE(f.rect().contains(bubble)) << "inside the window";
            // Its pointer points at the slot, from just below it.
            EXPECT_GE(bubbleTipX(f), button.left());
            EXPECT_LE(bubbleTipX(f), button.right() + 1);
            EXPECT_GE(bubble.top(), button.bottom() + 1);
            EXPECT_LE(bubble.top(), button.bottom() + 1 + size.height() / 100);
        }
    }

    // The pointer's bubble keeps its place beside the slot, pointer on the right, after the
    // keyboard's.
    QTest::mouseMove(f.windowHandle(), at(f.editor().rMainColor, QPoint(200, 200)));
    QTest::mouseMove(f.windowHandle(), centreOf(p.Palette[5]));
    ASSERT_TRUE(p.crInfo->isVisible());
    EXPECT_EQ(p.crInfo->pointerSide(), Callout::Side::Right);
    EXPECT_EQ(f.slResize->designRect(p.crInfo), QRectF(130 + 51 * 4 - 100, 50, 110, 28));
}

} // namespace
