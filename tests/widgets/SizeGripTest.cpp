#include "widgets/SizeGrip.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using tintaro::SizeGrip;

namespace {

// Without a window manager (the offscreen platform has none) the grip resizes the window
// itself, and every size goes through the rule first.
struct Window {
    QWidget top;
    SizeGrip* grip = new SizeGrip(&top);
    std::vector<QSize> proposed;

    Window() {
        top.resize(400, 320);
        grip->move(378, 298);
        top.show();
    }

    void useRule() {
        // Keeps 5:4 by the width, at least 320 wide.
        grip->setSizeRule([this](QSize s) {
            proposed.push_back(s);
            const int w = std::max(320, s.width());
            return QSize(w, w * 4 / 5);
        });
    }
};

TEST(SizeGrip, DragResizesTheWindowThroughTheSizeRule) {
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    Window w;
    w.useRule();
    const QPoint at(11, 11);
    QTest::mousePress(w.grip, Qt::LeftButton, {}, at);
    QTest::mouseMove(w.grip, at + QPoint(100, 30));
    EXPECT_EQ(w.top.size(), QSize(500, 400));
    QTest::mouseMove(w.grip, at + QPoint(-300, -300));
    EXPECT_EQ(w.top.size(), QSize(320, 256));
    QTest::mouseRelease(w.grip, Qt::LeftButton, {}, at + QPoint(40, 0));
    EXPECT_EQ(w.top.size(), QSize(440, 352));
    const std::vector<QSize> expected{{500, 350}, {100, 20}, {440, 320}};
    EXPECT_EQ(w.proposed, expected);

    QTest::mouseMove(w.grip, at + QPoint(200, 200)); // after the release nothing follows
    EXPECT_EQ(w.top.size(), QSize(440, 352));
}

TEST(SizeGrip, OnlyTheLeftButtonResizesAndNoRuleAppliesTheProposal) {
    Window w;
    const QPoint at(11, 11);
    QTest::mousePress(w.grip, Qt::RightButton, {}, at);
    QTest::mouseMove(w.grip, at + QPoint(50, 50));
    QTest::mouseRelease(w.grip, Qt::RightButton, {}, at + QPoint(50, 50));
    EXPECT_EQ(w.top.size(), QSize(400, 320));

    QTest::mousePress(w.grip, Qt::LeftButton, {}, at);
    QTest::mouseMove(w.grip, at + QPoint(-500, 7)); // never below one pixel
    EXPECT_EQ(w.top.size(), QSize(1, 327));
    QTest::mouseRelease(w.grip, Qt::LeftButton, {}, at + QPoint(-500, 7));
}

} // namespace
