#include "ui/UIWin.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPAdd.h"
#include "progress/UIProgressReward.h"
#include "progress/UISupplyBox.h"
#include "progress/UITournamentProgressNew.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/QVText.h"
#include "ui/UIRankList.h"
#include "ui/UIShowingIAd.h"
#include "ui/YouEarnedText.h"

namespace {

bool InterstitialDue() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    return ads && ads->CanShowInterstitial() && UIShowingIAd::I;
}

// A page offering something on top of the win page; the progress waits until it is done.
bool RewardPageOpen() {
    for (const UIPage* page : {static_cast<const UIPage*>(UISupplyBox::I.Get()),
                               static_cast<const UIPage*>(UIProgressReward::I.Get()),
                               static_cast<const UIPage*>(UIPPAdd::I.Get())})
        if (page && page->IsEnabled()) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- set-up and showing

void UIWin::SetUp() {
    if (UITournamentProgressNew* view = m_progressNew.Get()) view->SetUp();
}

int UIWin::RoundCoins() {
    // The race controller has already moved on: round 0 now means the level was completed.
    return UserData::GetLastRound() == 0 ? COIN_WIN * 2 : COIN_WIN;
}

const char* UIWin::NextRaceText() {
    if (UserData::GetLastRound() != 0) return "NEXT ROUND";
    return UserData::GetLastLevel() == 1 ? "START TOURNAMENT" : "NEXT TOURNAMENT";
}

void UIWin::OnEnable() {
    // A page shown without input (a scene showing it) waits until it is opened.
    if (!IsEnabled()) return;
    if (LevelManager* lm = LevelManager::I.Get(); lm && lm->GetLevel() && lm->GetLevel()->IsBasketballMode())
        lm->UpdateBasketballLevelRank();
    if (UITournamentProgressNew* view = m_progressNew.Get()) view->gameObject()->SetActive(false);
    if (YouEarnedText* panel = m_youEarnedText.Get()) panel->gameObject()->SetActive(false);
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    m_showReward = false;
    m_isShownProgress = false;
    m_isLeaving = false;
    m_roundCoinsFlown = 0;
}

void UIWin::Update() {
    UIPage::Update();
    if (!m_showReward) {
        if (IsEnabled() && m_timer > SHOW_REWARD_DELAY) {
            m_showReward = true;
            // The cash offer comes with the reward, at most once per showing.
            if (UserData::ShouldShowPaypal()) {
                const float usd = UserData::GetBonusUSD();
                if (usd > 0.0f) UIPPAdd::ShowPPUI(usd);
            }
        }
        return;
    }
    LevelManager* lm = LevelManager::I.Get();
    if (!m_isShownProgress && lm && lm->IsRaceFinished()) {
        m_isShownProgress = true;
        // The next round races the runners that qualified in this one.
        if (lm->AreWinUsersPending()) lm->UpdateWinUsers();
        StartCoroutine(ShowProgress());
    }
}

Engine::Routine UIWin::ShowProgress() {
    co_await Engine::WaitForEndOfFrame{};
    while (RewardPageOpen())
        co_await Engine::WaitForNextFrame{};

    UITournamentProgressNew* view = m_progressNew.Get();
    YouEarnedText* panel = m_youEarnedText.Get();
    Engine::GameObject* panelObj = panel ? panel->gameObject() : nullptr;
    const bool startsTournament = UserData::GetLastLevel() == 1 && UserData::GetLastRound() == 0;
    Engine::Ref<UITournamentNode> node;
    if (view && !startsTournament) {
        view->gameObject()->SetActive(true);
        node = view->GetCurrNode();
        view->FinishRound(panelObj);
    } else {
        // The first tournament has not begun: there is no round of it to show.
        if (view) view->gameObject()->SetActive(false);
        if (panelObj) panelObj->SetActive(true);
    }
    while (node && !node->IsFinished())
        co_await Engine::WaitForNextFrame{};

    const int coins = RoundCoins();
    LevelManager* lm = LevelManager::I.Get();
    // Read before the coins fly: they are counted once, as the round's, not as the race's.
    const int raceCoins = lm ? lm->GetCoinsAdded() : 0;
    const bool coinNode = !node || node->GetRewardItem() == UITournamentNode::Item::Coin;
    if (node && coinNode) {
        co_await Engine::WaitForSeconds{0.1f};
        if (UIGiveCoinHandler* fly = m_coinHandler.Get()) {
            const Engine::GameObject* mark = node && node->m_winHolder ? node->m_winHolder.Get() : nullptr;
            const glm::vec3 from = mark ? mark->transform()->position() : transform()->position();
            fly->GiveDiamonds(from, coins, false);
        } else {
            UserData::AddCoins(coins);
        }
        if (CombineEffect* fx = m_coinsEffect.Get()) fx->Play();
        m_roundCoinsFlown = coins;
    } else if (!node) {
        // No round node to fly from: the coins go straight to the wallet.
        UserData::AddCoins(coins);
        m_roundCoinsFlown = coins;
    }
    // The panel shows what this win paid: a round whose node carries another reward pays no
    // round coins.
    if (panel) panel->SetEarnedCoins(m_roundCoinsFlown + raceCoins);
    if (QVText* label = m_nextRaceText.Get()) label->SetText(NextRaceText());
}

// ---------------------------------------------------------------- buttons and leaving

void UIWin::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_isLeaving) return;
    if (IsName(button, "ContinueButton") || IsName(button, "NoThanksButton")) {
        m_isLeaving = true;
        if (InterstitialDue()) {
            UIShowingIAd::ShowAd("Win");
            StartCoroutine(LeaveAfterInterstitial());
        } else {
            StartCoroutine(LeaveAfterCoins(0.0f));
        }
    } else if (IsName(button, "ClaimWithAdButton")) {
        YouEarnedText* panel = m_youEarnedText.Get();
        GameManager* gm = GameManager::I.Get();
        if (!panel || !panel->OnClaimButtonClicked()) return;
        Engine::Ref<UIWin> self(this);
        const bool started =
            gm && gm->ShowVideoAds(GameManager::VideoPlace::Earnedx3Coins, -1, [self](bool success) {
                UIWin* page = self.Get();
                if (!page || page->m_isLeaving) return;
                page->m_isLeaving = true;
                if (success) {
                    YouEarnedText* p = page->m_youEarnedText.Get();
                    const int extra = p ? p->MoreCoins(3) : 0;
                    if (extra > 0) {
                        if (UIGiveCoinHandler* fly = page->m_coinHandler.Get())
                            fly->GiveDiamonds(p->transform()->position(), extra, false);
                        else
                            UserData::AddCoins(extra);
                    }
                }
                // Tripled coins land, then a short pause; a failed video moves on at once.
                page->StartCoroutine(page->LeaveAfterCoins(success ? 0.5f : 0.0f));
            });
        // The video went away between the check and the request: the offer stays open.
        if (!started && panel) panel->OnEnable();
    }
}

Engine::Routine UIWin::LeaveAfterInterstitial() {
    co_await Engine::WaitWhile{[] {
        UIShowingIAd* ad = UIShowingIAd::I.Get();
        return ad && ad->IsEnabled();
    }};
    co_await LeaveAfterCoins(0.0f);
}

Engine::Routine UIWin::LeaveAfterCoins(float pause) {
    // Coins still in the air land before the next race loads, so they count for this race.
    co_await Engine::WaitUntil{[this] { return !m_coinHandler || m_coinHandler->IsDone(); }};
    if (pause > 0.0f) co_await Engine::WaitForSeconds{pause};
    Leave();
}

void UIWin::Leave() {
    Enable(false);
    LevelManager::LoadGame(false);
}
