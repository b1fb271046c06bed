/*
 * Runs the race as rounds of question, throws and ranking. OnUpdate waits until each runner still
 * in play has answered, lowers m_isReady and starts QuestionRoutine, which lets the throws finish,
 * ranks the runners and then either asks for the next question or ends the game. While m_isReady
 * is down no second routine can start for the same round. The other methods serve the balls and
 * the court: MakeBall ties a ball to its runner, and GiveCoins pays out and shows an amount.
 */
#include "modes/LevelBasketballEntity.h"

#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "progress/TrophyEntity.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "race/FinishLine.h"
#include "race/LevelManager.h"
#include "ui/QVText.h"

#include <algorithm>

// Sections: set-up | per frame | questions | coins and places

// ---------------------------------------------------------------- set-up

void LevelBasketballEntity::Start() {
    if (m_trophyHandler) m_trophyHandler->ShowNextTropy();
}

void LevelBasketballEntity::SetUp(LevelManager* lvlManager) {
    // The finish line shows once the race is on.
    if (m_finishHandler) m_finishHandler->gameObject()->SetActive(false);
    LevelEntity::SetUp(lvlManager);
}

void LevelBasketballEntity::OnGameStart() {
    LevelEntity::OnGameStart();
    if (m_finishHandler) m_finishHandler->gameObject()->SetActive(true);
}

BasketBall* LevelBasketballEntity::MakeBall(CharacterEntity* owner) {
    if (!m_ballTemplate || !owner) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(m_ballTemplate, transform());
    go->SetName(owner->gameObject()->name() + "_Ball");
    BasketBall* ball = go->GetComponent<BasketBall>();
    // The ball judges its throws by this owner's answer and skips the judging without one.
    if (ball) ball->SetOwned(owner);
    return ball;
}

// ---------------------------------------------------------------- per frame

bool LevelBasketballEntity::AllThrown() const {
    bool any = false;
    for (const auto& c : m_rankList) {
        if (!c || c->IsFinished()) continue;
        if (!c->IsAnswered()) return false;
        any = true;
    }
    // False when nobody is left to throw, so a court of finished runners starts no round.
    return any;
}

bool LevelBasketballEntity::AllIdle() const {
    return std::all_of(m_rankList.begin(), m_rankList.end(), [](const Engine::Ref<CharacterEntity>& c) {
        // Empty slots and finished runners count as idle; otherwise they could keep
        // QuestionRoutine waiting.
        return !c || c->IsFinished() || c->IsState(CharacterEntity::STATE::IDLE);
    });
}

void LevelBasketballEntity::OnUpdate() {
    LevelEntity::OnUpdate();
    if (!m_isReady) return;
    LevelManager* lm = LevelManager::I.Get();
    const CharacterEntity* player = m_player.Get();
    if (player && player->IsFinished() && m_playerAnswer && lm && lm->m_isGameStarted) {
        // A finished player no longer throws: the level answers for it so the others do.
        m_playerAnswer = false;
        // m_playerAnswer is lowered first so that this happens once a question; QuestionRoutine
        // raises it again.
        lm->PlayerAnswer(true);
    }
    if (!AllThrown()) return;
    m_isReady = false;
    StartCoroutine(QuestionRoutine());
}

// ---------------------------------------------------------------- questions

Engine::Routine LevelBasketballEntity::QuestionRoutine() {
    co_await Engine::WaitForEndOfFrame{};
    UpdateRankBasketball();
    // A runner who has answered may still be in mid-throw, so the ranking is done again once all
    // have come to rest.
    co_await Engine::WaitUntil{[this] { return AllIdle(); }};
    UpdateRankBasketball();
    LevelManager* lm = LevelManager::I.Get();
    if (!lm) co_return;
    if (GetNumberOfPlayerFinish() < lm->m_topToWin) {
        lm->GetNextQuestion();
        m_isReady = true;
        m_playerAnswer = true;
        co_return;
    }
    // Enough are through: the places are settled by the baskets, then by time.
    for (const auto& c : m_rankList)
        if (c) c->ResetFinishRank();
    // Needs all the old finish places cleared first; the loop after it then fixes the new order as
    // final.
    UpdateRankBasketball();
    for (const auto& c : m_rankList)
        if (c) c->SetFinishRank(c->GetRank(), 0.0f);
    lm->EndGame();
}

void LevelBasketballEntity::CheckResult() {
    LevelEntity::CheckResult();
    m_reviveList.clear();
}

void LevelBasketballEntity::Revive(QuestionGate* questionGate, int coins) {
    ReviveFallen(m_reviveList);
    LevelEntity::Revive(questionGate, coins);
    // OnUpdate returns early while this is down, and it is OnUpdate that starts QuestionRoutine,
    // so a revived race needs it raised to go on.
    m_isReady = true;
}

void LevelBasketballEntity::OnCharacterRemove(CharacterEntity* character) {
    BlastAt(m_exploseEffect.Get(), character);
}

void LevelBasketballEntity::OpenHoops() {
    if (m_hoopA) m_hoopA->Open();
    if (m_hoopB) m_hoopB->Open();
}

void LevelBasketballEntity::CloseHoops(bool isLeft) {
    // isLeft picks the hoop that shuts: m_hoopA when true, the same one BasketBall shakes for a
    // left answer. The other hoop stays as it is.
    Basketballhoop* hoop = isLeft ? m_hoopA.Get() : m_hoopB.Get();
    if (hoop) hoop->Close();
}

// ---------------------------------------------------------------- coins and places

void LevelBasketballEntity::GiveCoins(int coins, const glm::vec3& pos) {
    if (m_coinText) {
        m_coinText->SetText("+" + std::to_string(coins));
        // Switched off and on, the text rises again from where it starts.
        m_coinText->gameObject()->SetActive(false);
    }
    if (m_coinEffectHelper) m_coinEffectHelper->SetMax(coins);
    if (m_coinEffect) {
        m_coinEffect->Stop(true);
        m_coinEffect->Play(pos, nullptr);
    }
    if (m_coinText) m_coinText->gameObject()->SetActive(true);
    // Paid even when the text and the effect are missing.
    UserData::AddCoins(coins);
}

Engine::Transform* LevelBasketballEntity::GetCamPos() const {
    const CharacterEntity* player = m_player.Get();
    return player && player->IsAnswered() ? m_oppCam.Get() : m_playerCam.Get();
}

glm::vec3 LevelBasketballEntity::GetKeyPos() {
    Basketballhoop* hoop = Engine::Random::value() < 0.5f ? m_hoopA.Get() : m_hoopB.Get();
    if (hoop && hoop->m_centerMarker) return hoop->m_centerMarker->position();
    // With no hoop or marker the key's spot is far out of reach instead of somewhere on the court.
    return glm::vec3(1000000.0f);
}
