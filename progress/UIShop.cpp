/*
 * Lets the player preview, select and buy items on tabs, and earn coins from a rewarded video.
 * ShowTab rebuilds what a tab shows and marks the item in use. SelectButton previews any item but
 * writes only owned ones to the store, then decides between the buy button and the coin buttons.
 * Buy and GetFreeCoins act on the m_currSkinButton it leaves behind. Leaving closes the page and
 * dresses the waiting runner from the store.
 */
#include "progress/UIShop.h"

#include "platform/runtime/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "progress/ShopPurchase.h"
#include "progress/SkinDesc.h"
#include "progress/SkinHandler.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPlayer.h"
#include "progress/UISkinButton.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "racers/ResourcesManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/theLocalizer.h"

// Sections: set-up and showing | tabs | items | buying | free coins | leaving

using Tab = UITab::Tab;

// ---------------------------------------------------------------- set-up and showing

void UIShop::Awake() {
    UIPage::Awake();
    // Lists and tabs that are already assigned are kept; otherwise they are searched for among the
    // children, with inactive ones included because hidden tabs count too.
    if (m_buttonLists.empty())
        for (UISkinButtonList* list : gameObject()->GetComponentsInChildren<UISkinButtonList>(true))
            m_buttonLists.emplace_back(list);
    if (m_tabButtons.empty())
        for (UITabButton* tab : gameObject()->GetComponentsInChildren<UITabButton>(true))
            m_tabButtons.emplace_back(tab);
    for (const Engine::Ref<UISkinButtonList>& list : m_buttonLists)
        if (list) list->SetUp(m_skinHandler.Get());
    // A win dance that no button has (an older or edited save) goes back to the first.
    if (UISkinButtonList* dances = GetList(Tab::Animation);
        dances && !dances->GetButton(UserData::GetCurrentWinAnim()))
        UserData::SetCurrentWinAnim(0);
    // Both coin buttons show the same reward. The small one puts it in place of the first "{0}",
    // three characters, of the translated text, and falls back to the bare number when there is no
    // translation.
    const std::string price = UISkinButton::GetPriceText(VIDEO_REWARED_COINS);
    if (QVText* small = m_smallCoinText.Get()) {
        std::string text = theLocalizer::I()->GetText(GET_FREE_COINS_TEXT);
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, price);
        small->SetText(text.empty() ? price : text);
    }
    if (QVText* big = m_bigCoinText.Get()) big->SetText(price);
}

void UIShop::Enable(bool bEnable) {
    UIPage::Enable(bEnable);
    // The preview is drawn by its own camera, not by the page's fade: it goes at once.
    if (!bEnable) ShowPreview(false);
}

void UIShop::OnEnable() {
    ShowPreview(true);
    if (UIPlayer* player = m_player.Get()) player->SetSkinToDefault();
    // SetTab ignores the tab that is already current, so a page shown again has to call ShowTab
    // itself to be refreshed.
    if (m_currTab == Tab::Invalid)
        SetTab(Tab::Skin);
    else
        ShowTab();
}

void UIShop::OnDisable() { ShowPreview(false); }

// Runs from Enable, OnEnable and OnDisable, so a repeated call must do no harm: the stage is
// switched only when its state differs.
void UIShop::ShowPreview(bool show) {
    UIPlayer* player = m_player.Get();
    if (!player) return;
    // The preview's stage: the model with its camera.
    Engine::Transform* stage = player->transform()->parent();
    Engine::GameObject* go = stage ? stage->gameObject() : player->gameObject();
    if (go->activeSelf() != show) go->SetActive(show);
}

// Looked up on first use and then kept. The result is null as long as there is no game manager,
// and a later call tries again.
ResourcesManager* UIShop::Resources() {
    if (!m_rsManager)
        if (GameManager* gm = GameManager::I.Get()) m_rsManager = gm->m_rsManager.Get();
    return m_rsManager.Get();
}

