// The reward pages through their own layouts: the supply box offering an item for a video
// and presenting a won one (coins doubled by a video), the progress reward filling up and
// handing over, the key boxes spending the stored keys with the first box and moving the
// cash where it was promised, and the mystery chest's fallback to coins.
#include "RewardKit.h"

#include "modes/UIKeys.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Image.h"
#include "progress/UIBoxNode.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIMysteryChest.h"
#include "progress/UIPPAdd.h"
#include "progress/UIProgressReward.h"
#include "progress/UISupplyBox.h"
#include "ui/BuyButtonBehavior.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace RewardKit;

namespace {

// Looks the page up on each call, because each RewardRoot builds its own; a pointer kept from one
// test would not fit the next.
UISupplyBox* Box() { return UISupplyBox::I.Get(); }

} // namespace

// ---------------------------------------------------------------- supply box

TEST(SupplyBox, AVideoGetsTheOfferedSkinAndUseItWearsIt) {
    // Follows an offered item, which has to be earned, unlike the won items of ShowUnlocked. The
    // skin passes through three states: not owned while the video plays, owned but not worn after
    // it, worn once the player chooses to.
    RewardRoot r;
    r.videos.video.ready = true;
    UserData::SetSupplyBoxItem(2);
    Box()->ShowItem(Skin(21));
    r.Frames(30);
    EXPECT_TRUE(Showing(Box()->m_surpriseBox));
    EXPECT_FALSE(Showing(Box()->m_useItBox));
    EXPECT_EQ(CoinKit::TextOf(Box()->m_giftTitleText), "YOU GOT A NEW SKIN!");
    EXPECT_EQ(CoinKit::TextOf(Box()->m_giftText), "NEW SKIN");

    r.Press(Box(), "GetItWithAdButton");
    // ASSERT, since the Watch below only means something if a video was really started by the
    // press.
    ASSERT_EQ(r.videos.video.shown, 1);
    EXPECT_FALSE(UserData::IsSkinOwned(21)) << "not before the video has been watched";
    r.Watch(true);
    EXPECT_TRUE(UserData::IsSkinOwned(21));
    EXPECT_FALSE(UserData::IsCurrentSkin(21)) << "owned, not worn yet";
    // The stored index rises with the grant, from 2 to 3. The later check for 3 makes sure that
    // the choice to wear the skin does not raise it a second time and so pass over an item.
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 3);
    EXPECT_TRUE(Showing(Box()->m_useItBox));
    EXPECT_TRUE(Box()->IsEnabled()) << "the page stays for the choice";

    r.Press(Box(), "UseItButton");
    EXPECT_TRUE(UserData::IsCurrentSkin(21));
    EXPECT_FALSE(Box()->IsEnabled());
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 3) << "the index rose once";
}

// Two different ways to get nothing. A press with no video ready keeps the page open, so the
// player can still decide, and answers with a wiggle and one failure pulse. Declining closes the
// page and moves the stored index from 0 to 1, though the dance stays locked.
TEST(SupplyBox, RefusedOrDeclinedOffersGiveNothing) {
    RewardRoot r; // no video ready
    UserData::SetSupplyBoxItem(0);
    Box()->ShowItem(Dance(6));
    r.Frames(30);
    EXPECT_EQ(CoinKit::TextOf(Box()->m_giftText), "NEW DANCE");
    r.Press(Box(), "GetItWithAdButton");
    EXPECT_TRUE(Box()->m_getItBehavior->IsWiggling());
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticType::Failure), 1);
    EXPECT_TRUE(Box()->IsEnabled());
    EXPECT_FALSE(UserData::IsWinAnimOwned(6));

    r.Press(Box(), "NoThanksButton");
    EXPECT_FALSE(Box()->IsEnabled());
    EXPECT_FALSE(UserData::IsWinAnimOwned(6));
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 1) << "declining moves on to the next item";

    // Nothing to offer: the page stays shut.
    Box()->ShowItem(std::nullopt);
    // Both entry points take an empty optional, as when the lists have nothing left to give;
    // neither may open a page without content.
    Box()->ShowUnlocked(std::nullopt);
    r.Frames(2);
    EXPECT_FALSE(Box()->IsEnabled());
}

