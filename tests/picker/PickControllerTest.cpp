// The pick controller without the window: a host that records what it is asked, in order, on the
// fake desktop and keys. What a command-line pick or another backend would see of a session.
#include "picker/PickController.h"
#include "core/AreaSample.h"
#include "core/PickRules.h"
#include "picker/PickHost.h"
#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"

#include "Waits.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tintaro;

namespace {

constexpr TAlphaColor Before = 0xFF123456;

TAlphaColor At(int x, int y) {
    return 0xFF000040u | unsigned(x) << 16 | unsigned(y) << 8;
}

std::string Hex(TAlphaColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", c);
    return text;
}

class RecordingHost final : public PickHost {
public:
    TAlphaColor currentMainColor() const override { return main; }
    void applyMainColor(TAlphaColor c) override {
        main = c;
        message.clear(); // as the window's: a new colour clears the message line
        calls.push_back("main " + Hex(c));
    }
    void storeInPalette(TAlphaColor c) override { calls.push_back("store " + Hex(c)); }
    std::string messageText() const override { return message; }
    void showMessage(const std::string& text) override {
        message = text;
        calls.push_back("message " + text);
    }
    bool largeZone() const override { return large; }
    int sampleSize() const override { return option; }
    void showSample(int size, bool chosen) override {
        samples.push_back({size, chosen});
        if (chosen)
            option = size;
    }
    void showSession(bool running) override { calls.push_back(running ? "session" : "ended"); }
    void showMagnifier(bool shown) override { calls.push_back(shown ? "picture" : "solid"); }
    void showPicture(const QImage& p) override {
        picture = p;
        ++pictures;
    }
    void showKeysRefused(const QString& reason) override {
        calls.push_back("refused " + reason.toStdString());
    }

    TAlphaColor main = Before;
    std::string message;
    bool large = false;
    int option = 1;                            // the sample size the options hold
    std::vector<std::pair<int, bool>> samples; // each size shown, and whether the user chose it
    QImage picture;
    int pictures = 0;
    std::vector<std::string> calls;
};

class PickControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QImage desktop(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x)
                desktop.setPixel(x, y, At(x, y));
        auto screen = std::make_unique<FakeScreenSource>(desktop);
        auto keys = std::make_unique<FakeKeyCapture>();
        m_screen = screen.get();
        m_keys = keys.get();
        m_pick.setPlatform(std::move(screen), std::move(keys));
        m_screen->setPointerPosition(QPointF(50, 60));
    }

    // Starts a session and samples once; the calls so far are dropped.
    void StartAndSample() {
        m_pick.toggle();
        ASSERT_TRUE(m_pick.running());
        m_pick.tick();
        ASSERT_EQ(m_host.main, At(50, 60));
        m_host.calls.clear();
    }

    RecordingHost m_host;
    PickState m_state;
    PickController m_pick{m_host, m_state};
    FakeScreenSource* m_screen = nullptr;
    FakeKeyCapture* m_keys = nullptr;
};

// The session ends before what the key asks is done: the masks are gone when the palette is
// told to store the colour, and the notice comes last, after the colour that clears it.
TEST_F(PickControllerTest, WhatATickAsksComesInOrder) {
    using Calls = std::vector<std::string>;
    const std::string notice = std::string("message ") + SharedKeyNotice;
    const std::string sampled = Hex(At(50, 60));
    struct Case {
        PickKey key;
        bool shared;
        Calls calls;
    };
    const Case cases[] = {
        {PickKey::Backspace, false, {"ended", "store " + sampled}},
        {PickKey::Backspace, true, {"ended", "store " + sampled, notice}},
        {PickKey::Escape, true, {"ended", "main " + Hex(Before), notice}},
        {PickKey::Return, false, {"ended"}},
        {PickKey::TwoSuperior, true, {"store " + sampled, notice}},
        {PickKey::Space, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << unsigned(c.key) << " shared " << c.shared);
        if (m_pick.running())
            m_pick.toggle();
        m_host.main = Before;
        StartAndSample();
        ASSERT_TRUE(c.shared ? m_keys->pressShared(c.key) : m_keys->press(c.key));
        m_pick.tick();
        EXPECT_EQ(m_host.calls, c.calls);
        EXPECT_EQ(m_keys->isActive(), m_pick.running());
        EXPECT_EQ(m_pick.timer()->isActive(), m_pick.running());
    }
}