// The first list made for the tab wins; null when there is none, so callers must check.
UISkinButtonList* UIShop::GetList(Tab tab) const {
    for (const Engine::Ref<UISkinButtonList>& list : m_buttonLists)
        if (list && list->m_tab == tab) return list.Get();
    return nullptr;
}

void UIShop::RefreshButtons() {
    if (UISkinButtonList* list = CurrentList()) list->UpdateStatus(Resources());
}

void UIShop::ShowBuy(bool show) {
    if (Engine::GameObject* buy = m_buyButtonObj.Get()) buy->SetActive(show);
}

// ---------------------------------------------------------------- tabs

void UIShop::SetTab(Tab tab) {
    if (tab == m_currTab) return;
    m_currTab = tab;
    ShowTab();
}

// Puts the model back to what the store holds, dropping a preview of something not owned. The
// dance comes last because resetting the skin starts an idle.
void UIShop::PreviewCurrentTab() {
    UIPlayer* player = m_player.Get();
    if (!player) return;
    player->SetSkinToDefault();
    if (m_currTab == Tab::Animation) player->SetWinAnim();
}

// Called for a new tab and for a page shown again. The button statuses are refreshed before the
// one in use is looked up, and the old selection is cleared before m_currSkinButton is replaced,
// or two buttons would stay marked.
void UIShop::ShowTab() {
    PreviewCurrentTab();
    for (const Engine::Ref<UITabButton>& t : m_tabButtons)
        if (t) t->SetActiveTab(m_currTab);
    for (const Engine::Ref<UISkinButtonList>& list : m_buttonLists)
        if (list) list->SetActiveTab(m_currTab);
    for (const Engine::Ref<Engine::GameObject>& icon : m_animIcons)
        if (icon) icon->SetActive(m_currTab == Tab::Animation);
    RefreshButtons();
    if (UISkinButton* old = m_currSkinButton.Get()) old->SetSelected(false);
    UISkinButtonList* list = CurrentList();
    m_currSkinButton = list ? list->GetInUseButton() : nullptr;
    if (UISkinButton* current = m_currSkinButton.Get()) current->SetSelected(true);
    // The selection is now the item in use, if any, so there is nothing to buy: the buy button and
    // the big coin button go, and the small one returns.
    ShowBuy(false);
    if (BuyButtonBehavior* small = m_getCoinBehavior.Get()) small->gameObject()->SetActive(true);
    if (BuyButtonBehavior* big = m_getCoinBigBehavior.Get()) big->gameObject()->SetActive(false);
}

// Only buttons of the current tab that have a plain price count; an item costing exactly `coins`
// is included.
std::vector<UISkinButton*> UIShop::AffordableButtons(int coins) const {
    std::vector<UISkinButton*> out;
    if (UISkinButtonList* list = CurrentList())
        for (const Engine::Ref<UISkinButton>& ref : list->m_buttons)
            if (UISkinButton* b = ref.Get();
                b && b->m_status == UISkinButton::Status::Price && b->m_price <= coins)
                out.push_back(b);
    return out;
}

// ---------------------------------------------------------------- items

void UIShop::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (!button) return;
    // Tabs and the exit are matched by their full name. Item, buy and coin buttons are matched by
    // a part of it, so a numbered copy such as "SkinButton (3)" works too.
    const std::string& name = button->gameObject()->name();
    if (name == "SkinTabButton") {
        SetTab(Tab::Skin);
    } else if (name == "WinAnimTabButton") {
        SetTab(Tab::Animation);
    } else if (name == "SkinShapeTabButton") {
        SetTab(Tab::SkinShape);
    } else if (name.find("SkinButton") != std::string::npos) {
        SelectButton(button->GetComponent<UISkinButton>());
    } else if (name.find("BuyButton") != std::string::npos) {
        Buy();
    } else if (name.find("GetCoinsButton") != std::string::npos) {
        GetFreeCoins();
    } else if (name == "ExitButton") {
        Leave();
    }
}

