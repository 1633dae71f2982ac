// The painted controls as an assistive technology sees them through Qt's accessibility
// interfaces: role, name, value and range, actions, and the value-change announcements.
#include "widgets/Accessibility.h"
#include "widgets/ArrowSpinBox.h"
#include "widgets/ColorButton.h"
#include "widgets/TitleBarButton.h"
#include "widgets/TrackBar.h"

#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace tintaro;

namespace {

// Accessibility on, with the announced values recorded.
class Accessibility : public ::testing::Test {
protected:
    // Google Test skips the test body after a fatal failure here, so no test goes on to read an
    // event record that cannot be filled.
    void SetUp() override {
        InstallAccessibility();
        ASSERT_TRUE(test::AccessibleEvents::available());
    }
    // Values come back in the order they were announced, so tests can check them by index.
    static std::vector<double> valuesOf(QObject* o) { return test::AccessibleEvents::valuesOf(o); }

private:
    // A fresh fixture is built for each test, so this member is constructed before SetUp runs and
    // destroyed after the test body. The tests read the record through static functions and never
    // name it.
    test::AccessibleEvents m_events;
};

// A function that returns a value cannot use ASSERT_NE, so a null is recorded here and still
// returned. Callers must assert on the result before using it. Qt's accessibility cache owns the
// interface, so nobody deletes it.
QAccessibleInterface* Iface(QObject* o) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    EXPECT_NE(i, nullptr);
    return i;
}


TEST_F(Accessibility, TrackBarIsASliderWithItsValueAndRange) {
    TrackBar bar(TrackBar::Kind::Hue);
    bar.setRange(0, 360);
    bar.setStep(0.5);
    bar.setValueUnit(QStringLiteral(" degrés"));
    bar.setAccessibleName(QStringLiteral("Teinte"));
    bar.setValue(180.5);

    QAccessibleInterface* i = Iface(&bar);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Slider);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Teinte"));
    // The text has a decimal comma and the unit appended as given, its leading space included,
    // while currentValue() below stays a plain number.
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("180,5 degrés"));
    QAccessibleValueInterface* v = i->valueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentValue().toDouble(), 180.5);
    EXPECT_EQ(v->minimumValue().toDouble(), 0.0);
    EXPECT_EQ(v->maximumValue().toDouble(), 360.0);
    EXPECT_EQ(v->minimumStepSize().toDouble(), 0.5);

    // Set by the assistive technology: the user's move, on the slider's steps.
    QSignalSpy moved(&bar, &TrackBar::moved);
    // With steps of 0.5, 90.3 lies nearer to 90.5 than to 90.0. The bar takes the rounded value,
    // and the signal carries that value rather than the one asked for.
    v->setCurrentValue(90.3);
    EXPECT_EQ(bar.value(), 90.5);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toDouble(), 90.5);
}

// The reported value is the maximum less the bar's own: 255 - 84 = 171. The conversion has to hold
// for reading, for setting and for announcements alike.
TEST_F(Accessibility, ReversedTrackBarIsToldFromTheOtherEnd) {
    TrackBar bar(TrackBar::Kind::Red);
    bar.setRange(0, 255);
    bar.setReportedReversed(true);
    bar.setValue(84); // the thumb a third of the way down: red 171
    QAccessibleInterface* i = Iface(&bar);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->valueInterface()->currentValue().toDouble(), 171.0);
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("171"));
    // Setting goes through the same reversal: 200 asked for becomes 255 - 200 = 55 on the bar.
    i->valueInterface()->setCurrentValue(200);
    EXPECT_EQ(bar.value(), 55.0);
    bar.setValue(0);
    // One announcement comes from setValue(84), one from the 200 set through the interface and one
    // from setValue(0), told as 255. The size check also shows that setting the range and the
    // reversal announced nothing.
    const std::vector<double> values = valuesOf(&bar);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], 200.0);
    EXPECT_EQ(values[2], 255.0);
}

