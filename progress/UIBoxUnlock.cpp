/*
 * Deals a shuffled set of prizes to the boxes each time the page is enabled, then lets the player
 * open one box per key. m_currkeys is the page's own count and drives the picks, while the stored
 * keys are cleared at the first pick. A click goes through OnButtonClicked to OpenBox, which pays
 * the prize out and starts Exit when the last key is used. Exit waits for the payout to finish,
 * then offers the video or goes home; OnAddFreeKeys refills the count for a second round.
 */
#include "progress/UIBoxUnlock.h"

#include "modes/UIKeys.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progress/MoneyText.h"
#include "progress/UIBoxNode.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPAdd.h"
#include "progress/UserData.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/theLocalizer.h"

#include <string_view>

namespace {

constexpr const char* kCoinText = "<color=#F8F68C>{0}<sprite=0></color>";

bool CashPageUp() {
    const UIPPAdd* cash = UIPPAdd::I.Get();
    return cash && cash->IsEnabled();
}

void SetActive(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

bool NameHas(const Engine::Button* b, std::string_view part) {
    return b && b->gameObject()->name().find(part) != std::string::npos;
}

} // namespace

void UIBoxUnlock::OnEnable() {
    if (!IsEnabled()) return;
    m_shouldGetPP = false;
    m_bonusUSD = UserData::GetBonusUSD();
    m_ppBox = nullptr;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    SetActive(m_keyHolder, true);
    SetActive(m_moreKeysHolder, false);
    m_currkeys = UserData::GetKeys();
    UpdateKeys();

    // Cash needs both the feature and a positive bonus; otherwise the ninth prize is the 1500
    // coins, so there is one top prize either way.
    const bool cash = UserData::ShouldShowPaypal() && m_bonusUSD > 0.0f;
    std::vector<float> prizes(std::begin(PRIZES), std::end(PRIZES));
    prizes.push_back(cash ? m_bonusUSD : static_cast<float>(BEST_COINS));
    for (const Engine::Ref<UIBoxNode>& ref : m_boxs) {
        UIBoxNode* box = ref.Get();
        if (!box || prizes.empty()) continue;
        const size_t at = static_cast<size_t>(Engine::Random::Range(0, 100000000)) % prizes.size();
        const float prize = prizes[at];
        // Erasing the drawn prize makes this a draw without repeats: no prize lands in two boxes.
        // With fewer boxes than prizes, the rest stay undealt.
        prizes.erase(prizes.begin() + static_cast<std::ptrdiff_t>(at));
        // A box may have been shown before: it starts closed again.
        box->OnEnable();
        if (Engine::Button* b = box->GetComponent<Engine::Button>()) b->interactable = true;
        // The smallest coin prize is 110, so a value under 100 can only be the cash bonus.
        if (prize >= 100.0f) {
            box->SetCoins(static_cast<int>(prize));
        } else {
            box->SetPP(prize);
            m_ppBox = box;
            // Half the time the cash is promised to one of the three picks, wherever it lies.
            if (Engine::Random::value() <= 0.5f) {
                m_shouldGetPP = true;
                // The upper bound is exclusive, giving 1 to 3. It is compared with the keys left
                // before a pick, which count down, so 3 means the first pick and 1 the third.
                m_ppShowBoxIndex = Engine::Random::Range(1, 4);
            }
        }
    }

    m_isGotFreeKeys = false;
    if (QVText* t = m_bestPrizeText.Get()) {
        const std::string prize =
            cash ? std::string("<sprite=2>") : MoneyText::Format(kCoinText, {std::to_string(BEST_COINS)});
        t->SetText(MoneyText::Format(theLocalizer::I()->GetText("MENU_BEST_PRIZE_TEXT"), {prize}));
    }
}

void UIBoxUnlock::UpdateKeys() {
    // Key i is lit when i + 1 is within the count: with two keys left, indexes 0 and 1 show and
    // index 2 does not.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (UIKey* key = m_keys[i].Get()) key->Show(static_cast<int>(i) + 1 <= m_currkeys);
}

void UIBoxUnlock::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    // While the cash page is showing, clicks here open no box and leave no page; only the base
    // handling above has run.
    if (CashPageUp()) return;
    if (NameHas(button, "NoThanksButton")) {
        Enable(false);
        if (UIHandler* ui = UIHandler::I.Get()) ui->GotoMenu<UIHome>();
    } else if (NameHas(button, "MoreKeysWithAdButton")) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_videoAdBehavior.Get()) wiggle->StartBehaviour();
        };
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
            refuse();
            return;
        }
        // The video can outlast the page, so the callback holds a Ref it can test instead of a
        // bare this.
        Engine::Ref<UIBoxUnlock> self(this);
        const bool started = gm->ShowVideoAds(GameManager::VideoPlace::Free3Keys, -1, [self](bool success) {
            if (!success) return;
            if (UIBoxUnlock* page = self.Get())
                page->OnAddFreeKeys();
            else
                UserData::SetKeys(UserData::MAX_KEYS); // earned, even with the page gone
        });
        if (!started) refuse();
    } else if (NameHas(button, "BoxButton")) {
        // Exit runs for a while after the last key is spent, and the boxes can still be clicked in
        // that time.
        if (m_currkeys <= 0) return;
        OpenBox(button->GetComponent<UIBoxNode>());
    }
}