// The timer drives the session on its own, and stops with it; a key after the end is not taken.
TEST_F(PickControllerTest, TheTimerSamplesUntilTheSessionEnds) {
    m_pick.toggle();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"session", "picture"}));
    EXPECT_EQ(m_state.saveMainColor, Before);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_host.main == At(50, 60); }, test::LimitMs()));
    m_screen->setPointerPosition(QPointF(70, 80));
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_host.main == At(70, 80); }, test::LimitMs()));
    ASSERT_TRUE(m_keys->press(PickKey::Return));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_pick.running(); }, test::LimitMs()));
    EXPECT_FALSE(m_pick.timer()->isActive());
    EXPECT_FALSE(m_keys->press(PickKey::Escape));
    m_screen->clearGrabs();
    // No event tells of a read that does not happen: the loop runs for more than two ticks.
    QTest::qWait(250);
    EXPECT_TRUE(m_screen->grabs().isEmpty());
    EXPECT_EQ(m_host.main, At(70, 80));
}

// A read that fails keeps the last picture and colour: neither the magnifier nor a key that
// keeps or stores the colour gets a black the screen never showed.
TEST_F(PickControllerTest, AFailedReadKeepsTheLastColour) {
    StartAndSample();
    const int shown = m_host.pictures;
    m_screen->setReadable(false);
    m_screen->setPointerPosition(QPointF(70, 80));
    m_pick.tick();
    EXPECT_EQ(m_host.main, At(50, 60));
    EXPECT_EQ(m_host.pictures, shown);
    ASSERT_TRUE(m_keys->press(PickKey::TwoSuperior));
    m_pick.tick();
    ASSERT_TRUE(m_keys->press(PickKey::Return));
    m_pick.tick();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"store " + Hex(At(50, 60)), "ended"}));
    EXPECT_EQ(m_host.main, At(50, 60));
}

// The state given is the only home of the session's data: what the rules wrote is there.
TEST_F(PickControllerTest, TheSessionsDataLivesInTheStateGiven) {
    m_screen->setScale(1.5);
    m_screen->setPointerPosition(QPointF(100.5, 120.2));
    m_pick.toggle();
    EXPECT_TRUE(m_state.running);
    EXPECT_EQ(m_state.screenSize, (ISize{200, 150}));
    EXPECT_FLOAT_EQ(m_state.screenScale, 1.5f);
    m_pick.tick();
    // The pointer's position is physical already: 100.5 rounds to the even 100.
    EXPECT_EQ(m_state.pickPos, (IPoint{100 - 7, 120 - 6}));
    m_pick.pointerEntered();
    EXPECT_TRUE(m_state.overArea);
    EXPECT_EQ(m_host.main, Before);
    ASSERT_TRUE(m_keys->press(PickKey::Tab));
    m_pick.tick();
    EXPECT_EQ(m_state.key, PickKey::Tab); // waits while the pointer is over the area
    m_pick.pointerLeft();
    m_pick.tick();
    EXPECT_EQ(m_state.key, PickKey::None);
    EXPECT_EQ(m_state.saveMainColor, Before);
    m_pick.toggle();
    EXPECT_FALSE(m_state.running);
    EXPECT_FALSE(m_keys->isActive());
}

TEST_F(PickControllerTest, KeysThatCannotBeTakenStartNothing) {
    m_keys->setStartFailure(QStringLiteral("pris"));
    m_pick.toggle();
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"refused pris"});
    EXPECT_FALSE(m_pick.running());
    EXPECT_FALSE(m_pick.timer()->isActive());
    m_pick.tick();
    EXPECT_TRUE(m_screen->grabs().isEmpty());
}

TEST_F(PickControllerTest, ADesktopWithoutPickingSaysSoOnTheMessageLine) {
    m_keys->setStartFailure(QStringLiteral("pas ici"));
    m_keys->setAvailableHere(false);
    m_pick.toggle();
    // No error box, no session: the line says why and the button is released.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"message pas ici", "ended"}));
    EXPECT_FALSE(m_pick.running());
    EXPECT_FALSE(m_pick.timer()->isActive());
    EXPECT_EQ(m_host.main, Before);
    m_pick.tick();
    EXPECT_TRUE(m_screen->grabs().isEmpty());
}