// The wallet goes 100, then 400 as the first 300 land, then 700 after the video. The text shows
// the doubled total of 600, but just the second 300 are still to be paid; crediting the text's
// figure would end at 1000.
TEST(SupplyBox, WonCoinsLandOnceAndAVideoDoublesThem) {
    RewardRoot r(100);
    r.videos.video.ready = true;
    Box()->ShowUnlocked(Coins(300));
    r.Frames(2);
    EXPECT_TRUE(Showing(Box()->m_coinBox));
    EXPECT_FALSE(Showing(Box()->m_3dHolder));
    EXPECT_EQ(CoinKit::TextOf(Box()->m_coinsAddedText), "<color=#F8F68C>+300<sprite=0></color>");
    EXPECT_LT(UserData::GetCoins(), 400) << "paid as the coins land";
    // Lets the first burst land before claiming, so the 400 checked next is the plain prize
    // without any part of the bonus.
    r.RunUntil([] { return Box()->m_coinHandler->IsDone(); });
    EXPECT_EQ(UserData::GetCoins(), 400);

    r.Press(Box(), "ClaimWithAdButton");
    r.Watch(true);
    EXPECT_EQ(CoinKit::TextOf(Box()->m_coinsAddedText), "<color=#F8F68C>+600<sprite=0></color>");
    // Read before the page closes, so that the check below ties the single step of the index to
    // the closing and does not depend on a starting value.
    const int index = UserData::GetSupplyBoxItem();
    r.RunUntil([] { return !Box()->IsEnabled(); });
    EXPECT_EQ(UserData::GetCoins(), 700);
    EXPECT_EQ(UserData::GetSupplyBoxItem(), index + 1);
    // One more second of frames, to catch a second payment that arrives after the page has closed.
    r.Frames(60);
    EXPECT_EQ(UserData::GetCoins(), 700) << "doubled once";
}

TEST(SupplyBox, AWonSkinOrDanceIsOwnedAsSoonAsItIsShown) {
    RewardRoot r;
    Box()->ShowUnlocked(Skin(23));
    r.Frames(2);
    // No button has been pressed yet: a won item is granted on being shown, so the buttons decide
    // just whether it is worn.
    EXPECT_TRUE(UserData::IsSkinOwned(23));
    EXPECT_TRUE(Showing(Box()->m_useItBox));
    EXPECT_FALSE(Showing(Box()->m_coinBox));
    r.Frames(30);
    r.Press(Box(), "NoThanksButton");
    EXPECT_FALSE(Box()->IsEnabled());
    EXPECT_FALSE(UserData::IsCurrentSkin(23));

    // Opens the same page again with the other kind of item, so nothing of the declined skin may
    // linger.
    Box()->ShowUnlocked(Dance(5));
    r.Frames(30);
    EXPECT_TRUE(UserData::IsWinAnimOwned(5));
    r.Press(Box(), "UseItButton");
    EXPECT_TRUE(UserData::IsCurrentWinAnim(5));
}

// ---------------------------------------------------------------- progress reward

TEST(ProgressReward, PercentagesRoundHalvesToEven) {
    // The case that settles the rounding is 0.125: it is exact in binary and gives 12.5, which
    // goes down to the even 12 where ordinary rounding would give 13. The thirds are no halves and
    // go to the nearest, 33 and 67.
    for (const auto& [fill, text] : std::vector<std::pair<float, std::string>>{{0.0f, "0%"},
                                                                               {0.2f, "20%"},
                                                                               {1.0f / 3.0f, "33%"},
                                                                               {2.0f / 3.0f, "67%"},
                                                                               {0.125f, "12%"},
                                                                               {1.0f, "100%"}})
        EXPECT_EQ(UIProgressReward::GetPercentageText(fill), text) << fill;
}