// Selecting is a preview first: the model changes for any item, locked ones included, but the
// store changes only for an owned one. Selecting the current button again does nothing.
void UIShop::SelectButton(UISkinButton* b) {
    if (!b || b == m_currSkinButton.Get()) return;
    if (UISkinButton* old = m_currSkinButton.Get()) old->SetSelected(false);
    m_currSkinButton = b;
    if (QVText* price = m_priceText.Get()) price->SetText(UISkinButton::GetPriceText(b->m_price));
    b->SetSelected(true);
    // A first guess that also shows the button for owned items; it is hidden again below for those
    // and for items the player cannot afford.
    ShowBuy(!b->IsLocked());

    UIPlayer* player = m_player.Get();
    const bool owned = b->IsOwned();
    switch (m_currTab) {
    case Tab::SkinShape:
        if (player) player->SetSkin(b->m_id);
        if (owned) UserData::SetCurrentSkin(b->m_id, true);
        break;
    case Tab::Animation:
        if (player) player->SetWinAnim(b->m_id);
        if (owned) UserData::SetCurrentWinAnim(b->m_id);
        break;
    case Tab::Skin:
        if (b->IsColorSkin()) {
            // A colour is seen on the last body worn; choosing an owned one wears both.
            const int shape = UserData::GetOldShapeSkin();
            if (player) player->SetSkin(shape, b->m_id);
            if (owned) {
                UserData::SetCurrentCol(b->m_id);
                // The body is written only if the handler knows it as a shape; otherwise just the
                // colour changes and the current skin stays.
                if (m_skinHandler && m_skinHandler->IsShapeSkin(shape)) UserData::SetCurrentSkin(shape, true);
            }
        } else {
            if (player) player->SetSkin(b->m_id);
            if (owned) UserData::SetCurrentSkin(b->m_id, false);
        }
        break;
    default: break;
    }
    // The store has just changed, so the statuses are read afresh to move the in-use mark to this
    // button.
    if (owned) {
        RefreshButtons();
        ShowBuy(false);
    }
    // Only an item that could be bought can be too dear. With 300 coins and a price of 500 the buy
    // button gives way to the big coin button; with 500 coins it stays, beside the small one.
    // Owned and locked items get the small one.
    const bool buyShown = m_buyButtonObj && m_buyButtonObj->activeSelf();
    const bool short_ = buyShown && UserData::GetCoins() < b->m_price;
    if (short_) ShowBuy(false);
    if (BuyButtonBehavior* big = m_getCoinBigBehavior.Get()) big->gameObject()->SetActive(short_);
    if (BuyButtonBehavior* small = m_getCoinBehavior.Get()) small->gameObject()->SetActive(!short_);
}

// ---------------------------------------------------------------- buying

void UIShop::Buy() {
    // Buys the selected item. Owned, locked or missing selections are ignored without a sign,
    // while too few coins make the coin display wiggle.
    UISkinButton* b = m_currSkinButton.Get();
    if (!b || b->IsOwned() || b->IsLocked()) return;
    if (UserData::GetCoins() < b->m_price) {
        if (BuyButtonBehavior* wiggle = m_coinBehavior.Get()) wiggle->StartBehaviour();
        return;
    }
    UIPlayer* player = m_player.Get();
    // Special stands unless a case below applies, which leaves it for the items of the skin tab
    // that are not colours.
    ShopPurchase::Item item = ShopPurchase::Item::Special;
    // -1 asks for no change of body. Only a colour can set it, to the last shape worn, so that
    // colour and body go on together.
    int shapeAfter = -1;
    if (m_currTab == Tab::SkinShape) {
        item = ShopPurchase::Item::Shape;
    } else if (m_currTab == Tab::Animation) {
        item = ShopPurchase::Item::Dance;
    } else if (b->IsColorSkin()) {
        item = ShopPurchase::Item::Colour;
        const int shape = UserData::GetOldShapeSkin();
        if (m_skinHandler && m_skinHandler->IsShapeSkin(shape)) shapeAfter = shape;
    }
    // The purchase itself can still refuse; the page then stays as it was, with the item still
    // selected and for sale.
    if (!ShopPurchase::Buy(item, b->m_id, b->m_price, shapeAfter)) {
        if (BuyButtonBehavior* wiggle = m_coinBehavior.Get()) wiggle->StartBehaviour();
        return;
    }
    ShowBuy(false);
    if (player) {
        switch (item) {
        // The skin is read after the purchase, so the colour is shown on the body the store holds
        // now.
        case ShopPurchase::Item::Colour: player->SetSkin(UserData::GetCurrentSkin(), b->m_id); break;
        case ShopPurchase::Item::Dance: player->SetWinAnim(b->m_id); break;
        default: player->SetSkin(b->m_id); break;
        }
    }
    Engine::Haptics::Success();
    RefreshButtons();
}