// A capture with its own screen (a screenshot on its way, then there): nothing is read and the
// main colour stays until it is ready; then the session reads it, with its size.
TEST_F(PickControllerTest, ACapturesOwnScreenIsReadOnceReady) {
    QImage shot(40, 30, QImage::Format_RGB32);
    shot.fill(0xFF102030);
    FakeScreenSource own(shot);
    own.setReady(false);
    own.setPointerPosition(QPointF(20, 15));
    m_keys->setOwnScreen(&own);

    m_host.large = true;
    m_pick.toggle();
    ASSERT_TRUE(m_pick.running());
    EXPECT_TRUE(m_keys->largeZone()); // told before the start, for a capture that draws its own
    m_pick.tick();
    EXPECT_TRUE(own.grabs().isEmpty());
    EXPECT_EQ(m_host.main, Before);

    own.setReady(true);
    m_pick.tick();
    EXPECT_EQ(m_host.main, 0xFF102030u);
    EXPECT_EQ(m_state.screenSize.w, 40);
    EXPECT_EQ(m_state.screenSize.h, 30);
    EXPECT_TRUE(m_screen->grabs().isEmpty()); // the platform's own screen is left alone
}

// The shortcut's flow where the desktop tells of a still pointer late (a frozen screen mapped
// under it): a key pressed before its place is known waits, Escape excepted, and acts where
// the pointer turns out to be, never on the colour from before the session.
TEST_F(PickControllerTest, AKeyBeforeThePointerIsKnownWaitsForIt) {
    for (const PickKey key : {PickKey::Escape, PickKey::Return, PickKey::TwoSuperior}) {
        SCOPED_TRACE(int(key));
        m_screen->setReady(false);
        m_pick.toggle();
        ASSERT_TRUE(m_pick.running());
        m_host.calls.clear();
        ASSERT_TRUE(m_keys->press(key));
        m_pick.tick();
        m_pick.tick();
        if (key == PickKey::Escape) {
            EXPECT_FALSE(m_pick.running());
            EXPECT_EQ(m_host.main, Before);
            continue;
        }
        EXPECT_TRUE(m_pick.running());
        EXPECT_EQ(m_host.main, Before);
        EXPECT_TRUE(m_host.calls.empty()) << m_host.calls.front();
        m_screen->setPointerPosition(QPointF(70, 80));
        m_screen->setReady(true);
        m_pick.tick();
        if (key == PickKey::Return) {
            EXPECT_FALSE(m_pick.running());
            EXPECT_EQ(m_host.main, At(70, 80));
        } else {
            EXPECT_TRUE(m_pick.running());
            EXPECT_EQ(m_host.calls.back(), "store " + Hex(At(70, 80)));
        }
        m_host.main = Before;
    }
}

// What a capture answers from outside a tick: the desktop's colour is kept as Return keeps it;
// a failure goes back to the colour the session started from and says why; a notice is said.
TEST_F(PickControllerTest, TheCapturesAnswersEndOrInformTheSession) {
    FakeScreenSource never;
    never.setReady(false);
    m_keys->setOwnScreen(&never);

    m_pick.toggle();
    m_keys->say(QStringLiteral("pas de loupe"));
    m_keys->answerColour(0xFFABCDEF);
    m_pick.tick();
    EXPECT_FALSE(m_pick.running());
    EXPECT_EQ(m_host.main, 0xFFABCDEFu);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"session", "picture", "message pas de loupe",
                                                      "main FFABCDEF", "ended"}));

    m_host.calls.clear();
    m_pick.toggle();
    m_host.main = 0xFF00FF00; // as a sample during the session would
    m_keys->fail(QStringLiteral("refusé"));
    EXPECT_FALSE(m_pick.running());
    EXPECT_FALSE(m_pick.timer()->isActive());
    EXPECT_EQ(m_host.main, 0xFFABCDEFu);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"session", "picture", "main FFABCDEF",
                                                      "ended", "message refusé"}));
    // Too late once the session is over: nothing happens.
    m_host.calls.clear();
    m_keys->answerColour(0xFF111111);
    m_keys->fail(QStringLiteral("tard"));
    EXPECT_TRUE(m_host.calls.empty());
}

} // namespace