// Starts at 80 percent so that a single gain fills the meter, then follows the hand-over: the
// index moves on from 1 to 2, the fill returns to 0 and the supply box opens with the same skin.
TEST(ProgressReward, AFullMeterHandsTheItemToTheSupplyBox) {
    RewardRoot r;
    UIProgressReward* page = UIProgressReward::I.Get();
    UserData::SetProgressItem(1);
    UserData::AddProgressItemPer(0.8f);
    page->ShowItem(Skin(9));
    r.Frames(2);
    EXPECT_EQ(CoinKit::TextOf(page->m_percentageText), "80%");
    EXPECT_EQ(CoinKit::TextOf(page->m_giftText), "NEW SKIN");
    std::vector<float> meter;
    // The predicate also records the meter before each frame, which lets the test judge the whole
    // movement afterwards and not just its end.
    r.RunUntil([&] {
        meter.push_back(page->m_meter->fillAmount());
        return !page->IsEnabled();
    });
    EXPECT_TRUE(std::is_sorted(meter.begin(), meter.end()));
    // A value between 0.85 and 0.95 must turn up on the way from 0.8 to 1.0; a jump would leave
    // none.
    EXPECT_TRUE(std::any_of(meter.begin(), meter.end(), [](float f) { return f > 0.85f && f < 0.95f; }))
        << "the meter grows, it does not jump";
    EXPECT_EQ(CoinKit::TextOf(page->m_percentageText), "100%");
    EXPECT_EQ(UserData::GetProgressItem(), 2);
    EXPECT_FLOAT_EQ(UserData::GetProgressItemPer(), 0.0f);
    ASSERT_TRUE(Box()->IsEnabled()) << "the filled item is offered";
    // The stored index already points to the next item by now, so the box must have been given the
    // filled item itself and not have looked it up again.
    EXPECT_EQ(Box()->m_supplyBoxItem.m_skinID, 9);
    EXPECT_TRUE(Showing(Box()->m_surpriseBox));
}