// ---------------------------------------------------------------- free coins

void UIShop::GetFreeCoins() {
    // Both coin buttons are told to wiggle, so it does not matter which of them is showing.
    auto refuse = [this] {
        for (BuyButtonBehavior* w : {m_getCoinBehavior.Get(), m_getCoinBigBehavior.Get()})
            if (w) w->StartBehaviour();
    };
    QVAdsHandler* ads = QVAdsHandler::Instance();
    GameManager* gm = GameManager::I.Get();
    if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
        refuse();
        return;
    }
    Engine::Ref<UIShop> self(this);
    const bool started = gm->ShowVideoAds(GameManager::VideoPlace::ShopEarnCoins, -1, [self](bool success) {
        if (!success) return;
        Engine::Haptics::Success();
        UIShop* shop = self.Get();
        if (!shop) {
            UserData::AddCoins(VIDEO_REWARED_COINS); // earned is earned, page or not
            return;
        }
        BuyButtonBehavior* big = shop->m_getCoinBigBehavior.Get();
        BuyButtonBehavior* small = shop->m_getCoinBehavior.Get();
        // The coins fly out of the button the player can see: the big one if it is showing, else
        // the small one.
        const bool fromBig = big && big->gameObject()->activeInHierarchy();
        const Engine::Component* from = fromBig ? static_cast<Engine::Component*>(big) : small;
        // Read before the reward is given, so the sum below is right whether the coins are
        // credited at once or as they land.
        const int before = UserData::GetCoins();
        // Without a fly-in that is active, or a button to start from, the coins are added directly
        // so the reward is not lost.
        if (UIGiveCoinHandler* fly = shop->m_coinHanlder.Get();
            fly && from && fly->gameObject()->activeInHierarchy())
            fly->GiveDiamonds(from->transform()->position(), VIDEO_REWARED_COINS, false);
        else
            UserData::AddCoins(VIDEO_REWARED_COINS);
        // The coins on their way count: the item can be bought as they land.
        UISkinButton* b = shop->m_currSkinButton.Get();
        // The selection may have changed during the video, so the current one is tested. If the
        // reward were 200, a player with 300 coins could now buy an item for 500, and the big coin
        // button makes room for the buy button.
        if (b && b->m_status == UISkinButton::Status::Price && before + VIDEO_REWARED_COINS >= b->m_price) {
            if (big) big->gameObject()->SetActive(false);
            if (small) small->gameObject()->SetActive(true);
            shop->ShowBuy(true);
        }
    });
    if (!started) refuse();
}

// ---------------------------------------------------------------- leaving

void UIShop::OnBackButtonDown() {
    UIPage::OnBackButtonDown();
    Leave();
}

// Shared by the exit button and the back key. It does nothing while coins are still flying, so the
// page stays until they have landed, and nothing when the page is already closed, so a second call
// cannot pop another menu.
void UIShop::Leave() {
    if (UIGiveCoinHandler* fly = m_coinHanlder.Get(); fly && !fly->IsDone()) return;
    if (!IsEnabled()) return;
    ShowPreview(false);
    if (UIHandler* ui = UIHandler::I.Get()) ui->PopMenu();
    // The runner waiting for the race wears what was chosen.
    if (LevelManager* lm = LevelManager::I.Get())
        if (Player* p = lm->m_player.Get()) p->UpdateSkin();
}
