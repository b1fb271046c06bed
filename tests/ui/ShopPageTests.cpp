// The shop through the real game, booted headless at the home page: buttons are pressed by
// taps through the UI event path, as a player would, and what the player would see and what
// is stored are checked.
#include "tests/race/RaceFixture.h"

#include "content/autoplay/ButtonPresser.h"
#include "content/ui/AdOverlay.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/AdsMode.h"
#include "platform/services/Haptics.h"
#include "progress/HomePlayer.h"
#include "progress/LibraryRoomHandler.h"
#include "progress/ShopPurchase.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPlayer.h"
#include "progress/UIShop.h"
#include "progress/UISkinButton.h"
#include "racers/CharacterSkin.h"
#include "racers/ResourcesManager.h"
#include "services/GameManager.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"

using namespace Engine;
using Tab = UITab::Tab;
using Status = UISkinButton::Status;

namespace {

// 0 is a real id, that of the first body, so a missing skin or description needs a value that no
// check here expects. The comparison then fails and the test does not crash.
int IdOf(const CharacterSkin* skin) { return skin && skin->m_desc ? skin->m_desc->m_id : -1000; }

// Scenarios start with OpenShop(), which boots, stores the coins and walks from the home page into
// the shop. Items are then tapped by name, and the small helpers below read back what the page
// shows, while UserData tells what was stored.
class ShopPageTest : public RaceFixture {
protected:
    // The ads mode is set through a static call and would outlast the test that changed it, so the
    // usual mode is put back after each one.
    void TearDown() override { AdsSettings::SetMode(AdsMode::House); }

    // The game at the home page of level 3 with `coins`, then the shop opened from it.
    UIShop* OpenShop(int coins, const std::function<void()>& before = {}) {
        // Order matters here: the boot comes first, then the coins, then `before`, and the shop
        // opens last, so the page is opened on the wallet and ownership that the test asked for.
        // Any step that times out returns null, which the tests assert against.
        Boot(3);
        UserData::SetCoins(coins);
        if (before) before();
        UIHome* home = Ui().GetMenu<UIHome>();
        // Enabled alone is not enough: the page may still be sliding or fading in, so the tap
        // waits until the transition is nearly over.
        if (!RunUntil([&] { return home->IsEnabled() && home->TransitionFactor() > 0.9f; }, 10.0f))
            return nullptr;
        if (!TapButton("ShopButton")) return nullptr;
        UIShop* shop = Ui().GetMenu<UIShop>();
        if (!RunUntil([&] { return shop->IsEnabled() && shop->TransitionFactor() > 0.9f; }, 2.0f))
            return nullptr;
        return shop;
    }
    UIHandler& Ui() { return *UIHandler::I.Get(); }
    // A missing reference counts as not shown. activeInHierarchy() also turns false when a parent
    // is hidden, which is what the player would see.
    bool Shown(const Ref<BuyButtonBehavior>& b) { return b && b->gameObject()->activeInHierarchy(); }
    bool BuyShown(UIShop* shop) { return shop->m_buyButtonObj->activeInHierarchy(); }
    UISkinButton* Item(UIShop* shop, Tab tab, int id) { return shop->GetList(tab)->GetButton(id); }
    int Previewed(UIShop* shop) { return IdOf(shop->m_player->m_skin.Get()); }
    // During a cross-fade the new state is still the next one and the old one is current, so both
    // are asked.
    static bool Plays(const Animator* a, const std::string& state) {
        return a && (a->GetCurrentAnimatorStateInfo(0).IsName(state) ||
                     a->GetNextAnimatorStateInfo(0).IsName(state));
    }
};

} // namespace

