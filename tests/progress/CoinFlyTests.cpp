// The coin fly-in (amounts per icon, crediting as icons land, debit mode, settling when
// switched off, icon reuse), the coin counter's steps and the money text formats.
#include "CoinKit.h"

#include "progress/MoneyText.h"
#include "progress/UIDiamond.h"
#include "progress/UIDiamondText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPText.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

using namespace Engine;
using CoinKit::CoinRoot;
using CoinKit::Frames;

namespace {

// Keeps the order of m_collectedDiamonds, since the case table checks the first and last icon
// apart from the rest. Callers read it right after GiveDiamonds, before a frame is stepped, while
// the burst is still whole.
std::vector<int> Carried(const UIGiveCoinHandler& fly) {
    std::vector<int> out;
    for (const auto& d : fly.m_collectedDiamonds)
        out.push_back(d->m_coins);
    return out;
}

glm::vec3 Launcher(const CoinRoot& r) { return r.page->transform()->position(); }

} // namespace

TEST(CoinFlyIn, IconsCarryExactlyTheAmount) {
    struct Case {
        int number, icons, each, last;
    };
    // Up to 200 coins each icon carries one coin. Above that the burst stays at 200 icons, each
    // takes the whole-number share, and the last one adds the remainder: 450 / 200 gives 2 each
    // with 50 left over, so the last carries 2 + 50 = 52. With 401 one coin is left over and the
    // last carries 3.
    for (const Case c : {Case{1, 1, 1, 1}, Case{50, 50, 1, 1}, Case{199, 199, 1, 1}, Case{200, 200, 1, 1},
                         Case{450, 200, 2, 52}, Case{1000, 200, 5, 5}, Case{401, 200, 2, 3}}) {
        CoinRoot r(0);
        r.OpenPage();
        r.fly->GiveDiamonds(Launcher(r), c.number, false);
        const std::vector<int> carried = Carried(*r.fly);
        // Has to be an ASSERT: front() and back() below are undefined on an empty vector.
        ASSERT_EQ(static_cast<int>(carried.size()), c.icons) << c.number;
        EXPECT_EQ(std::accumulate(carried.begin(), carried.end(), 0), c.number);
        EXPECT_EQ(carried.front(), c.each) << c.number;
        EXPECT_EQ(carried.back(), c.last) << c.number;
        // No frame has been stepped since GiveDiamonds, so a wallet above 0 here would mean that
        // the coins were paid at launch.
        EXPECT_EQ(UserData::GetCoins(), 0) << "nothing is credited before a coin lands";
    }
    // Zero and negative amounts must not start a burst, so the handler still reports done straight
    // after both calls.
    CoinRoot r(0);
    r.fly->GiveDiamonds(Launcher(r), 0, false);
    r.fly->GiveDiamonds(Launcher(r), -5, false);
    EXPECT_TRUE(r.fly->IsDone());
}

TEST(CoinFlyIn, WalletRisesAsTheCoinsLand) {
    CoinRoot r(100);
    r.OpenPage();
    r.fly->GiveDiamonds(Launcher(r), 50, false);
    std::vector<int> seen;
    // The predicate doubles as the sampler. RunUntil calls it before each tick and once more after
    // the last one, so seen starts with the untouched wallet and ends with the settled one.
    const int frames = CoinKit::RunUntil(r.rt, [&] {
        seen.push_back(UserData::GetCoins());
        return r.fly->IsDone();
    });
    // 200 frames at 60 a second are about 3.3 seconds. RunUntil would give up at 1200, so this
    // bound also catches a burst that never finishes.
    EXPECT_LT(frames, 200) << "a burst lands within a few seconds";
    EXPECT_EQ(UserData::GetCoins(), 150);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Not one jump at the end: some frames saw part of the coins in.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int w) { return w > 100 && w < 150; }));
    // The constructor of CoinRoot resets the haptic counts, so these pulses belong to this burst
    // alone. 50 icons land, and a count below 50 shows that some landings share a pulse or pass
    // without one.
    EXPECT_GT(Haptics::Count(HapticType::Light), 0);
    EXPECT_LT(Haptics::Count(HapticType::Light), 50) << "landing pulses are spaced out";
    // The icons land on the marker and are parked there.
    for (const auto& d : r.fly->m_diamondPool) {
        EXPECT_FALSE(d->gameObject()->activeSelf());
        // The parent matters for reuse: the icon reuse test below counts the children of this same
        // marker.
        EXPECT_EQ(d->transform()->parent(), r.counter->GetTarget());
    }
}

// Covers both sides of the clamp: 150 - 200 stops at 0, while 500 - 200 leaves 300. The second
// debit runs on the same handler, so it also shows that a clamped burst leaves nothing behind that
// would distort the next one.
TEST(CoinFlyIn, DebitTakesFromTheWalletNeverBelowZero) {
    CoinRoot r(150);
    r.OpenPage();
    r.fly->GiveDiamonds(Launcher(r), 200, true);
    CoinKit::RunUntil(r.rt, [&] { return r.fly->IsDone(); });
    // RunUntil also returns when it runs out of frames, so being done has to be checked
    // separately.
    EXPECT_TRUE(r.fly->IsDone());
    EXPECT_EQ(UserData::GetCoins(), 0);

    UserData::SetCoins(500);
    r.fly->GiveDiamonds(Launcher(r), 200, true);
    CoinKit::RunUntil(r.rt, [&] { return r.fly->IsDone(); });
    EXPECT_EQ(UserData::GetCoins(), 300);
}

