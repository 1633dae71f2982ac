// The chain of ways to pick: the first that starts runs the session and speaks for it.
#include "platform/FallbackKeyCapture.h"
#include "platform/fake/FakeKeyCapture.h"
#include "platform/fake/FakeScreenSource.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tintaro {
namespace {

// A maker for a fake that refuses with reason (empty: starts), counting its calls; made points at
// the last one made.
FallbackKeyCapture::Maker Fake(const QString& reason, bool here, int& calls,
                               FakeKeyCapture** made = nullptr) {
    return [=, &calls]() -> std::unique_ptr<KeyCapture> {
        ++calls;
        auto keys = std::make_unique<FakeKeyCapture>();
        keys->setStartFailure(reason);
        keys->setAvailableHere(here);
        if (made)
            *made = keys.get();
        return keys;
    };
}

TEST(FallbackKeyCapture, TheFirstWayThatStartsRunsTheSession) {
    int liveCalls = 0, portalCalls = 0;
    FakeKeyCapture* portal = nullptr;
    FallbackKeyCapture keys({[] { return std::unique_ptr<KeyCapture>(); }, // not offered here
                             Fake(QStringLiteral("surface refusée"), true, liveCalls),
                             Fake({}, true, portalCalls, &portal)});
    keys.setLargeZone(true);
    ASSERT_TRUE(keys.start());
    EXPECT_TRUE(keys.isActive());
    EXPECT_TRUE(keys.errorString().isEmpty());
    EXPECT_EQ(liveCalls, 1);
    EXPECT_EQ(portalCalls, 1);
    ASSERT_NE(portal, nullptr);
    EXPECT_TRUE(portal->largeZone()); // a frozen screenshot draws the session's zone itself

    // Its screen, keys and answers are the session's.
    FakeScreenSource shot;
    portal->setOwnScreen(&shot);
    EXPECT_EQ(keys.screen(), &shot);
    QSignalSpy pressed(&keys, &KeyCapture::keyPressed);
    QSignalSpy picked(&keys, &KeyCapture::picked);
    QSignalSpy failed(&keys, &KeyCapture::failed);
    QSignalSpy cancelled(&keys, &KeyCapture::cancelled);
    QSignalSpy notice(&keys, &KeyCapture::notice);
    EXPECT_TRUE(portal->press(PickKey::Space));
    portal->answerColour(0xFF102030);
    portal->fail(QStringLiteral("refusé"));
    portal->cancel(QStringLiteral("annulé"));
    portal->say(QStringLiteral("sans loupe"));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].value<PickKey>(), PickKey::Space);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toUInt(), 0xFF102030u);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(notice.count(), 1);

    // A second start while running chooses nothing new; after a stop, each start chooses again.
    EXPECT_TRUE(keys.start());
    EXPECT_EQ(portalCalls, 1);
    keys.stop();
    EXPECT_FALSE(keys.isActive());
    EXPECT_EQ(keys.screen(), nullptr);
    EXPECT_TRUE(keys.start());
    EXPECT_EQ(liveCalls, 2);
    EXPECT_EQ(portalCalls, 2);
}

TEST(FallbackKeyCapture, WhenNoWayStartsTheLastRefusalSpeaks) {
    int calls = 0;
    const struct {
        bool lastHere;
        bool unavailable;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        FallbackKeyCapture keys({Fake(QStringLiteral("pas de surface"), false, calls),
                                 Fake(QStringLiteral("pas de bus"), c.lastHere, calls)});
        EXPECT_FALSE(keys.start());
        EXPECT_FALSE(keys.isActive());
        EXPECT_EQ(keys.screen(), nullptr);
        EXPECT_EQ(keys.errorString(), QStringLiteral("pas de bus"));
        EXPECT_EQ(keys.unavailableHere(), c.unavailable);
    }
    // Nothing offered at all: a line for the message line, never an empty reason.
    FallbackKeyCapture none({[] { return std::unique_ptr<KeyCapture>(); }});
    EXPECT_FALSE(none.start());
    EXPECT_TRUE(none.unavailableHere());
    EXPECT_FALSE(none.errorString().isEmpty());
}

} // namespace
} // namespace tintaro