TEST_F(ShopPageTest, TheHomePageOpensTheShopAndTheShopLeadsBack) {
    UIShop* shop = OpenShop(0);
    ASSERT_NE(shop, nullptr) << "the home page's shop button opens the shop";
    // The first tab, with the worn colour framed as the current item.
    EXPECT_EQ(shop->m_currTab, Tab::Skin);
    ASSERT_TRUE(shop->m_currSkinButton);
    EXPECT_EQ(shop->m_currSkinButton->m_id, UserData::GetCurrentCol());
    EXPECT_TRUE(shop->m_currSkinButton->m_selectFrame->activeSelf());
    EXPECT_EQ(shop->m_currSkinButton->m_statusText->GetText(), "IN USE");
    // The selected item is already worn, so there is nothing to buy and the small video button
    // stands alone.
    EXPECT_FALSE(BuyShown(shop));
    EXPECT_TRUE(Shown(shop->m_getCoinBehavior));
    EXPECT_FALSE(Shown(shop->m_getCoinBigBehavior));
    EXPECT_EQ(shop->m_smallCoinText->GetText(), "GET <color=#F8F68C>200<sprite=0></color> FREE");
    EXPECT_EQ(Item(shop, Tab::Skin, 11)->m_statusText->GetText(), "<color=#F8F68C>300<sprite=0></color>");
    // The preview stands on its stage, in the store's look, and turns.
    EXPECT_TRUE(shop->m_player->gameObject()->activeInHierarchy());
    EXPECT_EQ(Previewed(shop), UserData::GetCurrentSkin());
    // The turn is judged by the angle changing over ten frames, not by any particular speed.
    const float yaw = shop->m_player->transform()->localEulerAngles().y;
    Frames(10);
    EXPECT_NE(shop->m_player->transform()->localEulerAngles().y, yaw);

    ASSERT_TRUE(TapButton("ExitButton"));
    EXPECT_TRUE(RunUntil([&] { return Ui().GetMenu<UIHome>()->IsEnabled(); }, 2.0f));
    EXPECT_FALSE(shop->IsEnabled());
    EXPECT_FALSE(shop->m_player->gameObject()->activeInHierarchy()) << "the stage goes with the page";

    // The tab is remembered for the next visit.
    ASSERT_TRUE(TapButton("ShopButton"));
    ASSERT_TRUE(RunUntil([&] { return shop->IsEnabled(); }, 2.0f));
    // Any tab but the first will do, since a page that forgot its tab would come back on the first
    // one.
    ASSERT_TRUE(TapButton("WinAnimTabButton"));
    ASSERT_TRUE(TapButton("ExitButton"));
    ASSERT_TRUE(RunUntil([&] { return Ui().GetMenu<UIHome>()->IsEnabled(); }, 2.0f));
    ASSERT_TRUE(TapButton("ShopButton", 3.0f));
    ASSERT_TRUE(RunUntil([&] { return shop->IsEnabled(); }, 2.0f));
    EXPECT_EQ(shop->m_currTab, Tab::Animation);
}

TEST_F(ShopPageTest, ABoughtBodyIsWornInThisRaceAndTheNext) {
    UIShop* shop = OpenShop(1000);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(TapButton("SkinShapeTabButton"));
    EXPECT_EQ(shop->m_currSkinButton->m_id, 0) << "the worn body";
    ASSERT_TRUE(TapButton("SkinButton_4"));
    EXPECT_EQ(Previewed(shop), 4);
    EXPECT_EQ(UserData::GetCurrentSkin(), 0) << "a preview selects nothing";
    EXPECT_TRUE(BuyShown(shop));
    EXPECT_EQ(shop->m_priceText->GetText(), UISkinButton::GetPriceText(600));

    // The counter is static and may already hold purchases made earlier in the same run, so only
    // the difference is checked: 1000 - 600 leaves 400 in the wallet and adds 600 here.
    const int spent = ShopPurchase::_coinsSpent;
    ASSERT_TRUE(TapButton("BuyButton"));
    EXPECT_EQ(UserData::GetCoins(), 400);
    EXPECT_EQ(ShopPurchase::_coinsSpent - spent, 600);
    EXPECT_TRUE(UserData::IsSkinOwned(4));
    EXPECT_EQ(UserData::GetCurrentSkin(), 4);
    // The last body is remembered apart from the current skin. Colours fall back on it when a
    // special skin is worn.
    EXPECT_EQ(UserData::GetOldShapeSkin(), 4);
    EXPECT_EQ(Item(shop, Tab::SkinShape, 4)->m_status, Status::InUse);
    EXPECT_EQ(Item(shop, Tab::SkinShape, 0)->m_status, Status::Use);
    EXPECT_FALSE(BuyShown(shop));
    // Pressed again: nothing more is paid.
    EXPECT_FALSE(Autoplay::FindPressable("BuyButton"));
    ASSERT_TRUE(TapButton("SkinButton_4"));
    EXPECT_EQ(UserData::GetCoins(), 400);

    ASSERT_TRUE(TapButton("ExitButton"));
    ASSERT_TRUE(RunUntil([&] { return Ui().GetMenu<UIHome>()->IsEnabled(); }, 2.0f));
    SkinHandler* runner = P()->m_skinHandler.Get();
    EXPECT_EQ(IdOf(runner->m_skin.Get()), 4) << "the waiting runner";
    // The player keeps its own reference to the renderer, which has to follow the change of body;
    // otherwise it would still point into the previous one.
    EXPECT_EQ(P()->m_skinnedMeshRenderer.Get(), runner->m_skin->m_skinnedMeshRenderer.Get());
    // The runner in the trophy room behind the home page changes too, and idles on.
    LibraryRoomHandler* room = Lm()->m_libraryRoom->GetComponent<LibraryRoomHandler>();
    ASSERT_TRUE(room->m_homePlayer);
    HomePlayer* home = room->m_homePlayer->GetComponent<HomePlayer>();
    // One frame for the home player to take over the new selection.
    Frames(1);
    EXPECT_EQ(IdOf(home->m_skin.Get()), 4);
    // The new body must go on with the idle that m_currAnim names, so the expected state is built
    // from that number.
    EXPECT_TRUE(Plays(home->m_animator.Get(), "WATCH_TV_" + std::to_string(home->m_currAnim)));

    // Kept only to tell the new manager from the old one; it is not followed after the load.
    const LevelManager* old = Lm();
    LevelManager::LoadGame(false);
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old && P(); }, 5.0f));
    Frames(2);
    EXPECT_EQ(IdOf(P()->m_skinHandler->m_skin.Get()), 4) << "the next race's runner";
}

