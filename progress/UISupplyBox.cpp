/*
 * Runs one page in two modes: offering an item for a rewarded video, or presenting a prize already
 * won. ShowItem and ShowUnlocked both store the item, clear the per-showing flags and choose the
 * visible boxes; the buttons then act on that stored item. Video rewards are given in callbacks
 * that may run after the page has gone, so they carry their own copies of what to give. Skins and
 * dances leave through Close at once, while coins leave through the Exit coroutine, which waits
 * for their flight.
 */
#include "progress/UISupplyBox.h"

#include "platform/runtime/GameObject.h"
#include "progress/MoneyText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPlayer.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

// Sections: life | showing | buttons | leaving

namespace {

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetKeyText(const Engine::Ref<QVText>& label, const char* key) {
    if (QVText* t = label.Get()) t->SetText(theLocalizer::I()->GetText(key));
}

// Switches a label off and on, so its appear animation plays again.
void Replay(const Engine::Ref<QVText>& label) {
    if (QVText* t = label.Get()) {
        t->gameObject()->SetActive(false);
        t->gameObject()->SetActive(true);
    }
}

bool VideoReady() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    return ads && ads->IsRewardBasedVideoLoaded() && GameManager::I;
}

} // namespace

// ---------------------------------------------------------------- life

void UISupplyBox::Awake() {
    UIPage::Awake();
    I = Engine::Ref<UISupplyBox>(this);
}

void UISupplyBox::OnDestroy() {
    // Clears the shared reference only while it still points here, so a page that took it over
    // later stays reachable.
    if (I.Get() == this) I = nullptr;
}

// The stage is switched separately from the page, so it is put away here whichever way the page
// gets disabled.
void UISupplyBox::OnDisable() { ShowPreview(false); }

void UISupplyBox::ShowPreview(bool show) {
    // The preview model stands on a stage of its own, with the camera that draws it.
    UIPlayer* model = m_player.Get();
    if (!model) return;
    Engine::Transform* stage = model->transform()->parent();
    // A model without a parent is switched itself.
    Engine::GameObject* go = stage ? stage->gameObject() : model->gameObject();
    if (go->activeSelf() != show) go->SetActive(show);
}

std::string UISupplyBox::CoinsText(int coins) {
    return MoneyText::Format(COIN_ADDED_FORMAT, {std::to_string(coins)});
}

// ---------------------------------------------------------------- showing

void UISupplyBox::ShowBoxes(bool preview, bool surprise, bool useIt, bool coins) {
    SetActive(m_3dHolder, preview);
    ShowPreview(preview);
    SetActive(m_surpriseBox, surprise);
    SetActive(m_useItBox, useIt);
    SetActive(m_coinBox, coins);
}

// An id of -1 means none. An item with a skin or dance id is treated as that, even if it also
// carries coins.
bool UISupplyBox::IsCoinItem() const {
    return m_supplyBoxItem.m_skinID == -1 && m_supplyBoxItem.m_danceID == -1 && m_supplyBoxItem.m_coins > 0;
}

void UISupplyBox::Preview(const SupplyBoxItem& item, bool withTitle) {
    UIPlayer* model = m_player.Get();
    if (item.m_skinID != -1) {
        if (model) model->SetSkin(item.m_skinID);
        if (withTitle) SetKeyText(m_giftTitleText, "MENU_GIFT_GOT_NEW_SKIN_TEXT");
        SetKeyText(m_giftText, "MENU_GIFT_NEW_SKIN_TEXT");
    } else if (item.m_danceID != -1) {
        if (model) {
            // Puts the default skin back first, so a dance is not shown on a skin left over from
            // an earlier preview.
            model->SetSkinToDefault();
            model->SetWinAnim(item.m_danceID);
        }
        if (withTitle) SetKeyText(m_giftTitleText, "MENU_GIFT_GOT_NEW_DANCE_TEXT");
        SetKeyText(m_giftText, "MENU_GIFT_NEW_DANCE_TEXT");
    }
}

// Grants nothing yet: the item becomes owned only in the video callback of "GetItWithAdButton".
void UISupplyBox::ShowItem(const std::optional<SupplyBoxItem>& item) {
    if (!item) return;
    m_supplyBoxItem = *item;
    // The page is reused, so both flags from the last showing must be cleared; a leftover
    // m_leaving would make the buttons dead.
    m_indexRaised = false;
    m_leaving = false;
    Enable(true);
    ShowBoxes(true, true, false, false);
    Preview(*item, true);
}

void UISupplyBox::ShowUnlocked(const std::optional<SupplyBoxItem>& item) {
    if (!item) return;
    m_supplyBoxItem = *item;
    m_indexRaised = false;
    m_leaving = false;
    Enable(true);
    // IsCoinItem reads the stored item, so the copy above has to come first.
    if (IsCoinItem()) {
        ShowBoxes(false, false, false, true);
        if (QVText* t = m_coinsAddedText.Get()) t->SetText(CoinsText(item->m_coins));
        if (UIGiveCoinHandler* fly = m_coinHandler.Get()) {
            // The coins start from their label, or from the page itself when there is none.
            const Engine::Transform* from = m_coinsAddedText ? m_coinsAddedText->transform() : transform();
            fly->GiveDiamonds(from->position(), item->m_coins, false);
        } else {
            // Without a handler to fly them, the coins go straight into the wallet.
            UserData::AddCoins(item->m_coins);
        }
        return;
    }
    ShowBoxes(true, false, true, false);
    if (item->m_skinID != -1) {
        // The prize is owned as soon as it is shown, so "UseItButton" only has to wear it and
        // "NoThanksButton" loses nothing.
        UserData::SetSkinOwned(item->m_skinID, false, false);
    } else if (item->m_danceID != -1) {
        if (!UserData::IsWinAnimOwned(item->m_danceID)) UserData::SetWinAnimOwned(item->m_danceID, false);
    }
    Preview(*item, true);
}

