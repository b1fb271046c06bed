// The lucky wheel: its six prizes with and without cash, a hold that only counts after the
// first second, the stop time after letting go at full speed, the payout of the slot under
// the pointer, and at most one bought re-spin per showing.
#include "RewardKit.h"

#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "progress/LuckyWheel.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UILuckySpin.h"
#include "progress/UIPPAdd.h"
#include "progress/UISupplyBox.h"

#include <gtest/gtest.h>

using namespace RewardKit;

namespace {

// The frame after GotoMenu lets the page open before the caller reads its slots. Whatever decides
// the prizes, such as owned skins or the cash switch, has to be set before this call.
UILuckySpin* OpenWheel(RewardRoot& r) {
    r.ui().GotoMenu<UILuckySpin>();
    r.Frames(1);
    return r.ui().GetMenu<UILuckySpin>();
}

// Asks for a button that can be pressed right now and falls back to the middle of the screen, so
// Hold has a point to press even when the wheel takes no input.
glm::vec2 WheelCentre() {
    Engine::Button* b = Autoplay::FindPressable("SpinButton");
    return b ? CoinKit::ScreenCentre(b)
             : glm::vec2(0.5f * Engine::Screen::width(), 0.5f * Engine::Screen::height());
}

// Holds the wheel for `seconds`, then lets go.
void Hold(RewardRoot& r, float seconds) {
    // Taken once, so that press and release happen at the same point even if the button stops
    // being pressable during the hold.
    const glm::vec2 at = WheelCentre();
    Engine::InputScript::PointerDown(at);
    // Measured in game time and checked once per frame, so the hold can overrun by up to a frame;
    // 0.3 seconds are about 18 frames.
    const float end = Engine::Time::time() + seconds;
    while (Engine::Time::time() < end)
        r.Frames(1);
    // The release is scripted input, and the frame after it gives the wheel the chance to see it
    // before the caller looks at its state.
    Engine::InputScript::PointerUp(at);
    r.Frames(1);
}

// A slot without a coin prize shows up as -1, so one comparison checks both the amounts and the
// places of the cash and skin slots.
std::vector<int> SlotCoins(const LuckyWheel& wheel) {
    std::vector<int> out;
    for (const auto& s : wheel.m_items)
        out.push_back(s->m_rewardItem.m_coins);
    return out;
}

} // namespace

TEST(LuckyWheel, PrizesWithAndWithoutCash) {
    struct Case {
        const char* name;
        bool cash;
        bool luckyOwned;
    };
    for (const Case c : {Case{"coins and a lucky skin", false, false},
                         Case{"every lucky item owned", false, true}, Case{"with cash", true, false}}) {
        SCOPED_TRACE(c.name);
        RewardRoot r;
        // With a single lucky item in the list the sixth slot is predictable: skin 23 while it is
        // locked, 100 coins once it is owned.
        r.rs->m_luckyItems = {Skin(23)};
        if (c.luckyOwned) UserData::SetSkinOwned(23, false, false);
        // Must come after the RewardRoot, whose constructor turns the switch off, and before
        // OpenWheel.
        UserData::SetShowPaypal(c.cash);
        LuckyWheel& wheel = *OpenWheel(r)->m_luckyWheel;
        // ASSERT, because the lines below index up to slot 5.
        ASSERT_EQ(wheel.m_items.size(), 6u);
        const SpinItem& lucky = *wheel.m_items[5];
        if (c.cash) {
            EXPECT_GT(wheel.m_items[0]->m_rewardItem.m_pp, 0.0f);
            EXPECT_EQ(wheel.m_items[0]->m_rewardItem.m_pp, wheel.m_items[3]->m_rewardItem.m_pp);
            // Cash takes slots 0 and 3, which otherwise hold 100 and 2000 coins; slot 5 is -1
            // because it holds the skin.
            EXPECT_EQ(SlotCoins(wheel), (std::vector<int>{-1, 500, 100, -1, 100, -1}));
            EXPECT_EQ(wheel.m_items[0]->m_icon->sprite.name, "ui_cash");
        } else {
            const int last = c.luckyOwned ? 100 : -1;
            EXPECT_EQ(SlotCoins(wheel), (std::vector<int>{100, 500, 100, 2000, 100, last}));
        }
        EXPECT_EQ(lucky.m_rewardItem.m_skinID, c.luckyOwned ? -1 : 23);
        EXPECT_EQ(lucky.m_item, c.luckyOwned ? SpinItem::Item::Coins : SpinItem::Item::Skin);
        EXPECT_EQ(CoinKit::TextOf(lucky.m_text),
                  c.luckyOwned ? "<color=#F8F68C>+100<sprite=0></color>" : "NEW SKIN");
        EXPECT_TRUE(Showing(wheel.m_holdToSpinText));
    }
}

