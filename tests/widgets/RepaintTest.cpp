// Drawing the window's state sets every control again each time something changes (ten times a
// second during a pick session): a setter given what the control already shows must not
// repaint it.
#include "widgets/Badge.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"

#include "PaintedWidgetProbe.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Paints of w caused by set(), once the window has settled.
int paintsAfter(QWidget* w, const std::function<void()>& set) {
    QApplication::processEvents();
    PaintCounter counter(w);
    set();
    QApplication::processEvents();
    return counter.paints;
}

} // namespace

TEST(Repaint, ASetterRepaintsOnlyWhatChanged) {
    auto window = probe::host(QSize(200, 100));
    auto* button = new tintaro::ColorButton(window.get());
    button->setGeometry(0, 0, 40, 40);
    auto* badge = new tintaro::Badge(window.get());
    badge->setGeometry(50, 0, 20, 20);
    auto* area = new tintaro::ColorArea(window.get());
    area->setGeometry(80, 0, 100, 80);
    ASSERT_TRUE(probe::showAndWait(*window));

    using Kind = tintaro::ColorArea::FillKind;
    struct Case {
        const char* what;
        QWidget* widget;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"slot colour", button, [&] { button->setColor(0xFF123456); }},
        {"badge number", badge, [&] { badge->setNumber(4); }},
        {"fill kind", area, [&] { area->setFillKind(Kind::Gradient); }},
        {"gradient start", area, [&] { area->setGradientStart(0xFF102030); }},
        {"gradient end", area, [&] { area->setGradientEnd(0xFF405060); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(paintsAfter(c.widget, c.set), 1) << "a new value is drawn";
        EXPECT_EQ(paintsAfter(c.widget, c.set), 0) << "the same value again draws nothing";
    }
}