// The counterpart of a full meter: from an empty fill a dance gains one third, so the index stays
// at 0, the supply box stays shut and the page waits for a tap.
TEST(ProgressReward, ADanceFillsAThirdAndATapGoesOn) {
    RewardRoot r;
    UIProgressReward* page = UIProgressReward::I.Get();
    page->ShowItem(Dance(6));
    EXPECT_FALSE(Showing(page->m_tapToContinueText));
    r.RunUntil([&] { return Showing(page->m_tapToContinueText); });
    EXPECT_EQ(CoinKit::TextOf(page->m_percentageText), "33%");
    // The stored fill is the exact third and not the rounded 33 percent of the text; were the
    // rounded value stored, three gains would stop at 99.
    EXPECT_NEAR(UserData::GetProgressItemPer(), 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(UserData::GetProgressItem(), 0);
    EXPECT_FALSE(Box()->IsEnabled());
    r.Press(page, "TapToContinueButton");
    EXPECT_FALSE(page->IsEnabled());
}

// ---------------------------------------------------------------- key boxes

namespace {

// The keys and the cash switch have to be set before this call, as the page sets itself up from
// them when it opens.
UIBoxUnlock* OpenBoxes(RewardRoot& r) {
    r.ui().GotoMenu<UIBoxUnlock>();
    r.Frames(30);
    return r.ui().GetMenu<UIBoxUnlock>();
}

// Counts from 0, while the button names count from 1: box 4 is pressed as BoxButton5.
UIBoxNode* BoxAt(UIBoxUnlock* page, size_t i) { return page->m_boxs[i].Get(); }

// Skips empty references, so a missing key icon counts as not lit.
int KeysLit(UIBoxUnlock* page) {
    return static_cast<int>(std::count_if(page->m_keys.begin(), page->m_keys.end(),
                                          [](const Engine::Ref<UIKey>& k) { return k && k->IsShown(); }));
}

} // namespace

// Tells two key counts apart: the stored one in UserData, which drops to 0 with the first box, and
// m_currkeys of the page, which pays for the three picks. Because the stored keys go at once,
// closing the page after one box cannot give the player the same keys again.
TEST(BoxUnlock, TheFirstBoxSpendsTheStoredKeysAndEachBoxOneKeyOfThePage) {
    RewardRoot r(0);
    UserData::SetKeys(3);
    UIBoxUnlock* page = OpenBoxes(r);
    EXPECT_EQ(page->m_currkeys, 3);
    EXPECT_EQ(KeysLit(page), 3);
    EXPECT_EQ(CoinKit::TextOf(page->m_bestPrizeText), "BEST PRIZE: <color=#F8F68C>1500<sprite=0></color>");

    int prizes = 0;
    // Picks the middle, first and last positions, out of order, so that neither the prize nor the
    // button can depend on opening the boxes in sequence.
    for (size_t i : {4u, 0u, 8u}) {
        // Noted before the press, while the box still holds what it was dealt; the sum is compared
        // with the wallet at the end.
        prizes += BoxAt(page, i)->m_coins;
        r.Press(page, "BoxButton" + std::to_string(i + 1));
        EXPECT_TRUE(BoxAt(page, i)->m_isOpened);
        EXPECT_EQ(UserData::GetKeys(), 0) << "spent with the first box: leaving cannot bring them back";
    }
    EXPECT_EQ(page->m_currkeys, 0);
    EXPECT_EQ(KeysLit(page), 0);
    // A fourth press with no key left must neither open the box nor take the count below 0.
    r.Press(page, "BoxButton2"); // no key left
    EXPECT_FALSE(BoxAt(page, 1)->m_isOpened);

    r.RunUntil([&] { return Showing(page->m_moreKeysHolder); });
    // The wallet began at 0, so it has to match the three prizes exactly. It is read only once the
    // offer of keys is up, as the coins need time to arrive.
    EXPECT_EQ(UserData::GetCoins(), prizes) << "every opened box paid, once";
    EXPECT_FALSE(Showing(page->m_keyHolder));
    EXPECT_TRUE(page->IsEnabled()) << "three more keys are on offer";
}

// Plays both rounds of keys. The first time the keys run out the page offers three more for a
// video; the second time it closes by itself, so at most six of the nine boxes can be opened in
// one showing.
TEST(BoxUnlock, ThreeMoreKeysForAVideoThenThePageCloses) {
    RewardRoot r;
    r.videos.video.ready = true;
    UserData::SetKeys(3);
    UIBoxUnlock* page = OpenBoxes(r);
    for (int i = 1; i <= 3; ++i)
        r.Press(page, "BoxButton" + std::to_string(i));
    r.RunUntil([&] { return Showing(page->m_moreKeysHolder); });
    r.Press(page, "MoreKeysWithAdButton");
    r.Watch(true);
    // The new keys are stored as well as shown on the page, and the first box of the second round
    // spends the stored ones again.
    EXPECT_EQ(UserData::GetKeys(), 3);
    EXPECT_EQ(page->m_currkeys, 3);
    EXPECT_EQ(KeysLit(page), 3);
    EXPECT_TRUE(Showing(page->m_keyHolder));
    // Boxes 1 to 3 are open already, so the second round has to use others.
    for (int i = 4; i <= 6; ++i)
        r.Press(page, "BoxButton" + std::to_string(i));
    EXPECT_EQ(UserData::GetKeys(), 0);
    r.RunUntil([&] { return !page->IsEnabled(); });
    EXPECT_FALSE(page->IsEnabled()) << "no second offer of keys";
}

TEST(BoxUnlock, WithCashShownNineDistinctPrizesAndThePromisedBoxHoldsTheCash) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        RewardRoot r;
        // Seeded after the root is built and before the page opens, so the dealing of the boxes
        // starts from a known state. Several seeds put the cash in different places.
        Engine::Random::InitState(seed);
        UserData::SetShowPaypal(true);
        UserData::SetKeys(3);
        UIBoxUnlock* page = OpenBoxes(r);
        std::vector<int> coins;
        int cash = 0;
        for (const auto& b : page->m_boxs) {
            if (b->IsPP())
                ++cash;
            else
                coins.push_back(b->m_coins);
        }
        std::sort(coins.begin(), coins.end());
        // Sorted first, as the dealing order is random. Eight coin prizes and one cash box make
        // nine, and the comparison also rules out a repeated amount.
        EXPECT_EQ(coins, (std::vector<int>{110, 120, 130, 140, 150, 160, 170, 500}));
        EXPECT_EQ(cash, 1);
        // ASSERT, because m_ppBox is followed through its pointer below.
        ASSERT_TRUE(page->m_ppBox);
        EXPECT_EQ(CoinKit::TextOf(page->m_bestPrizeText), "BEST PRIZE: <sprite=2>");

        // The cash is promised to the pick made with three keys left: the very first.
        page->m_shouldGetPP = true;
        // Compared with the keys left at the time of the pick, so 3 means the first pick, 2 would
        // mean the second and 1 the third.
        page->m_ppShowBoxIndex = 3;
        UIBoxNode* cashBox = page->m_ppBox.Get();
        // Chooses a box that does not hold the cash: box 0, or box 1 if the cash lies in box 0.
        // Otherwise nothing would have to be moved and the swap would go untested.
        const size_t pick = cashBox == BoxAt(page, 0) ? 1 : 0;
        // Read before the press, since opening the box exchanges its contents with those of the
        // cash box.
        const int coinsInPick = BoxAt(page, pick)->m_coins;
        r.Press(page, "BoxButton" + std::to_string(pick + 1));
        EXPECT_TRUE(BoxAt(page, pick)->IsPP());
        // Together with the line above this shows a swap and not a copy: one box has the cash, and
        // the amount it replaced is still on the page to be won.
        EXPECT_EQ(cashBox->m_coins, coinsInPick) << "the coins went to the cash box";
        EXPECT_TRUE(UIPPAdd::I->IsEnabled());
        // Cleared once the cash has been given, so that a later pick cannot be promised it again.
        EXPECT_FALSE(page->m_ppBox);
        // Boxes wait while the cash page is up.
        r.Press(page, "BoxButton" + std::to_string(pick + 2));
        // pick + 1 is the neighbour of the opened box, still closed. Two keys remain, so it is the
        // open cash page that holds the press back and not a lack of keys.
        EXPECT_FALSE(BoxAt(page, pick + 1)->m_isOpened);
    }
}

