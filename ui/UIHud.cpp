/*
 * Sets up and drives the race display. OnStart prepares it for a level: it picks the question
 * panel, resets the rank bar and ladder, and settles which buttons show. During the race
 * UpdateRank feeds in the player's progress and place, while the rival markers and the death line
 * position themselves in their own updates. Answer clicks go to the player, and OnGameFinished
 * takes the buttons away.
 */
#include "ui/UIHud.h"

#include "modes/CoinBossHandler.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "questions/UIQuestion.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"

#include <algorithm>

namespace {
// Replaces the first occurrence only; text without a match comes back unchanged.
std::string Replace(std::string s, const std::string& what, const std::string& with) {
    if (auto p = s.find(what); p != std::string::npos) s.replace(p, what.size(), with);
    return s;
}
// A missing bar or rect gives width 0, which puts a marker at x = 0 instead of failing.
float BarWidth(const Engine::Image* bar) {
    const Engine::RectTransform* rt = bar ? bar->rectTransform() : nullptr;
    return rt ? rt->rect().width : 0.0f;
}
} // namespace

void UIOpp::Update() {
    // Where a rival stands on the bar only shows.
    if (!m_opp || !m_level || !m_rectTM || !Engine::Runtime::FrameIsDrawn()) return;
    // The runner's z becomes a share of the bar: progress 0.25 on a bar 400 wide gives x = 100.
    // The y position is kept.
    m_rankProgress = m_level->GetRankProgress(m_opp->transform()->position().z);
    glm::vec2 p = m_rectTM->anchoredPosition();
    p.x = m_rankProgress * BarWidth(m_owner.Get());
    m_rectTM->SetAnchoredPosition(p);
}

void UIRanMarkerFollower::Update() {
    if (!m_owner || !m_rectTM || !Engine::Runtime::FrameIsDrawn()) return;
    glm::vec2 p = m_rectTM->anchoredPosition();
    // A fill of 0.5 on a bar 300 wide gives x = 150.
    p.x = m_owner->fillAmount() * BarWidth(m_owner.Get());
    m_rectTM->SetAnchoredPosition(p);
}

