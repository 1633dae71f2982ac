// The menus of the fields and of the palette slots, and their pastes, against other programs
// that own the clipboard on a real X server: one that answers, with a short text or a long one
// sent in pieces, one that never answers, and one that stops answering half-way.
#include "ClipboardOwner.h"
#include "TestForm.h"
#include "X11Support.h"

#include "widgets/ColorButton.h"
#include "widgets/ColorEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using tintaro::TAlphaColor;
using tintaro::test::LimitMs;
using tintaro::test::TestForm;

const QString incompatible = QStringLiteral("Donnée incompatible dans le presse-papier");
constexpr TAlphaColor start = 0xFF123456;
// Well under the five seconds Qt waits for an owner's answer: a bound on behaviour (the
// window did not wait for the owner), not a measure of speed.
constexpr qint64 noFreezeMs = 2000;

// A text of about 3 MB, far above what one X request carries, with two-byte characters that
// pieces of an odd size cut in half.
QByteArray longText(const char* head) {
    QByteArray text(head);
    while (text.size() < 3'000'000)
        text += QByteArray("zéro vrai ");
    return text;
}

class X11ClipboardMenus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-xvfb";
        m_form = &m_window.open(QPoint(400, 300));
        m_form->SetMainColor(start, true);
    }

    // Takes the clipboard with owner and lets Qt see that it no longer owns it.
    static void own(const ClipboardOwner& owner) {
        ASSERT_TRUE(owner.owns());
        // Qt learns of the new owner from the server's notices, sent to it by now.
        ASSERT_TRUE(qtCaughtUp());
        ASSERT_TRUE(QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); },
                                    LimitMs()));
    }

    // Right-clicks control through the X server and waits for menu to show; the time from
    // the click to the menu, in milliseconds, or -1 when it never showed.
    static qint64 rightClick(QWidget* control, QMenu* menu) {
        const QPoint at = control->mapToGlobal(control->rect().center());
        EXPECT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}));
        EXPECT_TRUE(qtCaughtUp()); // the pointer is over the control for Qt too
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(xdotool({"click", "3"}));
        const bool shown = QTest::qWaitFor([menu] { return menu->isVisible(); }, 20000);
        const qint64 ms = clock.elapsed();
        menu->hide();
        EXPECT_TRUE(qtCaughtUp()); // the menu has let the pointer and the keyboard go
        return shown ? ms : -1;
    }

    template <class Handler> static qint64 timed(Handler handler) {
        QElapsedTimer clock;
        clock.start();
        handler();
        return clock.elapsed();
    }

    TestForm m_window{TestForm::Platform::Real};
    TTintaroMain* m_form = nullptr;
};