// ---------------------------------------------------------------- mystery chest

TEST(MysteryChest, OpensForAVideoAndWithNothingLeftToWinGivesCoins) {
    // Begins with no video ready, so the first press must leave the chest unopened and its buttons
    // in place for another try. After the second press and a watched video, the empty lucky list
    // leaves CHEST_COINS as the prize: 50 + 1000 = 1050.
    RewardRoot r(50); // no lucky items at all
    UIMysteryChest* chest = UIMysteryChest::I.Get();
    r.ui().GotoMenu<UIMysteryChest>();
    r.Frames(30);
    r.Press(chest, "OpenWithAdButton");
    EXPECT_TRUE(chest->m_videoAdBehavior->IsWiggling()) << "no video ready";
    EXPECT_TRUE(Showing(chest->m_buttonHolder));

    r.videos.video.ready = true;
    r.Press(chest, "OpenWithAdButton");
    r.Watch(true);
    EXPECT_FALSE(Showing(chest->m_buttonHolder));
    // The chest opens over a number of frames before it hands the prize to the supply box, so the
    // test waits for that page instead of counting frames.
    r.RunUntil([&] { return Box()->IsEnabled(); });
    EXPECT_FALSE(chest->IsEnabled());
    EXPECT_EQ(Box()->m_supplyBoxItem.m_coins, UIMysteryChest::CHEST_COINS);
    // The coins are credited as they land, so the wallet is read after the fly-in has finished.
    r.RunUntil([] { return Box()->m_coinHandler->IsDone(); });
    EXPECT_EQ(UserData::GetCoins(), 1050);
}

// Both outcomes have to appear within 16 seeds. With an even chance, all 16 would fall on the same
// side about once in 32768 times, and since the seeds are fixed the result does not vary from run
// to run.
TEST(MysteryChest, ALuckyItemOrHalfTheTimeCoins) {
    int skins = 0, coins = 0;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        RewardRoot r;
        r.rs->m_luckyItems = {Skin(23)};
        r.videos.video.ready = true;
        // Seeded after the root is built, so that random numbers drawn during its set-up cannot
        // shift the draw.
        Engine::Random::InitState(seed);
        r.ui().GotoMenu<UIMysteryChest>();
        r.Frames(30);
        r.Press(UIMysteryChest::I.Get(), "OpenWithAdButton");
        r.Watch(true);
        r.RunUntil([&] { return Box()->IsEnabled(); });
        // A reference into the page, good only while this round's RewardRoot lives; it must not be
        // carried out of the loop body.
        const Item& got = Box()->m_supplyBoxItem;
        if (got.m_skinID == 23) {
            ++skins;
            EXPECT_TRUE(UserData::IsSkinOwned(23));
        } else {
            ++coins;
            EXPECT_EQ(got.m_coins, 1000);
            // The coin prize must come without a skin id, otherwise the supply box would hold two
            // prizes at once.
            EXPECT_EQ(got.m_skinID, -1);
        }
    }
    EXPECT_GT(skins, 0);
    EXPECT_GT(coins, 0);
}
