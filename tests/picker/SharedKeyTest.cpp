// Keys seen while another program held the whole keyboard: that program got them too, so the
// session acts on them as usual and says so on the message line.
#include "TestForm.h"

#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"
#include "widgets/ColorArea.h"
#include "widgets/ColorButton.h"
#include "widgets/CornerButton.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

using namespace tintaro;
using tintaro::test::TestForm;
using Key = KeyCapture::Key;

namespace {

constexpr TAlphaColor Before = 0xFF123456;

TAlphaColor At(int x, int y) {
    return 0xFF000040u | unsigned(x) << 16 | unsigned(y) << 8;
}

const QString Notice = QStringLiteral("Un autre programme a aussi reçu la touche");

class SharedKey : public ::testing::Test {
protected:
    void SetUp() override { Make(); }

    void Make() {
        QImage desktop(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x)
                desktop.setPixel(x, y, At(x, y));
        f.setDesktop(desktop);
        form = &f.open();
        screen = f.screen();
        keys = f.keys();
        form->resize(588, 468);
        form->SetMainColor(Before, true);
        screen->setPointerPosition(QPointF(50, 60));
        form->editor().cbPick->click();
        form->tPickTimer();
    }

    void Tick() { form->tPickTimer(); }
    void Point(int x, int y) { screen->setPointerPosition(QPointF(x, y)); }
    TAlphaColor Main() const { return form->mainColor(); }

    TestForm f;
    TTintaroMain* form = nullptr;
    FakeScreenSource* screen = nullptr;
    FakeKeyCapture* keys = nullptr;
};

// Each key does what it does when taken, and the message line tells.
TEST_F(SharedKey, EachKeyActsAndTheMessageSaysAnotherProgramGotIt) {
    struct Case {
        Key key;
        const char* name;
        bool running;
        TAlphaColor main, save, slot1;
        bool fixed;
    };
    const TAlphaColor A = At(50, 60);
    const Case cases[] = {
        {Key::Escape, "Échap", false, Before, Before, EmptyColor, false},
        {Key::Return, "Entrée", false, A, Before, EmptyColor, false},
        {Key::Backspace, "Retour arrière", false, A, Before, A, false},
        {Key::Tab, "Tab", true, A, A, EmptyColor, false},
        {Key::TwoSuperior, "²", true, A, Before, A, false},
        {Key::Space, "Espace", true, A, Before, EmptyColor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        ASSERT_TRUE(keys->pressShared(c.key));
        Tick();
        EXPECT_EQ(form->state().pick.running, c.running);
        EXPECT_EQ(keys->isActive(), c.running);
        EXPECT_EQ(Main(), c.main);
        EXPECT_EQ(form->state().pick.saveMainColor, c.save);
        EXPECT_EQ(form->palette().Palette[1]->color(), c.slot1);
        EXPECT_EQ(form->state().pick.fixedPick, c.fixed);
        EXPECT_EQ(form->message(), Notice);
    }
    // The whole text shows, in the smallest window and the largest.
    for (const QSize size : {QSize(320, 256), QSize(1100, 880)}) {
        form->resize(size);
        const QFontMetrics metrics(form->titleBar().lMessage->font());
        EXPECT_LE(metrics.horizontalAdvance(Notice),
                  form->titleBar().lMessage->contentsRect().width())
            << size.width();
    }
}

// The notice outlives the new colours of a running session (they clear the message line) and
// the pointer's visit to the colour area, and goes once a key is taken again.
TEST_F(SharedKey, TheNoticeStaysUntilAKeyIsTakenAgain) {
    ASSERT_TRUE(keys->pressShared(Key::Tab));
    Tick();
    Point(70, 80);
    Tick();
    EXPECT_EQ(Main(), At(70, 80));
    EXPECT_EQ(form->message(), Notice);
    form->pickController().pointerEntered();
    EXPECT_EQ(form->message(), Notice);
    form->pickController().pointerLeft();
    Tick();
    EXPECT_EQ(Main(), At(70, 80));
    EXPECT_EQ(form->message(), Notice);

    ASSERT_TRUE(keys->press(Key::Space));
    Tick();
    EXPECT_TRUE(form->state().pick.fixedPick);
    EXPECT_TRUE(form->message().isEmpty());
    Point(90, 100);
    ASSERT_TRUE(keys->pressShared(Key::Space));
    ASSERT_TRUE(keys->press(Key::Return)); // the later key wins, and it was taken
    Tick();
    EXPECT_FALSE(form->state().pick.running);
    EXPECT_EQ(Main(), At(70, 80));
    EXPECT_TRUE(form->message().isEmpty());
}

// The other program got Backspace too: that matters more than the palette's refusal, which
// the unchanged palette shows anyway.
TEST_F(SharedKey, BackspaceRefusedByThePaletteStillTells) {
    form->editor().cbPick->click(); // ends the session made by SetUp
    form->AddToPalette(At(50, 60));
    form->editor().cbPick->click();
    Tick();
    ASSERT_TRUE(keys->pressShared(Key::Backspace));
    Tick();
    EXPECT_FALSE(form->state().pick.running);
    EXPECT_EQ(form->palette().Palette[2]->color(), EmptyColor);
    EXPECT_EQ(form->message(), Notice);
}

} // namespace
