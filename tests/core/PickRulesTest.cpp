#include "core/PickRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tintaro;

namespace {

constexpr TAlphaColor Save = 0xFF123456, Main = 0xFF324150;
const std::string Notice = SharedKeyNotice;

PickState Running() {
    PickState s;
    PrepareStart(s);
    BeginSession(s, Save);
    return s;
}

} // namespace

TEST(PickRules, OnlyTheEightKeyCodesAreKeys) {
    for (std::uint32_t code = 0; code < 512; ++code) {
        const bool eight = code == 8 || code == 9 || code == 13 || code == 27 || code == 32 ||
                           code == 222 || code == 43 || code == 45;
        EXPECT_EQ(PickKeyOf(code), eight ? PickKey(code) : PickKey::None) << code;
    }
    EXPECT_EQ(PickKeyOf(0xFFFFFFFFu), PickKey::None);
    EXPECT_EQ(PickKeyOf(222 + 256), PickKey::None);

    PickState s = Running();
    TakeKey(s, PickKey::Space, false);
    TakeKey(s, PickKey(65), true); // another key leaves the waiting one alone
    EXPECT_EQ(s.key, PickKey::Space);
    // + and - act on the sample at once: they never wait, nor replace a key that does.
    TakeKey(s, PickKey::Grow, false);
    TakeKey(s, PickKey::Shrink, true);
    EXPECT_EQ(s.key, PickKey::Space);
    EXPECT_FALSE(s.keyShared);
    TakeKey(s, PickKey::Tab, true); // the later key wins
    EXPECT_EQ(s.key, PickKey::Tab);
    EXPECT_TRUE(s.keyShared);
}

// Each key at a tick, taken or shared, with the pointer away from the colour area or over it.
TEST(PickRules, TheKeysAtATick) {
    struct Case {
        PickKey key;
        bool shared, over;
        // What the tick asks for:
        bool stop, restore, add, capture;
        const char* message; // null: the message line is left alone
        // What the state holds after it:
        bool running, fixed;
        TAlphaColor save;
        PickKey waiting;
    };
    const char* N = Notice.c_str();
    const PickKey None = PickKey::None;
    // clang-format off
    const Case cases[] = {
        // key                 sh  over   stop   rest   add    capt   msg      run    fix    save  waiting
        {PickKey::Escape, false, false, true, true, false, false, nullptr, false, false, Save, PickKey::Escape},
        {PickKey::Return, false, false, true, false, false, false, nullptr, false, false, Save, None},
        {PickKey::Backspace, false, false, true, false, true, false, nullptr, false, false, Save, None},
        {PickKey::Tab, false, false, false, false, false, false, nullptr, true, false, Main, None},
        {PickKey::TwoSuperior, false, false, false, false, true, false, nullptr, true, false, Save, None},
        {PickKey::Space, false, false, false, false, false, false, nullptr, true, true, Save, None},
        {None, false, false, false, false, false, true, nullptr, true, false, Save, None},
        // Shared: the same actions, and the notice is said last.
        {PickKey::Escape, true, false, true, true, false, false, N, false, false, Save, PickKey::Escape},
        {PickKey::Return, true, false, true, false, false, false, N, false, false, Save, None},
        {PickKey::Backspace, true, false, true, false, true, false, N, false, false, Save, None},
        {PickKey::Tab, true, false, false, false, false, false, N, true, false, Main, None},
        {PickKey::TwoSuperior, true, false, false, false, true, false, N, true, false, Save, None},
        {PickKey::Space, true, false, false, false, false, false, N, true, true, Save, None},
        // Over the colour area Escape still ends the session; the others wait, and nothing is
        // captured.
        {PickKey::Escape, false, true, true, true, false, false, nullptr, false, false, Save, PickKey::Escape},
        {PickKey::Escape, true, true, true, true, false, false, N, false, false, Save, PickKey::Escape},
        {PickKey::Return, false, true, false, false, false, false, nullptr, true, false, Save, PickKey::Return},
        {PickKey::Tab, true, true, false, false, false, false, nullptr, true, false, Save, PickKey::Tab},
        {PickKey::Space, false, true, false, false, false, false, nullptr, true, false, Save, PickKey::Space},
        {None, false, true, false, false, false, false, nullptr, true, false, Save, None},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "key " << unsigned(c.key) << " shared " << c.shared << " over " << c.over);
        PickState s = Running();
        TakeKey(s, c.key, c.shared);
        if (c.over)
            PointerEnters(s);
        const PickTickResult r = PickTick(s, Main, "");
        EXPECT_EQ(r.stop, c.stop);
        EXPECT_EQ(r.restore, c.restore);
        EXPECT_EQ(r.addToPalette, c.add);
        EXPECT_EQ(r.capture, c.capture);
        EXPECT_EQ(r.message.has_value(), c.message != nullptr);
        if (c.message && r.message) {
            EXPECT_EQ(*r.message, c.message);
        }
        EXPECT_EQ(s.running, c.running);
        EXPECT_EQ(s.fixedPick, c.fixed);
        EXPECT_EQ(s.saveMainColor, c.save);
        EXPECT_EQ(s.key, c.waiting);
        // The notice is kept only by a session that goes on after a shared key.
        EXPECT_EQ(s.showShared, c.shared && c.running && !c.over);
    }
}