void UIBoxUnlock::OpenBox(UIBoxNode* box) {
    if (!box || box->m_isOpened) return;
    // A promised cash prize is moved into the picked box when the key count matches. This must
    // come before Open, since the setters used by Swap hide the prize text again. If the picked
    // box already holds the cash, Swap does nothing and the prize stays put.
    if (UIBoxNode* cash = m_ppBox.Get(); cash && m_shouldGetPP && m_currkeys == m_ppShowBoxIndex) {
        box->Swap(cash);
        m_shouldGetPP = false;
        m_ppBox = nullptr;
    }
    box->Open(true);
    if (Engine::Button* b = box->GetComponent<Engine::Button>()) b->interactable = false;
    if (box->IsPP()) {
        // The cash has been found, so the promise is dropped; a later pick must not swap with this
        // opened box.
        m_shouldGetPP = false;
        m_ppBox = nullptr;
        UIPPAdd::ShowPPUI(box->m_ppBonus);
    } else if (UIGiveCoinHandler* fly = m_coinHandler.Get()) {
        const Engine::Transform* from = box->m_coinPosMarker ? box->m_coinPosMarker.Get() : box->transform();
        fly->GiveDiamonds(from->position(), box->m_coins, false);
    } else {
        // Without a fly-in handler the coins go straight to the wallet; otherwise they are
        // credited as the icons land.
        UserData::AddCoins(box->m_coins);
    }
    // The store's keys are spent with the first box: leaving now cannot bring them back.
    --m_currkeys;
    // The count is already lowered, so it is the index of the key just used: going from 3 to 2
    // hides m_keys[2].
    if (m_currkeys >= 0 && static_cast<size_t>(m_currkeys) < m_keys.size())
        if (UIKey* key = m_keys[static_cast<size_t>(m_currkeys)].Get()) key->Show(false);
    UserData::SetKeys(0);
    if (m_currkeys <= 0) StartCoroutine(Exit());
}

void UIBoxUnlock::OnAddFreeKeys() {
    // Stored as well as shown, so the new keys survive leaving before the next box is opened.
    // Boxes opened earlier stay open.
    UserData::SetKeys(UserData::MAX_KEYS);
    SetActive(m_keyHolder, true);
    SetActive(m_moreKeysHolder, false);
    m_isGotFreeKeys = true;
    m_currkeys = UserData::MAX_KEYS;
    UpdateKeys();
}

Engine::Routine UIBoxUnlock::Exit() {
    // Closing or changing the page waits until every coin has landed and then until the cash page
    // is closed.
    co_await Engine::WaitUntil{[this] { return !m_coinHandler || m_coinHandler->IsDone(); }};
    co_await Engine::WaitWhile{[] { return CashPageUp(); }};
    // The video offer comes once per showing, because only OnEnable clears this flag; after the
    // free keys are used the page goes home.
    if (!m_isGotFreeKeys) {
        co_await Engine::WaitForSeconds{0.25f};
        SetActive(m_keyHolder, false);
        SetActive(m_moreKeysHolder, true);
        co_return;
    }
    SetActive(m_keyHolder, false);
    co_await Engine::WaitForSeconds{0.25f};
    Enable(false);
    if (UIHandler* ui = UIHandler::I.Get()) ui->GotoMenu<UIHome>();
}