// Times a press to begin and end inside the first second: about 20 frames plus 0.3 seconds is
// roughly 0.65 seconds after opening. The 60 frames that follow pass the one-second mark, so a
// press that was merely remembered would start the wheel then and be caught.
TEST(LuckyWheel, APressInTheFirstSecondDoesNotStartIt) {
    RewardRoot r;
    LuckyWheel& wheel = *OpenWheel(r)->m_luckyWheel;
    r.Frames(20);
    Hold(r, 0.3f);
    r.Frames(60);
    EXPECT_FALSE(wheel.m_isStarted);
    EXPECT_FALSE(wheel.m_touched);
    const float angle = wheel.m_wheel->localEulerAngles().z;
    // The same hold as before, now after the first second, so the time of the press is what makes
    // the difference.
    Hold(r, 0.3f);
    EXPECT_TRUE(wheel.m_isStarted);
    EXPECT_NE(wheel.m_wheel->localEulerAngles().z, angle) << "it turns";
}

TEST(LuckyWheel, LetGoAtFullSpeedItStopsWithinTheStopFactorsRange) {
    // The stop time is inversely proportional to the stop factor: 2.353 / 0.9 = 2.614. A larger
    // factor therefore brakes faster.
    EXPECT_NEAR(LuckyWheel::StopTime(2.0f, 1.0f), 2.353f, 0.001f);
    EXPECT_NEAR(LuckyWheel::StopTime(2.0f, 0.9f), 2.614f, 0.001f);
    // Each run lets go at a different moment, 3, 13 or 23 frames after full speed, so the wheel
    // stops from different angles.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        RewardRoot r;
        LuckyWheel& wheel = *OpenWheel(r)->m_luckyWheel;
        // 70 frames are about 1.2 seconds, past the first second in which a press does not count.
        r.Frames(70);
        const glm::vec2 at = WheelCentre();
        Engine::InputScript::PointerDown(at);
        r.RunUntil([&] { return wheel.m_rotVel >= LuckyWheel::MAX_SPEED; }, 60);
        r.Frames(3 + run * 10);
        // The wheel has been held for some frames beyond reaching the limit, so this checks that
        // the speed is capped and not just passing through.
        EXPECT_FLOAT_EQ(wheel.m_rotVel, LuckyWheel::MAX_SPEED) << "held, it tops out at two turns a second";
        EXPECT_TRUE(Showing(wheel.m_releaseToStopText));
        Engine::InputScript::PointerUp(at);
        const float released = Engine::Time::time();
        r.RunUntil([&] { return wheel.m_gotRewarded; }, 400);
        const float took = Engine::Time::time() - released;
        // The largest factor gives the shortest stop and the smallest the longest, hence the
        // swapped names in the two bounds. One frame of slack below and two above allow for
        // release and stop being noticed on frame boundaries.
        EXPECT_GE(took, LuckyWheel::StopTime(2.0f, LuckyWheel::MAX_STOP_FACTOR) - CoinKit::kFrame);
        EXPECT_LE(took, LuckyWheel::StopTime(2.0f, LuckyWheel::MIN_STOP_FACTOR) + 2.0f * CoinKit::kFrame);
        EXPECT_EQ(Engine::Haptics::Count(Engine::HapticType::Success), 1);
        EXPECT_GT(Engine::Haptics::Count(Engine::HapticType::Light), 0) << "a tick for each slot passing";
    }
}

