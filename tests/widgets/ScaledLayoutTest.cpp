#include "widgets/ScaledLayout.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using tintaro::ScaledLayout;

namespace {

struct Sized {
    QSize size;
    QRect child;   // a child placed at (10, 20) 100 x 40
    QRect edge;    // a child placed at (110, 20) 30.5 x 13, touching the first one; its
                   // edges round half to even
    double points; // the 12-point child's font
    int pixels;    // the 20-pixel child's font
};

// The 588 x 468 design surface at twice, half, and a stretched size; fonts follow the
// smaller factor.
const Sized sizes[] = {
    {{588, 468}, {10, 20, 100, 40}, {110, 20, 30, 13}, 12.0, 20},
    {{1176, 936}, {20, 40, 200, 80}, {220, 40, 61, 26}, 24.0, 40},
    {{294, 234}, {5, 10, 50, 20}, {55, 10, 15, 6}, 6.0, 10},
    {{1176, 468}, {20, 20, 200, 40}, {220, 20, 61, 13}, 12.0, 20},
};

struct Form {
    std::unique_ptr<ScaledLayout> layout = std::make_unique<ScaledLayout>(QSizeF(588, 468));
    QLabel* child = new QLabel("a");
    QLabel* edge = new QLabel("b");
    QLabel* pixel = new QLabel("c");

    Form() {
        QFont points = child->font();
        points.setPointSizeF(12);
        child->setFont(points);
        QFont pixels = pixel->font();
        pixels.setPixelSize(20);
        pixel->setFont(pixels);
        layout->place(child, QRectF(10, 20, 100, 40));
        layout->place(edge, QRectF(110, 20, 30.5, 13));
        layout->place(pixel, QRectF(0, 0, 50, 30));
        layout->show();
    }

    void check(const Sized& s) const {
        SCOPED_TRACE(testing::Message() << s.size.width() << " x " << s.size.height());
        EXPECT_EQ(child->geometry(), s.child);
        EXPECT_EQ(edge->geometry(), s.edge);
        EXPECT_EQ(child->geometry().right() + 1, edge->geometry().left()) << "children drift apart";
        EXPECT_DOUBLE_EQ(child->font().pointSizeF(), s.points);
        EXPECT_EQ(pixel->font().pixelSize(), s.pixels);
    }
};

TEST(ScaledLayout, StretchesGeometryAndFontsEachWayAndComesBackWithoutDrift) {
    Form form;
    EXPECT_EQ(form.child->parentWidget(), form.layout.get());
    form.check(sizes[0]);
    for (int round = 0; round < 3; ++round) {
        for (const Sized& s : sizes) {
            form.layout->resize(s.size);
            form.check(s);
        }
    }
}

// A text that fits its box at design size must still fit when the surface shrinks: a pixel
// font is never rounded up by more than a quarter pixel above its proportional size.
TEST(ScaledLayout, PixelFontsNeverGrowPastTheirShare) {
    struct Case {
        QSize size;
        int design, scaled;
    };
    const Case cases[] = {
        {{320, 256}, 12, 6},   // 6.53: not 7, which is 7 % wider than its share
        {{320, 256}, 13, 7},   // 7.07
        {{480, 384}, 12, 10},  // 9.80: within a quarter pixel of 10
        {{480, 384}, 11, 9},   // 8.98: close enough to 9
        {{1100, 880}, 12, 22}, // 22.45
        {{1100, 880}, 11, 20}, // 20.58
        {{588, 468}, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " px " << c.design);
        ScaledLayout layout(QSizeF(588, 468));
        auto* child = new QLabel("x");
        QFont f = child->font();
        f.setPixelSize(c.design);
        child->setFont(f);
        layout.place(child, QRectF(0, 0, 100, 20));
        layout.show();
        layout.resize(c.size);
        EXPECT_EQ(child->font().pixelSize(), c.scaled);
    }
}

TEST(ScaledLayout, NestedLayoutScalesItsChildrenByTheOuterFactor) {
    ScaledLayout outer(QSizeF(588, 468));
    auto* panel = new ScaledLayout(QSizeF(200, 100));
    auto* inner = new QLabel("x");
    QFont f = inner->font();
    f.setPointSizeF(10);
    inner->setFont(f);
    outer.place(panel, QRectF(100, 50, 200, 100));
    panel->place(inner, QRectF(20, 10, 60, 30));
    outer.show();

    outer.resize(1176, 936);
    EXPECT_EQ(panel->geometry(), QRect(200, 100, 400, 200));
    EXPECT_EQ(inner->geometry(), QRect(40, 20, 120, 60));
    EXPECT_EQ(inner->mapTo(&outer, QPoint(0, 0)), QPoint(240, 120));
    EXPECT_DOUBLE_EQ(inner->font().pointSizeF(), 20.0);

    outer.resize(294, 234);
    EXPECT_EQ(inner->geometry(), QRect(10, 5, 30, 15));
    EXPECT_DOUBLE_EQ(inner->font().pointSizeF(), 5.0);

    outer.resize(588, 468);
    EXPECT_EQ(inner->geometry(), QRect(20, 10, 60, 30));
    EXPECT_DOUBLE_EQ(inner->font().pointSizeF(), 10.0);
}

TEST(ScaledLayout, ReplacingAndDesignFontAndDeletedChildren) {
    Form form;
    form.layout->resize(1176, 936);
    form.layout->place(form.child, QRectF(0, 0, 10, 10));
    EXPECT_EQ(form.child->geometry(), QRect(0, 0, 20, 20));
    EXPECT_DOUBLE_EQ(form.child->font().pointSizeF(), 24.0)
        << "placing again keeps the design font";

    QFont bigger = form.child->font();
    bigger.setPointSizeF(15);
    form.layout->setDesignFont(form.child, bigger);
    EXPECT_DOUBLE_EQ(form.child->font().pointSizeF(), 30.0);

    delete form.edge;
    form.layout->resize(588, 468); // must not touch the deleted child
    EXPECT_EQ(form.child->geometry(), QRect(0, 0, 10, 10));
    EXPECT_TRUE(form.layout->designRect(form.edge).isNull());
}

// A mask over a sibling: presses on it reach neither the sibling beneath nor the parent.
class PressCounter final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        e->accept();
    }
};

TEST(ScaledLayout, MaskThatCatchesThePointerKeepsPressesFromWhatIsBeneath) {
    for (const bool catches : {false, true}) {
        SCOPED_TRACE(catches);
        PressCounter parent;
        parent.resize(200, 200);
        auto* beneath = new PressCounter(&parent);
        beneath->setGeometry(0, 0, 200, 200);
        ScaledLayout mask(QSizeF(100, 100), &parent);
        mask.setGeometry(0, 0, 100, 100);
        mask.setCatchesPointer(catches);
        parent.show();

        QWidget* hit = parent.childAt(50, 50);
        ASSERT_EQ(hit, &mask);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hit, &press);
        EXPECT_EQ(parent.presses, catches ? 0 : 1);
        EXPECT_EQ(beneath->presses, 0);
    }
}

} // namespace