// Whoever started the session (a command line) learns once how it ended, after everything the
// end asked of the host: kept, cancelled by the user, or failed.
TEST_F(PickControllerTest, TheEndSaysHowTheSessionEnded) {
    std::vector<std::string> ends;
    QObject::connect(&m_pick, &PickController::ended, [&](PickController::Outcome outcome) {
        const char* how = outcome == PickController::Outcome::Kept        ? "kept "
                          : outcome == PickController::Outcome::Cancelled ? "cancelled "
                                                                          : "failed ";
        ends.push_back(how + Hex(m_host.main));
        if (!m_host.calls.empty())
            ends.back() += " after " + m_host.calls.back();
    });
    const std::string sampled = Hex(At(50, 60));
    struct Case {
        const char* how;
        std::function<void()> act;
        std::vector<std::string> ends;
    };
    const Case cases[] = {
        {"Return", [&] { m_keys->press(PickKey::Return); }, {"kept " + sampled + " after ended"}},
        {"Backspace",
         [&] { m_keys->press(PickKey::Backspace); },
         {"kept " + sampled + " after store " + sampled}},
        {"Escape",
         [&] { m_keys->press(PickKey::Escape); },
         {"cancelled " + Hex(Before) + " after main " + Hex(Before)}},
        {"the button again",
         [&] { m_pick.toggle(); },
         {"cancelled " + Hex(Before) + " after ended"}},
        {"a failure",
         [&] { m_keys->fail(QStringLiteral("refusé")); },
         {"failed " + Hex(Before) + " after message refusé"}},
        {"the desktop's picker cancelled",
         [&] { m_keys->cancel(QStringLiteral("annulé")); },
         {"cancelled " + Hex(Before) + " after message annulé"}},
        {"the desktop's picker",
         [&] { m_keys->answerColour(0xFFABCDEF); },
         {"kept FFABCDEF after ended"}},
        // The other keys go on with the session.
        {"²", [&] { m_keys->press(PickKey::TwoSuperior); }, {}},
        {"Tab", [&] { m_keys->press(PickKey::Tab); }, {}},
        {"Space", [&] { m_keys->press(PickKey::Space); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (m_pick.running())
            m_pick.toggle();
        m_host.main = Before;
        StartAndSample();
        ends.clear();
        c.act();
        m_pick.tick();
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(m_pick.running(), c.ends.empty());
    }
}

// The desktop's picker answers while the pointer rests on the colour area (where it was when the
// user clicked the button): the session ends there and then, keeping the desktop's colour.
TEST_F(PickControllerTest, TheDesktopsColourEndsTheSessionOverTheArea) {
    std::vector<PickController::Outcome> ends;
    QObject::connect(&m_pick, &PickController::ended,
                     [&](PickController::Outcome outcome) { ends.push_back(outcome); });
    StartAndSample();
    m_pick.pointerEntered();
    ASSERT_TRUE(m_state.overArea);
    m_keys->answerColour(0xFFABCDEF);
    EXPECT_FALSE(m_pick.running());
    EXPECT_FALSE(m_pick.timer()->isActive());
    EXPECT_FALSE(m_keys->isActive());
    EXPECT_EQ(m_host.main, 0xFFABCDEFu);
    EXPECT_EQ(ends, std::vector<PickController::Outcome>{PickController::Outcome::Kept});
    EXPECT_EQ(m_host.calls,
              (std::vector<std::string>{"solid", "main " + Hex(Before), "main FFABCDEF", "ended"}));
}

namespace {

// A dither of white and the desktop's own pixels: every pixel differs from its neighbours.
TAlphaColor Dither(int x, int y) {
    return (x + y) % 2 ? 0xFFFFFFFFu : At(x, y);
}
QImage DitherDesktop() {
    QImage desktop(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < desktop.height(); ++y)
        for (int x = 0; x < desktop.width(); ++x)
            desktop.setPixel(x, y, Dither(x, y));
    return desktop;
}

// The mean in linear light of the n x n pixels of the dither around (cx, cy), those on it.
TAlphaColor MeanAround(int cx, int cy, int n) {
    std::vector<std::uint32_t> pixels;
    for (int y = cy - n / 2; y <= cy + n / 2; ++y)
        for (int x = cx - n / 2; x <= cx + n / 2; ++x)
            if (x >= 0 && y >= 0 && x < 200 && y < 150)
                pixels.push_back(Dither(x, y));
    return *MeanInLinearLight(pixels);
}

} // namespace

// The session starts with the options' size; + and - change it at once, within 1 .. 11, and
// the size reached becomes the option; the colour follows the square, and Return keeps it.
TEST_F(PickControllerTest, TheSampleGrowsAndShrinksWithTheKeys) {
    m_screen->setPicture(DitherDesktop());
    m_host.option = 5;
    m_pick.toggle();
    EXPECT_EQ(m_keys->sampleSize(), 5);
    m_pick.tick();
    EXPECT_EQ(m_host.main, MeanAround(50, 60, 5));
    EXPECT_NE(m_host.main, Dither(50, 60));
    ASSERT_TRUE(m_keys->press(PickKey::Grow));
    EXPECT_EQ(m_host.main, MeanAround(50, 60, 7)); // without waiting for a tick
    EXPECT_EQ(m_keys->sampleSize(), 7);
    EXPECT_EQ(m_host.option, 7);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_keys->press(PickKey::Grow));
    EXPECT_EQ(m_host.main, MeanAround(50, 60, 11));
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(m_keys->press(PickKey::Shrink));
    EXPECT_EQ(m_host.main, Dither(50, 60)); // the pixel alone
    EXPECT_EQ(m_host.samples, (std::vector<std::pair<int, bool>>{
                                  {5, false}, {7, true}, {9, true}, {11, true}, {9, true},
                                  {7, true}, {5, true}, {3, true}, {1, true}}));
    ASSERT_TRUE(m_keys->press(PickKey::Grow));
    // A key waiting for the tick is not lost to + or -, which do not wait.
    ASSERT_TRUE(m_keys->press(PickKey::Return));
    ASSERT_TRUE(m_keys->press(PickKey::Grow));
    m_screen->setPointerPosition(QPointF(120, 100));
    m_pick.tick();
    EXPECT_FALSE(m_pick.running());
    EXPECT_EQ(m_host.main, MeanAround(120, 100, 5));
    EXPECT_EQ(m_host.option, 5);
    // Outside a session the keys change nothing.
    m_host.samples.clear();
    m_pick.takeKey(PickKey::Grow);
    EXPECT_TRUE(m_host.samples.empty());
    EXPECT_EQ(m_state.key, PickKey::None);
}

// Only the square's pixels on the desktop count at its corner; a size asked for one session
// (the command line's) is not the option; an ill-formed option is the pixel.
TEST_F(PickControllerTest, TheSampleAtTheEdgeAndTheSizeAskedOnce) {
    m_screen->setPicture(DitherDesktop());
    m_host.option = 1;
    m_pick.setNextSample(5);
    m_screen->setPointerPosition(QPointF(0, 0));
    m_pick.toggle();
    m_pick.tick();
    EXPECT_EQ(m_host.main, MeanAround(0, 0, 5)); // its 3 x 3 on the desktop
    ASSERT_TRUE(m_keys->press(PickKey::Return));
    m_pick.tick();
    EXPECT_EQ(m_host.option, 1);
    EXPECT_EQ(m_host.samples, (std::vector<std::pair<int, bool>>{{5, false}}));

    m_host.samples.clear();
    m_host.option = 4;
    m_screen->setPointerPosition(QPointF(50, 60));
    m_pick.toggle(); // the next session: the option's again
    m_pick.tick();
    EXPECT_EQ(m_host.samples, (std::vector<std::pair<int, bool>>{{1, false}}));
    EXPECT_EQ(m_host.main, Dither(50, 60));
}

// The desktop's own picker gives one pixel: asked for a square, the message line says so.
TEST_F(PickControllerTest, TheDesktopsPickerSaysItsSampleIsThePixel) {
    for (int option : {1, 7}) {
        SCOPED_TRACE(option);
        m_host.option = option;
        m_host.message.clear();
        m_pick.toggle();
        m_keys->answerColour(0xFFABCDEF);
        EXPECT_FALSE(m_pick.running());
        EXPECT_EQ(m_host.main, 0xFFABCDEFu);
        EXPECT_EQ(m_host.message, option == 1 ? std::string() : std::string(DesktopPixelNotice));
    }
}