TEST(PickRules, SpaceTwiceUnfreezesAndEveryEndUnfreezes) {
    PickState s = Running();
    TakeKey(s, PickKey::Space, false);
    PickTick(s, Main, "");
    EXPECT_TRUE(s.fixedPick);
    TakeKey(s, PickKey::Space, false);
    PickTick(s, Main, "");
    EXPECT_FALSE(s.fixedPick);
    TakeKey(s, PickKey::Space, false);
    PickTick(s, Main, "");
    s.pickPos = {40, 50};
    TakeKey(s, PickKey::Escape, false);
    PickTick(s, Main, "");
    EXPECT_FALSE(s.fixedPick);
    EXPECT_EQ(s.pickPos, (IPoint{40, 50})); // the zone's place outlives the session

    // No tick acts outside a session; the next start clears the Escape that stayed.
    EXPECT_FALSE(PickTick(s, Main, "").stop);
    EXPECT_FALSE(PickTick(s, Main, "").capture);
    PrepareStart(s);
    EXPECT_EQ(s.key, PickKey::None);
}

// The notice stays while the session runs, through new colours and the pointer's visits, and
// goes when a key is taken again, only if the message line still shows it.
TEST(PickRules, TheNoticeLastsUntilAKeyIsTaken) {
    PickState s = Running();
    TakeKey(s, PickKey::Tab, true);
    EXPECT_EQ(PickTick(s, Main, "").message, Notice);
    ASSERT_TRUE(s.showShared);

    struct Sample {
        TAlphaColor sampled;
        bool set, notice;
    };
    for (const Sample& c : {Sample{Main, false, false}, Sample{0xFF000001, true, true}}) {
        const PickSampleResult r = PickSample(s, c.sampled, Main);
        EXPECT_EQ(r.setMainColor, c.set);
        EXPECT_EQ(r.showNotice, c.notice);
    }
    const PickEnterResult enter = PointerEnters(s);
    EXPECT_TRUE(enter.restore);
    EXPECT_TRUE(enter.showNotice);
    EXPECT_FALSE(PickTick(s, Main, Notice).capture); // paused over the area
    PointerLeaves(s);
    EXPECT_TRUE(PickTick(s, Main, Notice).capture);

    // A key taken again clears the notice, but not another message that replaced it.
    PickState other = s;
    TakeKey(s, PickKey::Space, false);
    EXPECT_EQ(PickTick(s, Main, Notice).message, std::string());
    EXPECT_FALSE(s.showShared);
    TakeKey(other, PickKey::TwoSuperior, false);
    EXPECT_EQ(PickTick(other, Main, "Palette pleine").message, std::nullopt);
    EXPECT_FALSE(other.showShared);

    // Without a kept notice a new colour says nothing.
    EXPECT_FALSE(PickSample(s, 0xFF000001, Main).showNotice);
    EXPECT_FALSE(PointerEnters(s).showNotice);
}

TEST(PickRules, ThePointerOutsideASessionChangesNothing) {
    PickState s;
    EXPECT_FALSE(PointerEnters(s).restore);
    EXPECT_FALSE(s.overArea);
    PickState r = Running();
    PointerEnters(r);
    TakeKey(r, PickKey::Escape, false);
    PickTick(r, Main, "");
    EXPECT_FALSE(r.overArea); // a session ended over the area starts the next one sampling
    PrepareStart(r);
    BeginSession(r, Main);
    EXPECT_TRUE(PickTick(r, Main, "").capture);
}

// The desktop's own picker answered: the session ends at once keeping its colour, wherever the
// pointer is and whatever key waited; the message line is left as Return leaves it.
TEST(PickRules, TheDesktopsColourEndsTheSessionAtOnce) {
    struct Case {
        bool over, shownNotice;
        PickKey waiting;
    };
    const Case cases[] = {
        {false, false, PickKey::None},       {true, false, PickKey::None},
        {true, false, PickKey::Tab},         {true, true, PickKey::Space},
        {false, true, PickKey::TwoSuperior},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.over << c.shownNotice << unsigned(c.waiting));
        PickState s = Running();
        s.showShared = c.shownNotice;
        if (c.over)
            PointerEnters(s);
        TakeKey(s, c.waiting, false);
        const PickTickResult r = KeepDesktopColour(s, Main, c.shownNotice ? Notice : "");
        EXPECT_TRUE(r.stop);
        EXPECT_FALSE(r.restore);
        EXPECT_FALSE(r.addToPalette);
        EXPECT_FALSE(r.capture);
        EXPECT_EQ(r.message, std::nullopt);
        EXPECT_FALSE(s.running);
        EXPECT_FALSE(s.overArea);
        EXPECT_FALSE(s.showShared);
        EXPECT_EQ(s.saveMainColor, Save);
        EXPECT_EQ(s.key, PickKey::None);
    }
    // After the end it asks nothing.
    PickState s = Running();
    EndSession(s);
    EXPECT_FALSE(KeepDesktopColour(s, Main, "").stop);
}
