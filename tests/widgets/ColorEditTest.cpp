#include "widgets/ColorEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using tintaro::ColorEdit;

namespace {

const char* const hexFilter = "0123456789 abcdefABCDEF";
const char* const rgbFilter = "0123456789 ,";
const char* const hslFilter = "0123456789 ,°%";

// A shown, focused field holding text with the given selection (start, length; a length of 0
// puts the cursor at start).
struct Field {
    Field(const char* filter, int maxLength, const char* text, int start, int length) {
        window.resize(200, 40);
        ed = new ColorEdit(&window);
        ed->setMaxLength(maxLength);
        ed->setFilter(QString::fromUtf8(filter));
        ed->setProgramText(QString::fromUtf8(text));
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        ed->setFocus();
        if (length > 0)
            ed->setSelection(start, length);
        else
            ed->setCursorPosition(start);
    }
    QWidget window;
    ColorEdit* ed;
};

struct Paste {
    const char* filter;
    int maxLength;
    const char* text; // the field's text before the paste
    int start, length;
    const char* clipboard;
    const char* want; // as typing the clipboard's characters one by one gives
};

const Paste pastes[] = {
    // The program's own copies and common notations: what passes the filter stays.
    {hexFilter, 10, "", 0, 0, "#FF 80 00", "FF 80 00"},
    {hexFilter, 10, "", 0, 0, "#123456", "123456"},
    {rgbFilter, 15, "", 0, 0, "rgb(255, 128, 0)", "255, 128, 0"},
    {rgbFilter, 15, "", 0, 0, "255;128;0", "2551280"},
    {hslFilter, 15, "", 0, 0, "hsl(30°, 100%, 50%)", "30°, 100%, 50%"},
    {rgbFilter, 15, "", 0, 0, "30°, 100%, 50%", "30, 100, 50"},
    // The limit counts what passes the filter, not the raw text.
    {rgbFilter, 15, "", 0, 0, "rgb(255, 128, 100)", "255, 128, 100"},
    {hexFilter, 10, "", 0, 0, "#0x12_34_56_78_9A", "0123456789"},
    // At the cursor, in place of the selection, then cut to what the field still takes.
    {rgbFilter, 15, "012, 034, 056", 5, 3, "(7)", "012, 7, 056"},
    {hexFilter, 10, "AB CD EF", 0, 0, "#112233", "11AB CD EF"},
    {hexFilter, 10, "AB CD EF", 3, 2, "#112233", "AB 1122 EF"},
    {hexFilter, 10, "0123456789", 10, 0, "ab", "0123456789"},
    // Nothing passes: the text and its selection stay, as when such keys are typed.
    {hexFilter, 10, "AB CD EF", 0, 2, "#xyz;", "AB CD EF"},
    // A field that takes any character still takes no control character, as typing gives.
    {"", 6, "", 0, 0, "a\tb\r\nc", "abc"},
    {"", 6, "", 0, 0, "\n\n\n\n\n\nabcdefgh", "abcdef"},
    {"", 6, "xyz", 1, 1, "12345678", "x1234z"},
};

void checkPastes(const std::function<void(ColorEdit*)>& paste, const char* how) {
    for (const Paste& p : pastes) {
        SCOPED_TRACE(testing::Message() << how << " of \"" << p.clipboard << "\" into \"" << p.text
                                        << "\" at " << p.start << "+" << p.length);
        Field f(p.filter, p.maxLength, p.text, p.start, p.length);
        QApplication::clipboard()->setText(QString::fromUtf8(p.clipboard));
        QSignalSpy changed(f.ed, &ColorEdit::changed);
        paste(f.ed);
        EXPECT_EQ(f.ed->text().toStdString(), std::string(p.want));
        // Pasted text waits for Enter like typed text.
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(f.ed->isEdited(), std::string(p.want) != p.text);
    }
}

} // namespace

TEST(ColorEdit, PasteKeysPassTheFilterAndTheLimitLikeTypedText) {
    checkPastes([](ColorEdit* ed) { QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier); },
                "Ctrl+V");
    checkPastes([](ColorEdit* ed) { QTest::keyClick(ed, Qt::Key_Insert, Qt::ShiftModifier); },
                "Shift+Insert");
}

TEST(ColorEdit, StandardMenuPastePassesTheFilterAndTheLimit) {
    // The option fields keep the toolkit's own menu; its paste item follows the same rule.
    checkPastes(
        [](ColorEdit* ed) {
            ed->setContextMenuPolicy(Qt::DefaultContextMenu);
            QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                                   ed->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(ed, &open);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            const QList<QAction*> items = menu->actions();
            const auto paste = std::find_if(items.begin(), items.end(), [](QAction* a) {
                return a->text().startsWith(QLineEdit::tr("&Paste"));
            });
            ASSERT_NE(paste, items.end());
            (*paste)->trigger();
            menu->close();
        },
        "menu paste");
}

TEST(ColorEdit, ReportsOnlyTheEndOfTheUsersEdit) {
    Field f(hexFilter, 10, "AB CD EF", 0, 0);
    QLineEdit elsewhere(&f.window);
    elsewhere.show();
    QSignalSpy changed(f.ed, &ColorEdit::changed);
    const auto hows = [&changed] {
        QList<ColorEdit::Change> seen;
        for (const QList<QVariant>& call : changed)
            seen << call.at(0).value<ColorEdit::Change>();
        return seen;
    };

    f.ed->setProgramText(QStringLiteral("12 34 56")); // the program's text: not reported
    QTest::keyClick(f.ed, Qt::Key_Return);            // Enter without an edit: nothing
    EXPECT_EQ(changed.count(), 0);

    QTest::keyClicks(f.ed, QStringLiteral("7"));
    QTest::keyClick(f.ed, Qt::Key_Return);
    EXPECT_EQ(hows(), (QList<ColorEdit::Change>{ColorEdit::Change::Confirmed}));
    EXPECT_TRUE(f.ed->hasFocus());

    QTest::keyClicks(f.ed, QStringLiteral("8"));
    f.ed->setProgramText(QStringLiteral("AB CD EF")); // the program's text drops the edit
    elsewhere.setFocus();
    EXPECT_EQ(changed.count(), 1);

    f.ed->setFocus();
    QTest::keyClicks(f.ed, QStringLiteral("9"));
    elsewhere.setFocus();
    EXPECT_EQ(hows(),
              (QList<ColorEdit::Change>{ColorEdit::Change::Confirmed, ColorEdit::Change::Left}));
}
