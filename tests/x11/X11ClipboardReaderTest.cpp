// The clipboard reader of the X11 layer against other clients that own the clipboard, and
// against this program's own copy.
#include "ClipboardOwner.h"

#include "platform/PlatformFactory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace tintaro {
namespace {

class X11ClipboardReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformFactory::isX11()) << "run through scripts/with-xvfb";
        m_reader = PlatformFactory::createClipboardReader();
    }

    static void own(const ClipboardOwner& owner) {
        ASSERT_TRUE(owner.owns());
        ASSERT_TRUE(
            QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 2000));
    }

    std::unique_ptr<ClipboardReader> m_reader;
};

// Another program's text arrives whole and decoded: in one piece, in many pieces that cut
// two-byte characters in half, and as Latin-1 from a program that knows only STRING.
TEST_F(X11ClipboardReader, AnotherProgramsTextArrivesWhole) {
    QByteArray longUtf8;
    while (longUtf8.size() < 2'500'000)
        longUtf8 += QByteArray("ligne n° ") + QByteArray::number(longUtf8.size()) + "\n";
    struct Case {
        const char* name;
        ClipboardOwner::Behaviour behaviour;
        QByteArray bytes;
        int pieceSize;
        QString expected;
    };
    const Case cases[] = {
        {"short", ClipboardOwner::Behaviour::Answers, "hsl(30°, 100%, 50%)", 0,
         QString::fromUtf8("hsl(30°, 100%, 50%)")},
        {"empty", ClipboardOwner::Behaviour::Answers, "", 0, QString()},
        {"in pieces", ClipboardOwner::Behaviour::Answers, longUtf8, 4'095,
         QString::fromUtf8(longUtf8)},
        {"STRING only", ClipboardOwner::Behaviour::StringOnly, "caf\xe9 #FF8000", 0,
         QString::fromUtf8("café #FF8000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardOwner owner(c.bytes, c.behaviour, c.pieceSize);
        own(owner);
        EXPECT_TRUE(m_reader->hasText());
        const std::optional<QString> text = m_reader->text();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->size(), c.expected.size());
        EXPECT_TRUE(*text == c.expected);
        if (c.pieceSize > 0) {
            EXPECT_EQ(owner.finishedTransfers(), 1);
        }
    }
}

// No owner, and an owner that never answers, both count as holding no text.
TEST_F(X11ClipboardReader, NoOwnerOrAHungOneMeansNoText) {
    {
        ClipboardOwner gone("12 34 56"); // leaves the clipboard without owner as it closes
        own(gone);
    }
    EXPECT_FALSE(m_reader->hasText());
    EXPECT_FALSE(m_reader->text().has_value());

    ClipboardOwner hung("12 34 56", ClipboardOwner::Behaviour::NeverAnswers);
    own(hung);
    EXPECT_FALSE(m_reader->hasText());
    EXPECT_FALSE(m_reader->text().has_value());
    EXPECT_GE(hung.requests(), 2);
}

// While this program owns the clipboard, its own copy is read back, text or not. (Asking our
// own window over the server could never be answered: the window's thread is the one asking.)
TEST_F(X11ClipboardReader, OurOwnCopyIsReadBack) {
    // Qt takes the clipboard with the time of the last event it saw; a window of ours shown now
    // gives it one later than the other owners' here.
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("#FF 80 00"));
    ASSERT_TRUE(clipboard->ownsClipboard());
    EXPECT_TRUE(m_reader->hasText());
    EXPECT_EQ(m_reader->text(), QStringLiteral("#FF 80 00"));

    clipboard->setImage(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(clipboard->ownsClipboard());
    EXPECT_FALSE(m_reader->hasText());
    EXPECT_FALSE(m_reader->text().has_value());
    clipboard->clear();
}

} // namespace
} // namespace tintaro
