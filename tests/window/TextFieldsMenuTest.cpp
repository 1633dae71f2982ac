// The fields' menu opened as a user opens it, and text pasted with the editing keys: neither
// applies a typed text; only Enter does, and leaving the field drops it.
#include "TestForm.h"

#include "widgets/ColorEdit.h"
#include "widgets/Glow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

using namespace tintaro;
using namespace tintaro::test;

namespace {

constexpr TAlphaColor firstColor = 0xFFABCDEFu; // the main colour at first start

void typeOver(ColorEdit* ed, const QString& text) {
    ed->setFocus();
    ed->selectAll();
    QTest::keyClicks(ed, text);
}

// A click as the window system delivers it, through the window under the pointer, so that
// the toolkit raises the context menu event and moves the focus as for a user.
void click(QWidget* w, Qt::MouseButton button, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), button, {}, w->mapTo(top, at));
}

void click(QWidget* w) {
    click(w, Qt::LeftButton, w->rect().center());
}

// A right-click on the field opens pmEdit.
void rightClick(TTintaroMain& f, ColorEdit* ed) {
    click(ed, Qt::RightButton, ed->rect().center());
    ASSERT_TRUE(f.editor().pmEdit->isVisible());
}

void escapeMenu(TTintaroMain& f) {
    QTest::keyClick(f.editor().pmEdit->windowHandle(), Qt::Key_Escape);
    ASSERT_FALSE(f.editor().pmEdit->isVisible());
}

void clickItem(TTintaroMain& f, QAction* item) {
    click(f.editor().pmEdit, Qt::LeftButton, f.editor().pmEdit->actionGeometry(item).center());
    ASSERT_FALSE(f.editor().pmEdit->isVisible());
}

} // namespace

TEST_F(FormTest, OpeningTheEditMenuLeavesTypedTextUnapplied) {
    TTintaroMain& f = open();

    // A valid colour typed, the menu opened and dismissed: nothing applied, Enter still does.
    typeOver(f.editor().edHex, QStringLiteral("112233"));
    rightClick(f, f.editor().edHex);
    EXPECT_EQ(f.mainColor(), firstColor);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("112233"));
    escapeMenu(f);
    EXPECT_TRUE(f.editor().edHex->hasFocus());
    EXPECT_EQ(f.mainColor(), firstColor);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("112233"));
    QTest::keyClick(f.editor().edHex, Qt::Key_Return);
    EXPECT_EQ(f.mainColor(), 0xFF112233u);
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("017, 034, 051"));

    // An unreadable text is not refused by a mere right-click; leaving the field for real
    // afterwards still drops it.
    typeOver(f.editor().edDec, QStringLiteral("256"));
    rightClick(f, f.editor().edDec);
    EXPECT_EQ(f.message(), QString());
    EXPECT_FALSE(f.editor().edDec->glow()->isError());
    escapeMenu(f);
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("256"));
    click(f.editor().edHex);
    ASSERT_TRUE(f.editor().edHex->hasFocus());
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("017, 034, 051"));
    EXPECT_EQ(f.mainColor(), 0xFF112233u);
    EXPECT_EQ(f.message(), QString());
}

TEST_F(FormTest, EditMenuCancelRestoresTheColourShownBeforeTyping) {
    TTintaroMain& f = open();
    typeOver(f.editor().edHex, QStringLiteral("112233"));
    rightClick(f, f.editor().edHex);
    clickItem(f, f.editor().mnEdCancel);
    EXPECT_EQ(f.mainColor(), firstColor);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("AB CD EF"));
    EXPECT_EQ(f.editor().edDec->text(), QStringLiteral("171, 205, 239"));
}

TEST_F(FormTest, TextLeftByDeleteWaitsForEnterAcrossMenus) {
    TTintaroMain& f = open();
    f.editor().edHex->setFocus();
    f.editor().edHex->setSelection(0, 3);
    rightClick(f, f.editor().edHex);
    clickItem(f, f.editor().mnEdDelete);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("CD EF"));
    // Opening the menu again applies nothing.
    rightClick(f, f.editor().edHex);
    escapeMenu(f);
    EXPECT_EQ(f.mainColor(), firstColor);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("CD EF"));
    // Leaving the field drops the shortened text.
    click(f.editor().edDec);
    EXPECT_EQ(f.editor().edHex->text(), QStringLiteral("AB CD EF"));
    EXPECT_EQ(f.mainColor(), firstColor);
}

TEST_F(FormTest, PastedTextIsFilteredAndAppliedOnEnter) {
    struct Case {
        bool hex, rgb;
        const char* clipboard;
        const char* shown; // the field's text after Ctrl+V, before Enter
        TAlphaColor want;  // the main colour after Enter
    } cases[] = {
        {true, true, "#FF 80 00", "FF 80 00", 0xFFFF8000u},
        {true, true, "#123456", "123456", 0xFF123456u},
        {false, true, "rgb(255, 128, 0)", "255, 128, 0", 0xFFFF8000u},
        {false, false, "hsl(30°, 100%, 50%)", "30°, 100%, 50%", 0xFFFF8000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        QFile::remove(iniPath());
        TTintaroMain& f = open();
        if (!c.rgb)
            f.editor().cbSwap->click();
        ColorEdit* ed = c.hex ? f.editor().edHex : f.editor().edDec;
        ed->setFocus();
        ed->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ed->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(f.mainColor(), firstColor);
        QTest::keyClick(ed, Qt::Key_Return);
        EXPECT_EQ(f.mainColor(), c.want);
        EXPECT_EQ(f.message(), QString());
        closeForm();
    }
}