// ---------------------------------------------------------------- buttons

void UISupplyBox::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    // The base page still gets the click; only this page's own buttons are ignored once it is
    // leaving.
    if (m_leaving) return;
    if (IsName(button, "GetItWithAdButton")) {
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_getItBehavior.Get()) wiggle->StartBehaviour();
        };
        if (!VideoReady()) return refuse();
        // Copied at the press, so the callback grants the item that was offered even if the page
        // has since been given another or is gone.
        const SupplyBoxItem item = m_supplyBoxItem;
        Engine::Ref<UISupplyBox> self(this);
        const bool started =
            GameManager::I->ShowVideoAds(GameManager::VideoPlace::SupplyBox, -1, [self, item](bool success) {
                if (!success) return;
                // Watched is earned, even when the page has gone meanwhile.
                if (item.m_skinID != -1)
                    UserData::SetSkinOwned(item.m_skinID, false, false);
                else if (item.m_danceID != -1)
                    UserData::SetWinAnimOwned(item.m_danceID, false);
                UISupplyBox* page = self.Get();
                if (!page) {
                    UserData::IncreaseSupplyBoxItem();
                    return;
                }
                // Raised as soon as the item is earned. A later "NoThanksButton" calls RaiseIndex
                // again, and the flag keeps that from counting twice.
                page->RaiseIndex();
                page->ShowBoxes(true, false, true, false);
            });
        if (!started) refuse();
    } else if (IsName(button, "ClaimWithAdButton")) {
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_claimx2Behavior.Get()) wiggle->StartBehaviour();
        };
        if (!IsCoinItem()) return;
        if (!VideoReady()) return refuse();
        const int coins = m_supplyBoxItem.m_coins;
        Engine::Ref<UISupplyBox> self(this);
        const bool started = GameManager::I->ShowVideoAds(
            GameManager::VideoPlace::Earnedx2Coins, -1, [self, coins](bool success) {
                if (!success) return;
                UISupplyBox* page = self.Get();
                // With the page gone or already closing there is nothing to animate, so the extra
                // coins are paid directly.
                if (!page || page->m_leaving) {
                    UserData::AddCoins(coins);
                    return;
                }
                // The label shows the total, but only the extra half is given here, since
                // ShowUnlocked already gave the first. For a prize of 50 the label reads 100 and
                // this step adds 50.
                if (QVText* t = page->m_coinsAddedText.Get()) t->SetText(CoinsText(coins * 2));
                Replay(page->m_coinsAddedText);
                if (UIGiveCoinHandler* fly = page->m_coinHandler.Get()) {
                    const Engine::Transform* from =
                        page->m_coinsAddedText ? page->m_coinsAddedText->transform() : page->transform();
                    fly->GiveDiamonds(from->position(), coins, false);
                } else {
                    UserData::AddCoins(coins);
                }
                // Set before the coroutine starts, so no button can begin a second exit during the
                // wait.
                page->m_leaving = true;
                page->StartCoroutine(page->Exit(0.5f));
            });
        if (!started) refuse();
    } else if (IsName(button, "UseItButton")) {
        // The choice is stored before RefreshRunner, which asks the runner to update its skin.
        if (m_supplyBoxItem.m_skinID != -1)
            UserData::SetCurrentSkin(m_supplyBoxItem.m_skinID, false);
        else if (m_supplyBoxItem.m_danceID != -1)
            UserData::SetCurrentWinAnim(m_supplyBoxItem.m_danceID);
        RefreshRunner();
        Close();
    } else if (IsName(button, "NoThanksButton")) {
        if (IsCoinItem()) {
            // The coins on their way land first.
            m_leaving = true;
            StartCoroutine(Exit(0.0f));
            return;
        }
        RefreshRunner();
        RaiseIndex();
        Close();
    }
}

// ---------------------------------------------------------------- leaving

void UISupplyBox::RaiseIndex() {
    if (m_indexRaised) return;
    m_indexRaised = true;
    UserData::IncreaseSupplyBoxItem();
}

// Outside a level, or without a runner, there is nothing to refresh and the choice simply stays in
// UserData.
void UISupplyBox::RefreshRunner() {
    if (LevelManager* lm = LevelManager::I.Get())
        if (Player* p = lm->m_player.Get()) p->UpdateSkin();
}

void UISupplyBox::Close() {
    // Stays set after closing, so late clicks do nothing until the next showing clears it.
    m_leaving = true;
    Enable(false);
}

Engine::Routine UISupplyBox::Exit(float delay) {
    // Even with a delay of 0 the page stays open until the end of the frame, so it never closes
    // inside the click that started this.
    co_await Engine::WaitForEndOfFrame{};
    if (delay > 0.0f) co_await Engine::WaitForSeconds{delay};
    // A page without a coin handler passes at once. Otherwise the page stays up until the flight
    // is done, and only then is the index raised and the page closed.
    co_await Engine::WaitUntil{[this] { return !m_coinHandler || m_coinHandler->IsDone(); }};
    RefreshRunner();
    RaiseIndex();
    Close();
}
