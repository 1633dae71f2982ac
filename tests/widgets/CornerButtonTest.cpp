/*
 * Checks a button's painting by sampling pixels from rendered images: its gradient and outline,
 * shadow, glow, icon and label. Most of it works on buttons that are never shown; only the click
 * test needs an exposed window. The shadow test renders through a parent with extra margin,
 * because a graphics effect reaches beyond the button's own rectangle. The label test measures the
 * box around the dark pixels instead of fixed points, so it can compare several button sizes.
 */
#include "widgets/CornerButton.h"

#include "PaintedWidgetProbe.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using tintaro::CornerButton;

namespace {

// Greys have equal red and blue and so never pass: 0xC0 is not above 0xC0 + 60. Green and alpha
// are ignored.
bool bluish(QRgb c) {
    return qBlue(c) > qRed(c) + 60;
}

} // namespace

TEST(CornerButton, PaintsAGreyBandedGradientInsideADarkOutline) {
    QWidget parent;
    CornerButton button(&parent);
    button.setGeometry(0, 0, 50, 40);
    const QImage image = probe::render(button);
    // All samples but the left outline and the corner lie on the middle column, well away from the
    // rounded corners. near() compares alpha too, so these pixels must also be practically opaque.
    EXPECT_TRUE(probe::near(image.pixel(25, 1), 0xFFC0C0C0, 10)) << "top";
    EXPECT_TRUE(probe::near(image.pixel(25, 12), 0xFFF4F4F4, 3)) << "light band";
    EXPECT_TRUE(probe::near(image.pixel(25, 22), 0xFFF4F4F4, 3)) << "light band";
    EXPECT_TRUE(probe::near(image.pixel(25, 38), 0xFFC0C0C0, 10)) << "bottom";
    EXPECT_TRUE(probe::near(image.pixel(25, 0), 0xFF3E3E3E, 10)) << "outline";
    EXPECT_TRUE(probe::near(image.pixel(0, 20), 0xFF3E3E3E, 10)) << "outline";
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255) << "rounded corner";
}

TEST(CornerButton, CastsAShadowDownAndRight) {
    auto window = probe::host({120, 80}, 0xFFFFFFFF);
    auto* button = new CornerButton(window.get());
    button->setGeometry(20, 20, 50, 22);
    // The margin of 8 makes the image 58 x 30 for a 50 x 22 button. Columns from 50 and rows from
    // 22 are therefore outside the button, and any alpha found there comes from the shadow.
    const QImage image = probe::render(*button, 8);
    EXPECT_GT(qAlpha(image.pixel(52, 20)), 0) << "right of the button";
    EXPECT_GT(qAlpha(image.pixel(25, 24)), 0) << "below the button";
}

TEST(CornerButton, GlowsBlueWhilePressedOrChecked) {
    struct Case {
        bool checkable, checked, down, glow;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, false, true, true},
        {true, true, false, true},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checked * 2 + c.down);
        QWidget parent;
        CornerButton button(&parent);
        button.setGeometry(0, 0, 38, 38);
        // Must come before setChecked(), which QAbstractButton ignores while the button is not
        // checkable.
        button.setCheckable(c.checkable);
        button.setChecked(c.checked);
        button.setDown(c.down);
        const QImage image = probe::render(button);
        EXPECT_EQ(bluish(image.pixel(19, 1)), c.glow);
        EXPECT_EQ(bluish(image.pixel(1, 19)), c.glow);
        EXPECT_FALSE(bluish(image.pixel(19, 19))) << "the glow stays at the rim";
    }
}

TEST(CornerButton, ShowsTextAndIconAndClicks) {
    auto window = probe::host({120, 80});
    auto* button = new CornerButton(QStringLiteral("Ok"), window.get());
    button->setGeometry(20, 20, 50, 22);
    const QImage plain = probe::render(*button);
    // Counts dark pixels only in columns 14 to 35 and rows 4 to 17, so the dark outline cannot
    // pass for text.
    int ink = 0;
    for (int y = 4; y < 18; ++y)
        for (int x = 14; x < 36; ++x)
            ink += probe::dark(plain.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(ink, 10);

    QPixmap red(16, 16);
    red.fill(Qt::red);
    auto* iconic = new CornerButton(window.get());
    iconic->setIcon(QIcon(red));
    iconic->setIconSize(QSize(16, 16));
    iconic->setGeometry(0, 40, 38, 38);
    EXPECT_EQ(probe::render(*iconic).pixel(19, 19), 0xFFFF0000u);

    QSignalSpy clicked(button, &CornerButton::clicked);
    ASSERT_TRUE(probe::showAndWait(*window));
    // The point (45, 30) is inside the text button but right of the icon button, which ends at
    // column 37 and overlaps the other's lower left.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(45, 30));
    EXPECT_EQ(clicked.count(), 1);
}

namespace {
// The box around the dark pixels inside the outline (Inset pixels in from each edge).
QRect innerInk(const QImage& image, int Inset) {
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel. With no dark
    // pixel the result stays empty, which callers must check before using its edges.
    QRect ink;
    for (int y = Inset; y < image.height() - Inset; ++y)
        for (int x = Inset; x < image.width() - Inset; ++x)
            if (probe::dark(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

// The label grows and shrinks with the button: whole in a small button, not lost in a big one.
TEST(CornerButton, LabelFollowsTheButtonsSize) {
    // Against the 52 x 26 design size these are scales of about 0.54, 0.81 and 1.87, so the label
    // has to shrink as well as grow.
    for (const QString& text : {QStringLiteral("➜ HSL"), QStringLiteral("➜ RGB")})
        for (const QSize size : {QSize(28, 14), QSize(42, 21), QSize(97, 49)}) {
            SCOPED_TRACE(testing::Message() << text.toStdString() << " " << size.width());
            QWidget parent;
            CornerButton button(text, &parent);
            button.setDesignSize(QSizeF(52, 26));
            button.setGeometry(QRect(QPoint(), size));
            // Past the outline, which is two design units thick with its anti-aliasing.
            const int inset = 1 + size.width() / 26;
            // The inset comes to 2, 2 and 4 pixels for widths 28, 42 and 97.
            const QRect ink = innerInk(probe::render(button), inset);
            ASSERT_FALSE(ink.isEmpty());
            // The scan begins at column inset, so ink in that very column may continue into the
            // outline; a whole label leaves it free. The right side mirrors this with the last
            // scanned column.
            EXPECT_GT(ink.left(), inset) << "cut on the left";
            EXPECT_LT(ink.right(), size.width() - 1 - inset) << "cut on the right";
            // At width 28 the ink must span at least 13 pixels, and at height 14 at least 4.
            EXPECT_GT(ink.width(), size.width() * 0.45) << "lost in the button";
            EXPECT_GT(ink.height(), size.height() * 0.25);
        }
}
