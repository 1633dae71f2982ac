// The keyboard while a panel is open: the focus stays among the panel's own controls (none
// under the veil can be reached or typed into), and Escape closes the panel as its own way
// of closing does.
#include "TestForm.h"
#include "UserInput.h"

#include "widgets/ColorEdit.h"
#include "widgets/CornerButton.h"
#include "widgets/Shape.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using tintaro::test::FormTest;
using tintaro::test::typeText;

namespace {

// A key pressed as the user does: to the window, which hands it to its focused control.
void key(TTintaroMain& f, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(f.windowHandle(), k, mods);
    QApplication::processEvents();
}

void type(TTintaroMain& f, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(f.windowHandle(), *c);
    key(f, Qt::Key_Return);
}

QWidget* openPanel(TTintaroMain& f, bool options) {
    if (options) {
        f.editor().cbOptions->click();
        return f.panels().pnOptions;
    }
    f.panels().rAboutClick();
    return f.panels().pnAbout;
}

} // namespace

TEST_F(FormTest, TabStaysInTheOpenPanel) {
    for (const bool options : {true, false}) {
        SCOPED_TRACE(options ? "options" : "About");
        TTintaroMain& f = open();
        f.editor().edHex->setFocus();
        QWidget* panel = openPanel(f, options);
        ASSERT_TRUE(panel->isVisible());
        QSet<QWidget*> reached;
        QString escaped; // the first control outside the panel that Tab reached
        for (const Qt::KeyboardModifiers mods : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int i = 0; i < 30; ++i) {
                key(f, Qt::Key_Tab, mods);
                QWidget* focus = QApplication::focusWidget();
                if (focus)
                    reached << focus;
                if (focus && !panel->isAncestorOf(focus) && escaped.isEmpty())
                    escaped = QString::fromLatin1(focus->metaObject()->className());
            }
        }
        EXPECT_EQ(escaped, QString());
        if (options) {
            // Every control of the panel, forwards and backwards.
            for (QWidget* control : std::initializer_list<QWidget*>{
                     f.panels().optRGBHeader, f.panels().optPaletteFooter, f.panels().optRGBZeros,
                     f.panels().optHSLUnits, f.panels().optZoom15_13, f.panels().cbOk})
                EXPECT_TRUE(reached.contains(control)) << control->metaObject()->className();
        }
        // Nothing typed reaches the main colour's fields under the veil.
        const tintaro::TAlphaColor before = f.mainColor();
        type(f, "112233");
        EXPECT_EQ(f.mainColor(), before);
        closeForm();
    }
}

TEST_F(FormTest, EscapeClosesThePanelAsItsOwnCloseDoes) {
    struct Case {
        const char* what;
        bool options;
        bool separatorsOk;
        bool closes;
    } cases[] = {
        {"About", false, true, true},
        {"options accepted", true, true, true},
        {"options refused", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTintaroMain& f = open();
        f.editor().cbOptions->setFocus();
        QWidget* panel = openPanel(f, c.options);
        if (!c.separatorsOk)
            typeText(f.panels().optRGBSep, {});
        key(f, Qt::Key_Escape);
        EXPECT_EQ(panel->isVisible(), !c.closes);
        EXPECT_EQ(f.panels().rBevelAbout->hitTest(), !c.closes) << "the veil";
        EXPECT_EQ(f.message(), c.closes ? QString() : QStringLiteral("Options invalides"));
        if (c.closes) // the focus goes back where it was
            EXPECT_EQ(QApplication::focusWidget(), f.editor().cbOptions);
        else
            EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()));
        closeForm();
    }
}

// Every control of the options panel shows that it has the focus, the way its fields do.
TEST_F(FormTest, PanelControlsShowTheirFocus) {
    TTintaroMain& f = open();
    f.editor().cbOptions->click();
    const auto changed = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                        std::abs(qBlue(p) - qBlue(q)) >
                    60)
                    ++count;
            }
        return count;
    };
    for (QWidget* control : std::initializer_list<QWidget*>{
             f.panels().optRGBSep, f.panels().optRGBZeros, f.panels().optPaletteVoid,
             f.panels().optHSLUnits, f.panels().optZoom15_13, f.panels().cbOk}) {
        // The focus on a control far from this one, then on this one; only the pixels around
        // this one are compared.
        (control == f.panels().cbOk ? static_cast<QWidget*>(f.panels().optRGBHeader)
                                    : f.panels().cbOk)
            ->setFocus();
        QApplication::processEvents();
        const QRect around =
            QRect(control->mapTo(&f, QPoint(0, 0)), control->size()).adjusted(-6, -6, 6, 6);
        const QImage plain = f.grab(around).toImage();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage focused = f.grab(around).toImage();
        // At least a ring of one pixel round the smallest box (11 pixels a side).
        EXPECT_GE(changed(plain, focused), 44)
            << control->metaObject()->className() << " " << control->accessibleName().toStdString();
    }
}

// The options changed from the keyboard are in the state at once: typed text, Space on a box,
// an arrow between the capture sizes.
TEST_F(FormTest, OptionsChangedByKeysAreTheState) {
    TTintaroMain& f = open();
    f.editor().cbOptions->click();
    f.panels().optPaletteSep->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    key(f, Qt::Key_End);
    type(f, "x");
    EXPECT_EQ(f.state().clipboard.paletteSep, ";x");
    key(f, Qt::Key_Z, Qt::ControlModifier); // undone
    EXPECT_EQ(f.state().clipboard.paletteSep, ";");

    f.panels().optRGBZeros->setFocus(Qt::TabFocusReason);
    key(f, Qt::Key_Space);
    EXPECT_TRUE(f.state().clipboard.rgb.zeros);
    EXPECT_TRUE(f.panels().optRGBZeros->isChecked());

    ASSERT_FALSE(f.state().zoom29);
    f.panels().optZoom15_13->setFocus(Qt::TabFocusReason);
    key(f, Qt::Key_Right);
    EXPECT_TRUE(f.panels().optZoom29_25->isChecked());
    EXPECT_TRUE(f.state().zoom29);
    EXPECT_TRUE(f.state().zoom29);
}