// Five calls follow the first setRange, and three of them change the held value: to 171, to 255,
// and to 100 when the range shrinks below it.
TEST_F(Accessibility, TrackBarAnnouncesOnlyRealChanges) {
    TrackBar bar;
    bar.setRange(0, 255);
    bar.setValue(171);
    bar.setValue(171);   // unchanged
    bar.setValue(171.2); // rounds to the same step
    bar.setValue(300);   // limited to 255
    bar.setRange(0, 100);
    const std::vector<double> values = valuesOf(&bar);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 171.0);
    EXPECT_EQ(values[1], 255.0);
    EXPECT_EQ(values[2], 100.0);
}

TEST_F(Accessibility, SpinBoxArrowsAreButtonsThatStepIt) {
    ArrowSpinBox box;
    box.setMaximum(255);
    box.setValue(10);
    box.setAccessibleName(QStringLiteral("Rouge"));
    box.resize(21, 38);
    // Drops whatever the set-up calls announced, so the list read after the presses holds the
    // arrows' steps alone.
    test::AccessibleEvents::clear();
    QSignalSpy stepped(&box, &ArrowSpinBox::stepped);

    QAccessibleInterface* i = Iface(&box);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::SpinBox);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("Rouge"));
    EXPECT_EQ(i->text(QAccessible::Value), QStringLiteral("10"));
    ASSERT_NE(i->valueInterface(), nullptr);
    EXPECT_EQ(i->valueInterface()->maximumValue().toInt(), 255);
    ASSERT_EQ(i->childCount(), 2);

    struct Arrow {
        int index;
        const char* name;
        int after;
    };
    // The order matters because both presses act on the same box: the first takes it from 10 to
    // 11, the second back to 10.
    for (const Arrow& a : {Arrow{0, "Augmenter", 11}, Arrow{1, "Diminuer", 10}}) {
        QAccessibleInterface* arrow = i->child(a.index);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->role(), QAccessible::Button);
        EXPECT_EQ(arrow->text(QAccessible::Name), QString::fromUtf8(a.name));
        // The child must lead back to the very interface it was reached from, and to its own
        // index, so that moving up and down the tree agrees.
        EXPECT_EQ(arrow->parent(), i);
        EXPECT_EQ(i->indexOfChild(arrow), a.index);
        ASSERT_NE(arrow->actionInterface(), nullptr);
        arrow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(box.value(), a.after) << a.name;
    }
    // A press through the interface counts as the user's step: it raises stepped once and
    // announces the new value once.
    EXPECT_EQ(stepped.count(), 2);
    const std::vector<double> values = valuesOf(&box);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], 11);
    EXPECT_EQ(values[1], 10);

    // At the bottom of the range the lower arrow does nothing, and says nothing.
    box.setValue(0);
    // Moving from 10 to 0 is a real change and may be announced, so the record is emptied before
    // the press under test.
    test::AccessibleEvents::clear();
    i->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(stepped.count(), 2);
    EXPECT_TRUE(valuesOf(&box).empty());
}

// A swatch answers the press action with its double-click signal and the menu action with its menu
// request, whereas a title bar button answers a press with a plain click.
TEST_F(Accessibility, SwatchAndTitleBarButtonArePressedAsClicked) {
    ColorButton swatch;
    swatch.setAccessibleName(QStringLiteral("Emplacement 3, AB CD EF"));
    QSignalSpy doubleClicked(&swatch, &ColorButton::doubleClicked);
    QSignalSpy menu(&swatch, &ColorButton::menuRequested);
    QAccessibleInterface* s = Iface(&swatch);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->role(), QAccessible::Button);
    EXPECT_EQ(s->text(QAccessible::Name), QStringLiteral("Emplacement 3, AB CD EF"));
    ASSERT_NE(s->actionInterface(), nullptr);
    s->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    s->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(menu.count(), 1);

    TitleBarButton close(TitleBarButton::Glyph::Close);
    close.setAccessibleName(QStringLiteral("Fermer"));
    QSignalSpy clicked(&close, &TitleBarButton::clicked);
    QAccessibleInterface* c = Iface(&close);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->role(), QAccessible::Button);
    EXPECT_EQ(c->text(QAccessible::Name), QStringLiteral("Fermer"));
    c->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
    // A disabled button does nothing.
    close.setEnabled(false);
    // The interface was obtained while the button was enabled, so the enabled state has to be
    // looked at when the action runs, not when the interface is made.
    c->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