// A program that never answers, or stops half-way through a long text: the menus open at once,
// and each paste gives up quickly, says the clipboard holds nothing usable and changes nothing.
TEST_F(X11ClipboardMenus, AnOwnerThatDoesNotAnswerFreezesNothing) {
    struct Case {
        const char* name;
        ClipboardOwner::Behaviour behaviour;
        QByteArray text;
        int pieceSize;
        bool listsText; // its TARGETS answer comes, so the paste items show enabled
    };
    const Case cases[] = {
        {"hung", ClipboardOwner::Behaviour::NeverAnswers, "rgb(1, 2, 3)", 0, false},
        {"stalls", ClipboardOwner::Behaviour::StallsAfterFirstPiece, longText("rgb(1, 2, 3)"),
         100'001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardOwner owner(c.text, c.behaviour, c.pieceSize);
        own(owner);

        const qint64 fieldMenu = rightClick(m_form->editor().edDec, m_form->editor().pmEdit);
        EXPECT_GE(fieldMenu, 0) << "the field's menu did not show";
        EXPECT_LT(fieldMenu, noFreezeMs);
        EXPECT_EQ(m_form->editor().mnEdPaste->isEnabled(), c.listsText);
        EXPECT_TRUE(m_form->editor().mnEdCopy->isEnabled());

        const qint64 slotMenu =
            rightClick(m_form->palette().Palette[5], m_form->palette().pmPalette);
        EXPECT_GE(slotMenu, 0) << "the slot's menu did not show";
        EXPECT_LT(slotMenu, noFreezeMs);
        for (QAction* paste : {m_form->palette().mnPasteRGB, m_form->palette().mnPasteRGBH,
                               m_form->palette().mnPasteHSL})
            EXPECT_EQ(paste->isEnabled(), c.listsText) << paste->text().toStdString();
        EXPECT_GT(owner.requests(), 0) << "the clipboard was never asked";

        // "Coller" chosen while the owner still seemed alive.
        EXPECT_LT(timed([&] { m_form->mnEdPasteClick(); }), noFreezeMs);
        EXPECT_EQ(m_form->message(), incompatible);
        EXPECT_EQ(m_form->mainColor(), start);

        m_form->SetMainColor(start, true); // clears the message
        EXPECT_LT(timed([&] { m_form->mnPasteClick(m_form->palette().mnPasteRGB); }), noFreezeMs);
        EXPECT_EQ(m_form->message(), incompatible);
        EXPECT_EQ(m_form->palette().Palette[5]->color(), tintaro::EmptyColor);
        m_form->SetMainColor(start, true);
    }
}

// A program that answers: its text is pasted, a short one and a long one sent in pieces alike.
TEST_F(X11ClipboardMenus, AnOwnerThatAnswersIsPasted) {
    struct Case {
        const char* name;
        QByteArray text;
        int pieceSize;
    };
    const Case cases[] = {
        {"short", "rgb(1, 2, 3)", 0},
        {"in pieces", longText("rgb(1, 2, 3) "), 65'537},
    };
    constexpr TAlphaColor pasted = 0xFF010203;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardOwner owner(c.text, ClipboardOwner::Behaviour::Answers, c.pieceSize);
        own(owner);

        EXPECT_GE(rightClick(m_form->editor().edDec, m_form->editor().pmEdit), 0);
        ASSERT_TRUE(m_form->editor().mnEdPaste->isEnabled());
        m_form->editor().mnEdPaste->trigger();
        EXPECT_EQ(m_form->mainColor(), pasted);

        m_form->SetMainColor(start, true);
        ASSERT_EQ(m_form->state().palette.colors[4], tintaro::EmptyColor);
        EXPECT_GE(rightClick(m_form->palette().Palette[5], m_form->palette().pmPalette), 0);
        ASSERT_TRUE(m_form->palette().mnPasteRGB->isEnabled());
        m_form->palette().mnPasteRGB->trigger();
        EXPECT_EQ(m_form->palette().Palette[5]->color(), pasted);
        EXPECT_EQ(m_form->message(), QString());
        if (c.pieceSize > 0) {
            EXPECT_EQ(owner.finishedTransfers(), 2);
        }
        m_form->mnDeleteClick(); // the next case pastes into an empty slot again
        m_form->SetMainColor(start, true);
    }
}

// The field's own paste keys and the middle button ask the same way: a program that does not
// answer holds the window up no longer than the menus, and leaves the field as it was; one that
// answers has its text pasted as typed.
TEST_F(X11ClipboardMenus, TheFieldsPasteKeysDoNotWaitForAHungOwner) {
    struct Case {
        const char* name;
        const char* selection;
        ClipboardOwner::Behaviour behaviour;
        QString expected; // edHex's text after the paste
    };
    const Case cases[] = {
        {"Ctrl+V, hung", "CLIPBOARD", ClipboardOwner::Behaviour::NeverAnswers, QString()},
        {"Ctrl+V, answers", "CLIPBOARD", ClipboardOwner::Behaviour::Answers,
         QStringLiteral("0A0B0C")},
        {"middle button, hung", "PRIMARY", ClipboardOwner::Behaviour::NeverAnswers, QString()},
        {"middle button, answers", "PRIMARY", ClipboardOwner::Behaviour::Answers,
         QStringLiteral("0A0B0C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardOwner owner("#0A0B0C", c.behaviour, 0, c.selection);
        ASSERT_TRUE(owner.owns());
        const bool primary = std::strcmp(c.selection, "PRIMARY") == 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [primary] {
                QClipboard* board = QGuiApplication::clipboard();
                return primary ? !board->ownsSelection() : !board->ownsClipboard();
            },
            LimitMs()));
        ASSERT_TRUE(qtCaughtUp()); // every notice of the new owner read

        tintaro::ColorEdit* field = m_form->editor().edHex;
        field->clear();
        const qint64 ms = timed([&] {
            if (primary)
                QTest::mouseClick(field, Qt::MiddleButton, {}, field->rect().center());
            else
                QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        });
        EXPECT_LT(ms, noFreezeMs);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(m_form->mainColor(), start) << "a paste is applied only on Enter";
        m_form->SetMainColor(start, true);
    }
}

// An option field's own editing menu asks the same way: with a hung owner it opens at once, in
// French, its paste item disabled.
TEST_F(X11ClipboardMenus, AnOptionFieldsMenuDoesNotWaitForAHungOwner) {
    ClipboardOwner owner("rgb(", ClipboardOwner::Behaviour::NeverAnswers);
    own(owner);
    m_form->panels().cbOptionsClick();
    QWidget* field = m_form->panels().optRGBHeader;
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->isVisible(); }, LimitMs()));
    const QPoint at = field->mapToGlobal(field->rect().center());
    ASSERT_TRUE(xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}));
    ASSERT_TRUE(qtCaughtUp());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(xdotool({"click", "3"}));
    QMenu* menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        },
        20000));
    EXPECT_LT(clock.elapsed(), noFreezeMs);
    QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->text(), QStringLiteral("Coller"));
    EXPECT_FALSE(paste->isEnabled());
    menu->close();
}

} // namespace