TEST_F(ShopPageTest, TooFewCoinsOfferTheVideoAndTheBuyButtonRefuses) {
    UIShop* shop = OpenShop(150);
    ASSERT_NE(shop, nullptr);
    // 150 coins and a 300-coin colour: the big video button takes the buy button's place.
    ASSERT_TRUE(TapButton("SkinButton_11"));
    // Id 11 is a colour and not a body, so the previewed id is that of the body wearing it.
    EXPECT_EQ(Previewed(shop), UserData::GetOldShapeSkin()) << "a colour is seen on the last body";
    EXPECT_FALSE(BuyShown(shop));
    EXPECT_TRUE(Shown(shop->m_getCoinBigBehavior));
    EXPECT_FALSE(Shown(shop->m_getCoinBehavior));

    // Enough coins: buy is back, the small video button with it.
    UserData::SetCoins(300);
    ASSERT_TRUE(TapButton("SkinButton_12"));
    EXPECT_TRUE(BuyShown(shop));
    EXPECT_TRUE(Shown(shop->m_getCoinBehavior));
    EXPECT_FALSE(Shown(shop->m_getCoinBigBehavior));

    // The wallet shrinks under the open page: buying is refused with the wiggle.
    UserData::SetCoins(100);
    Haptics::ResetCounts();
    ASSERT_TRUE(TapButton("BuyButton"));
    EXPECT_TRUE(shop->m_coinBehavior->IsWiggling());
    EXPECT_EQ(Haptics::Count(HapticType::Failure), 1);
    EXPECT_EQ(UserData::GetCoins(), 100);
    EXPECT_FALSE(UserData::IsColOwned(12));
    // A refusal must neither grant the item nor wear it.
    EXPECT_NE(UserData::GetCurrentCol(), 12);
}

TEST_F(ShopPageTest, OwnedItemsAreWornForFreeAndColoursBelongToBodies) {
    // Ownership is granted before the page opens, so the items are already owned when they are
    // tapped. With 0 coins, any attempt to charge for them would fail.
    UIShop* shop = OpenShop(0, [] {
        UserData::SetColOwned(12, false);
        UserData::SetSkinOwned(20, false, false);
    });
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(TapButton("SkinButton_12"));
    EXPECT_EQ(UserData::GetCurrentCol(), 12);
    EXPECT_EQ(Item(shop, Tab::Skin, 12)->m_status, Status::InUse);
    EXPECT_FALSE(BuyShown(shop));

    // A special skin: no colour is worn on it.
    ASSERT_TRUE(TapButton("SkinButton_20"));
    EXPECT_EQ(UserData::GetCurrentSkin(), 20);
    EXPECT_EQ(Previewed(shop), 20);
    EXPECT_EQ(Item(shop, Tab::Skin, 20)->m_status, Status::InUse);
    // Use stands for owned but not worn: the special skin takes over and the colour stays
    // available.
    EXPECT_EQ(Item(shop, Tab::Skin, 12)->m_status, Status::Use);
    EXPECT_EQ(UserData::GetCoins(), 0);

    // A colour bought on a special skin goes back to the last body, in the new colour.
    UserData::SetCoins(300);
    ASSERT_TRUE(TapButton("SkinButton_11"));
    ASSERT_TRUE(TapButton("BuyButton"));
    EXPECT_EQ(UserData::GetCoins(), 0);
    // The special skin 20 was never stored as the last body, so the colour goes back to body 0.
    EXPECT_EQ(UserData::GetCurrentSkin(), 0);
    EXPECT_EQ(UserData::GetCurrentCol(), 11);
    EXPECT_EQ(Previewed(shop), 0);
    EXPECT_EQ(Item(shop, Tab::Skin, 11)->m_status, Status::InUse);
    EXPECT_EQ(Item(shop, Tab::Skin, 20)->m_status, Status::Use);
    const SkinDesc* colour = shop->m_skinHandler->GetDesc(11);
    // The ids alone could match while the preview still had the old paint, so the material's own
    // colour is compared with the description's.
    EXPECT_EQ(shop->m_player->m_skin->m_skinnedMeshRenderer->material()->color, colour->m_col);
}