std::string UIRankProgress::Ordinal(int number) {
    const char* suffix = "th";
    // A tens digit of 1 keeps "th": 11, 12 and 113 skip the switch, while 21 has tens digit 2 and
    // becomes "21st".
    if ((number / 10) % 10 != 1) {
        switch (number % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(number) + suffix;
}

std::string UIRankProgress::FormatRank(int rank, int total) {
    // The rank counts from zero and is shown from one: rank 0 of 8 gives "1<size=70%>/8</size>".
    return Replace(Replace(RANK_FORMAT, "{0}", std::to_string(rank + 1)), "{1}", std::to_string(total));
}

void UIRankProgress::SetUp(LevelEntity* levelEntity) {
    if (m_currLevelText) m_currLevelText->SetText(std::to_string(UserData::GetLastLevel()));
    m_topToWin = LevelManager::I ? LevelManager::I->GetRankToWin() : 0;
    // No real place equals -1, so the first SetRank of a level redraws even if the place matches
    // the last one of the level before.
    m_rank = -1;
    // All markers are hidden first, so those beyond this level's runner count don't keep showing
    // old runners.
    for (const auto& o : m_opps)
        if (o) o->gameObject()->SetActive(false);
    if (!levelEntity) return;
    // Runners beyond the number of markers get none.
    const int n = std::min(levelEntity->GetCharacterCount(), static_cast<int>(m_opps.size()));
    for (int i = 0; i < n; ++i) {
        UIOpp* marker = m_opps[static_cast<size_t>(i)].Get();
        CharacterEntity* runner = levelEntity->GetCharacterByIndex(i);
        if (!marker || !runner) continue;
        marker->m_level = levelEntity;
        marker->m_opp = runner;
        marker->gameObject()->SetActive(true);
        // The player's marker loses only its image. Its object stays active, because Update skips
        // inactive markers and may need this one to place the death line.
        if (auto* img = marker->GetComponent<Engine::Image>()) img->SetEnabled(!runner->IsPlayer());
    }
}

void UIRankProgress::Update() {
    if (!m_deathLine) return;
    for (const auto& o : m_opps) {
        if (!o || !o->gameObject()->activeSelf() || !o->m_opp || !o->m_rectTM) continue;
        // The line takes its x from the runner just past the winning places, for example rank 3
        // when m_topToWin is 2. If no active marker matches, it stays where it was.
        if (o->m_opp->GetRank() == m_topToWin + 1) {
            glm::vec2 p = m_deathLine->anchoredPosition();
            p.x = o->m_rectTM->anchoredPosition().x;
            m_deathLine->SetAnchoredPosition(p);
            return;
        }
    }
}

void UIRankProgress::SetRank(int rank, int total) {
    // UpdateRank calls this every frame; without the early return the appear animation would
    // restart each time. A change in total alone does not redraw the text.
    if (rank == m_rank) return;
    m_rank = rank;
    if (m_rankText) {
        m_rankText->gameObject()->SetActive(false); // replays its appear animation
        m_rankText->gameObject()->SetActive(true);
        m_rankText->SetText(FormatRank(rank, total));
    }
    // With m_topToWin at 0 only rank 0, displayed as 1, shows the icon.
    if (m_kingIcon) m_kingIcon->SetActive(rank <= m_topToWin);
}

void UIHud::Update() {
    UIPage::Update();
    // The publisher's switch for the cash feature may arrive at any time, so it is read every frame.
    if (m_paypalObj) m_paypalObj->SetActive(m_showButtons && UserData::ShouldShowPaypal());
}

void UIHud::OnStart(LevelEntity* levelEntity) {
    // Must be set before the OnFirstAnswer call at the end, which returns at once when it is
    // false.
    m_isFirstAnswer = true;
    CoinBossHandler* ladder = m_coinBossHandler.Get();
    if (ladder) ladder->gameObject()->SetActive(false);
    // The top panel is the default and a boss level swaps in the bottom one; the loop below then
    // activates the chosen panel and hides the other.
    m_questionUI = m_topQquestionUI;
    if (levelEntity && levelEntity->IsBossMode()) {
        m_questionUI = m_bottomQquestionUI;
        if (ladder) ladder->gameObject()->SetActive(true);
    }
    for (UIQuestion* q : {m_topQquestionUI.Get(), m_bottomQquestionUI.Get()})
        if (q) q->gameObject()->SetActive(q == m_questionUI.Get());
    if (m_rankHandler) m_rankHandler->SetUp(levelEntity);
    if (ladder) ladder->SetUp(levelEntity);
    OnFirstAnswer(levelEntity);
}

// Decides the button state once per OnStart, which already uses up the flag, so later calls in the
// same level change nothing. A null level, a special or boss level, or last level 0 shows no
// buttons.
void UIHud::OnFirstAnswer(LevelEntity* levelEntity) {
    if (!m_isFirstAnswer) return;
    m_isFirstAnswer = false;
    m_showButtons = levelEntity && !levelEntity->IsSpecialMode() && !levelEntity->IsBossMode() &&
                    UserData::GetLastLevel() != 0;
    if (m_skipButton) m_skipButton->SetActive(m_showButtons);
    if (m_paypalObj) m_paypalObj->SetActive(m_showButtons && UserData::ShouldShowPaypal());
}

void UIHud::OnGameFinished() {
    // Hiding the cash button alone would not last: Update sets it again from this flag on the next
    // frame.
    m_showButtons = false;
    if (m_skipButton) m_skipButton->SetActive(false);
    if (m_paypalObj) m_paypalObj->SetActive(false);
}

void UIHud::UpdateRank(float progress, int rank, int total) {
    if (!m_rankHandler) return;
    // The fill follows progress on every call, while SetRank ignores an unchanged place.
    if (m_rankHandler->m_youSlide) m_rankHandler->m_youSlide->SetFillAmount(progress);
    m_rankHandler->SetRank(rank, total);
}

void UIHud::ShowRankBar(bool show) {
    if (m_rankHandler) m_rankHandler->gameObject()->SetActive(show);
}

void UIHud::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    LevelManager* lm = LevelManager::I.Get();
    Player* player = lm ? lm->m_player.Get() : nullptr;
    if (IsName(button, "LeftAnswerButton")) {
        if (player) player->OnAnswerClicked(true);
    } else if (IsName(button, "RightAnswerButton")) {
        if (player) player->OnAnswerClicked(false);
    } else if (IsName(button, "ReplayWithAdButton")) {
        SkipWithVideo();
    }
    // "PaypalButton" is there to show the cash feature; the home page opens the cash pages.
}

void UIHud::SkipWithVideo() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    GameManager* gm = GameManager::I.Get();
    // With no video ready the button only wiggles and the race goes on unchanged.
    if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
        if (BuyButtonBehavior* wiggle = m_skipButtonBehavior.Get()) wiggle->StartBehaviour();
        return;
    }
    gm->ShowVideoAds(GameManager::VideoPlace::SkipQuestion, -1, [](bool success) {
        // Every runner moves on to its next question, unless the race ended meanwhile.
        LevelManager* lm = LevelManager::I.Get();
        if (success && lm && !lm->m_isGameFinished) lm->SkipQuestion();
    });
}
