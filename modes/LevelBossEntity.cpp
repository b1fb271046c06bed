/*
 * Runs the question cycle of a boss level. OnUpdate waits until the ranked runners have answered,
 * lowers m_isReady and starts QuestionRoutine, which settles the question and asks for the next.
 * CheckResult moves crashed runners out of m_rankList into the two lists that the routine and
 * Revive work from. m_isReady keeps two routines from overlapping, and it stays down after the
 * level has ended until Revive raises it.
 */
#include "modes/LevelBossEntity.h"

#include "modes/CoinBossHandler.h"
#include "platform/runtime/GameObject.h"
#include "progress/TrophyEntity.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "qv/CombineEffect.h"
#include "race/LevelManager.h"
#include "ui/UIHud.h"

#include <algorithm>

void LevelBossEntity::Start() {
    if (m_trophyHandler) m_trophyHandler->ShowNextTropy();
}

void LevelBossEntity::OnGameStart() {
    LevelEntity::OnGameStart();
    if (CharacterEntity* player = m_player.Get()) player->SetRank(GetLastRank() - 1);
}

SpecialQuestionAnimGate* LevelBossEntity::GetGate() const { return m_specialQuestionGate.Get(); }

Engine::Transform* LevelBossEntity::GetCamPos() const {
    const CharacterEntity* player = m_player.Get();
    return player && player->IsAnswered() ? m_oppCam.Get() : m_playerCam.Get();
}

bool LevelBossEntity::AllAnswered() const {
    // all_of is true for an empty list, so without this test a level with no runners would count
    // as answered.
    if (m_rankList.empty()) return false;
    return std::all_of(m_rankList.begin(), m_rankList.end(),
                       [](const Engine::Ref<CharacterEntity>& c) { return c && c->IsAnswered(); });
}

void LevelBossEntity::OnUpdate() {
    LevelEntity::OnUpdate();
    if (!m_isReady || !AllAnswered()) return;
    m_isReady = false;
    StartCoroutine(QuestionRoutine());
}

void LevelBossEntity::CheckResult() {
    LevelEntity::CheckResult();
    m_reviveList.clear();
    m_removingList.clear();
    // Walks from the back so that an erase moves only entries already checked: with runners 1 and
    // 3 down, 3 goes first and 1 keeps its index.
    for (int i = static_cast<int>(m_rankList.size()) - 1; i >= 0; --i) {
        CharacterEntity* c = m_rankList[static_cast<size_t>(i)].Get();
        if (!c || !(c->IsState(CharacterEntity::STATE::CRASH) || c->m_isCrash)) continue;
        m_removingList.emplace_back(c);
        if (!c->IsPlayer()) m_reviveList.emplace_back(c);
        m_rankList.erase(m_rankList.begin() + i);
    }
}

void LevelBossEntity::Revive(QuestionGate* questionGate, int coins) {
    // The player comes back with the opponents that fell on the same question.
    ReviveFallen(m_reviveList);
    LevelEntity::Revive(questionGate, coins);
    m_isReady = true;
}

void LevelBossEntity::OnCharacterRemove(CharacterEntity* character) {
    BlastAt(m_exploseEffect.Get(), character);
}

Engine::Routine LevelBossEntity::QuestionRoutine() {
    LevelManager* lm = LevelManager::I.Get();
    // A missing level manager counts as an ended level.
    const bool ended = !lm || lm->CheckResultBossLevel();
    // One frame for each runner that was knocked out.
    while (!m_removingList.empty()) {
        m_removingList.erase(m_removingList.begin());
        co_await Engine::WaitForNextFrame{};
    }
    if ((lm = LevelManager::I.Get())) lm->UpdateBossLevelRank(false);
    // Without a manager, HUD or coin handler the condition is false and the wait ends.
    co_await Engine::WaitWhile{[] {
        const LevelManager* m = LevelManager::I.Get();
        const UIHud* hud = m ? m->m_hudUI.Get() : nullptr;
        return hud && hud->m_coinBossHandler && hud->m_coinBossHandler->IsBusy();
    }};
    if (ended) co_return;
    co_await Engine::WaitForSeconds{kNextQuestionDelay};
    // The manager is looked up again because it may have gone during the waits. m_isReady rises
    // only after this request, so the old answers can't start a second routine.
    if ((lm = LevelManager::I.Get())) lm->GetNextQuestion();
    m_isReady = true;
}
