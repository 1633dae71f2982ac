// Every painted control that takes the focus shows it clearly, at small and large window
// sizes: a mark that changes at least a ring's worth of pixels strongly. A palette slot's mark
// must do so on whatever colour the slot holds.
#include "widgets/ArrowSpinBox.h"
#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"

#include "PaintedWidgetProbe.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

struct Case {
    const char* what;
    std::function<QWidget*(QWidget*)> make;
    QSize size;
};

// How many pixels differ by more than a glance would miss.
int strongChanges(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                120)
                ++count;
        }
    return count;
}

class FocusMark : public ::testing::TestWithParam<Case> {};

TEST_P(FocusMark, ShowsClearly) {
    const Case& c = GetParam();
    auto window = probe::host({200, 160}, 0xFFE0E0E0);
    QWidget* control = c.make(window.get());
    control->setGeometry(QRect(QPoint(20, 20), c.size));
    auto* other = new QWidget(window.get()); // takes the focus away
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(150, 10, 10, 10);
    ASSERT_TRUE(probe::showAndWait(*window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    other->setFocus();
    const QImage plain = probe::render(*control);
    control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(control->hasFocus());
    const QImage focused = probe::render(*control);
    const int ring = 2 * (c.size.width() + c.size.height());
    EXPECT_GE(strongChanges(plain, focused), ring);
    other->setFocus();
    EXPECT_EQ(strongChanges(plain, probe::render(*control)), 0) << "the mark goes with the focus";
}

QWidget* cornerButton(QWidget* parent) {
    auto* b = new tintaro::CornerButton(parent);
    b->setDesignSize(QSizeF(38, 38));
    return b;
}
QWidget* swapButton(QWidget* parent) {
    auto* b = new tintaro::CornerButton(QStringLiteral("➜ HSL"), parent);
    b->setDesignSize(QSizeF(52, 26));
    return b;
}
QWidget* spinBox(QWidget* parent) {
    return new tintaro::ArrowSpinBox(parent);
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusMark,
                         ::testing::Values(Case{"corner_small", cornerButton, {31, 31}},
                                           Case{"corner_large", cornerButton, {71, 71}},
                                           Case{"swap_small", swapButton, {42, 21}},
                                           Case{"spin_small", spinBox, {17, 31}},
                                           Case{"spin_large", spinBox, {39, 71}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what);
                         });

// A slot as wide as at the smallest window (320 x 256), the default one and the 1100 x 880
// one, over a grid of colours that holds black, white, greys, the primaries and the mark's
// own dark blue.
TEST(SlotFocusMark, ShowsClearlyOnEveryColour) {
    for (const int side : {21, 31, 71}) {
        SCOPED_TRACE(side);
        auto window = probe::host({200, 160}, 0xFFE0E0E0);
        auto* slot = new tintaro::ColorButton(window.get());
        slot->setTag(5);
        slot->setGeometry(20, 20, side, side);
        auto* other = new QWidget(window.get());
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(150, 10, 10, 10);
        ASSERT_TRUE(probe::showAndWait(*window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const int ring = 2 * (side + side);
        int worst = ring * 100;
        QRgb worstColour = 0;
        const int levels[] = {0, 0x3A, 0x80, 0x8C, 0xC8, 0xFF};
        for (const int r : levels)
            for (const int g : levels)
                for (const int b : levels) {
                    const QRgb colour = qRgb(r, g, b);
                    slot->setColor(colour);
                    other->setFocus();
                    const QImage plain = probe::render(*slot);
                    slot->setFocus(Qt::TabFocusReason);
                    const int changed = strongChanges(plain, probe::render(*slot));
                    if (changed < worst) {
                        worst = changed;
                        worstColour = colour;
                    }
                }
        EXPECT_GE(worst, ring) << "on #" << std::hex << (worstColour & 0xFFFFFF);
        other->setFocus();
        slot->setColor(0xFF003A8C);
        const QImage plain = probe::render(*slot);
        slot->setFocus(Qt::TabFocusReason);
        slot->clearFocus();
        EXPECT_EQ(strongChanges(plain, probe::render(*slot)), 0) << "the mark goes with the focus";
    }
}

} // namespace