TEST(LuckyWheel, PaysTheSlotUnderThePointerAndSellsOneMoreSpinOnly) {
    RewardRoot r(0);
    r.videos.video.ready = true;
    UILuckySpin* page = OpenWheel(r);
    LuckyWheel& wheel = *page->m_luckyWheel;
    int paid = 0;
    for (int spin = 0; spin < 2; ++spin) {
        SCOPED_TRACE(spin);
        r.Frames(70);
        Hold(r, 0.5f);
        // RunUntil answers 0 when the condition holds at once, so this fails if the reward flag of
        // the previous spin is still set.
        ASSERT_GT(r.RunUntil([&] { return wheel.m_gotRewarded; }, 600), 0);
        SpinItem* won = wheel.m_closetItem.Get();
        ASSERT_NE(won, nullptr);
        // The slot kept as the winner has to agree with a fresh search on the wheel at rest.
        EXPECT_EQ(won, wheel.FindNearest());
        // A copy, because a re-spin may refill the slots while this prize still has to be compared
        // with the payout.
        const Item prize = won->m_rewardItem;
        // Three ways on from a stopped wheel: the supply box presents a skin or dance, the offer
        // of another spin appears, or the page closes.
        r.RunUntil([&] {
            return UISupplyBox::I->IsEnabled() || Showing(page->m_spinAgainHolder) || !page->IsEnabled();
        });
        // A skin or dance adds nothing to paid; it is declined here so that the wheel page can go
        // on.
        if (UISupplyBox::I->IsEnabled()) {
            EXPECT_TRUE(prize.m_skinID != -1 || prize.m_danceID != -1);
            r.Frames(30);
            r.Press(UISupplyBox::I.Get(), "NoThanksButton");
        } else {
            paid += prize.m_coins;
        }
        r.RunUntil([&] { return Showing(page->m_spinAgainHolder) || !page->IsEnabled(); });
        // The wallet began at 0, so it equals the sum of the coin prizes so far. A prize paid
        // twice, or a different slot paid, would show up here.
        EXPECT_EQ(UserData::GetCoins(), paid) << "the coins of the slot that stopped under the pointer";
        if (spin == 0) {
            ASSERT_TRUE(Showing(page->m_spinAgainHolder));
            r.Press(page, "SpinWithAdButton");
            r.Watch(true);
            EXPECT_FALSE(Showing(page->m_spinAgainHolder));
            EXPECT_FALSE(wheel.m_gotRewarded) << "a fresh spin";
            // The one extra spin is used up as soon as it is granted, which is why the second
            // round ends with the page closed and not with another offer.
            EXPECT_FALSE(page->m_canSpinAgain);
        }
    }
    EXPECT_FALSE(Showing(page->m_spinAgainHolder)) << "no third spin";
    EXPECT_FALSE(page->IsEnabled()) << "the second prize ends the page";
}

// The first item is whichever of the three was drawn, so the test compares with a copy of it
// instead of a fixed id. Were the slot drawn anew and evenly on each reset, five matches in a row
// would come up about once in 243 times.
TEST(LuckyWheel, AnUnownedLuckyItemStaysThroughARespin) {
    RewardRoot r;
    r.rs->m_luckyItems = {Skin(23), Skin(25), Dance(5)};
    LuckyWheel& wheel = *OpenWheel(r)->m_luckyWheel;
    const Item first = wheel.m_items[5]->m_rewardItem;
    for (int i = 0; i < 5; ++i) {
        wheel.ResetMe();
        EXPECT_TRUE(wheel.m_items[5]->m_rewardItem.IsSame(first));
    }
    // Once won it gives way to another.
    if (first.m_skinID != -1)
        UserData::SetSkinOwned(first.m_skinID, false, false);
    else
        UserData::SetWinAnimOwned(first.m_danceID, false);
    // Two locked items remain, so the slot has a replacement to choose and must not fall back on
    // the one just won.
    wheel.ResetMe();
    EXPECT_FALSE(wheel.m_items[5]->m_rewardItem.IsSame(first));
}