TEST_F(ShopPageTest, DancesArePreviewedBoughtAndDanced) {
    UIShop* shop = OpenShop(300);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(TapButton("WinAnimTabButton"));
    EXPECT_TRUE(Plays(shop->m_player->m_animator.Get(), "DANCE_0")) << "the worn dance";
    EXPECT_EQ(Item(shop, Tab::Animation, 0)->m_status, Status::InUse) << "dance 0 is everybody's";
    ASSERT_TRUE(TapButton("DanceSkinButton_2"));
    // A frame for the animator to take up the change; Plays() accepts a dance that is still fading
    // in.
    Frames(1);
    EXPECT_TRUE(Plays(shop->m_player->m_animator.Get(), "DANCE_2"));
    ASSERT_TRUE(TapButton("BuyButton"));
    // The dance costs the whole 300, so 0 shows that it was paid for exactly once.
    EXPECT_EQ(UserData::GetCoins(), 0);
    EXPECT_TRUE(UserData::IsWinAnimOwned(2));
    EXPECT_EQ(UserData::GetCurrentWinAnim(), 2);
    // The race's runner is asked and not the preview: the purchase must reach the dance it will
    // perform.
    EXPECT_EQ(P()->GetWinAnim(), "DANCE_2") << "the runner's dance after a won race";
}

TEST_F(ShopPageTest, ARewardItemShowsLockedAndCannotBeBought) {
    // With 5000 coins a lack of money cannot be the reason for the missing buy button.
    UIShop* shop = OpenShop(5000, [] {
        ResourcesManager::SupplyBoxItem reward;
        reward.m_skinID = 22;
        // The list of box rewards is replaced with this single item, and being in it is what locks
        // skin 22. It has to happen before the shop sets its item states.
        GameManager::I->m_rsManager->m_boxItems = {reward};
    });
    ASSERT_NE(shop, nullptr);
    UISkinButton* item = Item(shop, Tab::Skin, 22);
    EXPECT_EQ(item->m_status, Status::Locked);
    EXPECT_TRUE(item->m_lockedIcon->activeSelf());
    EXPECT_EQ(item->m_statusText->GetText(), "");
    ASSERT_TRUE(TapButton("SkinButton_22"));
    EXPECT_EQ(Previewed(shop), 22) << "it can be looked at";
    EXPECT_FALSE(BuyShown(shop));
    EXPECT_EQ(UserData::GetCoins(), 5000);
    EXPECT_FALSE(UserData::IsSkinOwned(22));
}

TEST_F(ShopPageTest, AVideoPaysTwoHundredCoinsThatCanBuyTheItemShown) {
    UIShop* shop = OpenShop(150);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(TapButton("SkinButton_11"));
    ASSERT_TRUE(TapButton("BigGetCoinsButton"));
    // The card must be seen to open first. Otherwise the next wait, for the end of the countdown,
    // could pass before any countdown had begun.
    ASSERT_TRUE(
        RunUntil([] { return Content::AdOverlay::I && Content::AdOverlay::I->IsPresenting(); }, 2.0f));
    ASSERT_TRUE(RunUntil([] { return !Content::AdOverlay::I->IsCounting(); }, 10.0f));
    Frames(2);
    ASSERT_TRUE(TapButton(Content::AdOverlay::CLOSE_BUTTON));
    // Buying becomes possible with the reward, 150 + 200 = 350 against a price of 300, which swaps
    // the big video button for the small one.
    ASSERT_TRUE(RunUntil([&] { return BuyShown(shop); }, 3.0f));
    EXPECT_FALSE(Shown(shop->m_getCoinBigBehavior));
    EXPECT_TRUE(Shown(shop->m_getCoinBehavior));
    // The coins fly in, so the wallet is awaited at its full 350 before buying; 350 - 300 then
    // leaves the 50 checked below.
    ASSERT_TRUE(RunUntil([&] { return shop->m_coinHanlder->IsDone() && UserData::GetCoins() == 350; }, 5.0f));
    ASSERT_TRUE(TapButton("BuyButton"));
    EXPECT_EQ(UserData::GetCoins(), 50);
    EXPECT_TRUE(UserData::IsColOwned(11));

    // No video to be had: the button shakes and nothing is paid.
    AdsSettings::SetMode(AdsMode::Never);
    Frames(2);
    ASSERT_TRUE(TapButton("GetCoinsButton"));
    EXPECT_TRUE(shop->m_getCoinBehavior->IsWiggling());
    // Long enough for a wrongly started payment to reach the wallet before the sum is compared.
    Frames(120);
    EXPECT_EQ(UserData::GetCoins(), 50);
}