TEST(CoinFlyIn, SwitchedOffMidFlightStillPaysEveryCoin) {
    CoinRoot r(10);
    r.OpenPage();
    r.fly->GiveDiamonds(Launcher(r), 450, false);
    Frames(r.rt, 5);
    // Guards the point of the test: if the burst had already landed after 5 frames, switching the
    // page off would prove nothing.
    ASSERT_FALSE(r.fly->IsDone());
    // No frame is stepped after this call, so the coins still in the air have to be credited
    // within Show(false) itself: 10 + 450 = 460.
    r.page->Show(false);
    EXPECT_TRUE(r.fly->IsDone());
    EXPECT_EQ(UserData::GetCoins(), 460);
}

TEST(CoinFlyIn, IconsAreReusedBurstAfterBurst) {
    CoinRoot r(0);
    r.OpenPage();
    Transform* marker = r.counter->GetTarget();
    r.fly->GiveDiamonds(Launcher(r), 30, false);
    CoinKit::RunUntil(r.rt, [&] { return r.fly->IsDone(); });
    // Parked icons are children of the marker, so its child count is the number of icons made so
    // far. The check for exactly 30 also relies on the marker having no other children.
    const int made = marker->childCount();
    EXPECT_EQ(made, 30);
    r.fly->GiveDiamonds(Launcher(r), 20, false);
    // Checked before any frame runs: 20 icons are needed and 30 lie idle, so none may be created.
    EXPECT_EQ(marker->childCount(), made) << "the second burst takes idle icons";
    CoinKit::RunUntil(r.rt, [&] { return r.fly->IsDone(); });
    EXPECT_EQ(UserData::GetCoins(), 50);
}

TEST(CoinCounter, CountsUpByTensThenOnesAndDropsAtOnce) {
    CoinRoot r(100);
    r.OpenPage();
    EXPECT_EQ(r.counter->m_currCoins, 100);
    UserData::SetCoins(150);
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        r.rt.Tick(CoinKit::kFrame);
        // Runs of equal values collapse into one entry, so the list pins the order of the values
        // and not the frame on which each appears.
        if (shown.empty() || shown.back() != r.counter->m_currCoins) shown.push_back(r.counter->m_currCoins);
    }
    // The tens stop at 140 although exactly 10 are missing there: a step of ten needs a gap of
    // more than ten, and the rest goes by ones. That makes 14 steps, which fit in the 20 frames
    // stepped above.
    const std::vector<int> expected{100, 110, 120, 130, 140, 141, 142, 143,
                                    144, 145, 146, 147, 148, 149, 150};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(r.counter->m_text->GetText(), UIDiamondText::GetDiamondText(150, r.counter->m_isNoSpace));

    UserData::SetCoins(20);
    r.rt.Tick(CoinKit::kFrame);
    // A single frame was stepped, so 150 to 20 has to happen in one go; the stepping applies to
    // rises.
    EXPECT_EQ(r.counter->m_currCoins, 20) << "a drop shows at once";

    r.counter->m_dontCount = true;
    UserData::SetCoins(5000);
    r.rt.Tick(CoinKit::kFrame);
    EXPECT_EQ(r.counter->m_currCoins, 5000) << "a counter that does not count jumps";
}

TEST(MoneyText, Formats) {
    // The flag drops the space between the icon and the number; the next line shows the same
    // format without it.
    EXPECT_EQ(UIDiamondText::GetDiamondText(1234567, false), "<sprite=0> 1,234,567");
    EXPECT_EQ(UIDiamondText::GetDiamondText(999, true), "<sprite=0>999");
    EXPECT_EQ(UIDiamondText::GetDiamondText(0, false), "<sprite=0> 0");
    EXPECT_EQ(UIDiamondText::GetPriceText(1500, "+"), "+1,500<sprite=0>");
    EXPECT_EQ(CoinText::GetCoinText(200), "<color=#F8F68C>200<sprite=0></color>");
    // The sign must not count as a digit when the commas are placed.
    EXPECT_EQ(MoneyText::Grouped(-1200), "-1,200");
    EXPECT_EQ(MoneyText::Grouped(100000), "100,000");
    EXPECT_EQ(UIPPText::GetUSDText(99.9f), "99.90<size=50%>USD</size>");
    EXPECT_EQ(UIPPText::GetUSDPlusText(0.03f), "+0.03<size=50%>USD</size>");
    EXPECT_EQ(UIPPText::GetUSDText2(100.0f), "100.00<size=85%> USD</size>");
    // 2.375 is exactly representable as a float, so this is a true half and not a value that
    // happens to lie just above or below it.
    EXPECT_EQ(UIPPText::GetPPCardText(2.375f), "2.38");
    EXPECT_EQ(UIPPText::GetPPCardText(0.0f), "0.00");
    EXPECT_EQ(MoneyText::Format("{0}<size=60%>/{1}</size>", {"7"}), "7<size=60%>/{1}</size>")
        << "a placeholder without an argument stays";
}
