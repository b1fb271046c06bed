/*
 * Fills the finishers' rows one by one while the race is still being decided. UIRankList polls the
 * level each frame for the runner at each place and hands it to that row through SetUp and then
 * SetResult. A row's active state doubles as its "already filled" mark, so OnEnable, by hiding the
 * rows, makes the list start afresh.
 */
#include "ui/UIRankList.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/CharacterEntity.h"
#include "racers/NameLabel.h"
#include "ui/QVText.h"
#include "ui/UIHud.h"

#include <algorithm>

void UIRankNode::SetUp(const CharacterEntity& runner, int rank, const glm::vec4& frameColor) {
    gameObject()->SetActive(true);
    if (m_nameText) m_nameText->SetText(runner.m_nameText ? runner.m_nameText->GetText() : std::string());
    // Ranks count from 0 here, so rank 0 is passed on as 1.
    if (m_rankText) m_rankText->SetText(UIRankProgress::Ordinal(rank + 1));
    if (m_flagIcon) m_flagIcon->sprite.name = runner.m_userData.m_icon;
    if (m_frameImage) m_frameImage->color = frameColor;
}

void UIRankNode::SetResult(bool isWin) {
    if (!m_loseLine) return;
    if (isWin) {
        m_loseLine->gameObject()->SetActive(false);
        return;
    }
    m_loseLine->gameObject()->SetActive(true);
    glm::vec3 s = m_loseLine->localScale();
    // Starts at zero width, which StrikeThrough then grows to full.
    s.x = 0.0f;
    m_loseLine->SetLocalScale(s);
    StartCoroutine(StrikeThrough());
}

bool UIRankNode::IsShown() const { return gameObject()->activeSelf(); }

Engine::Routine UIRankNode::StrikeThrough() {
    co_await Engine::WaitForSeconds{LOSE_LINE_DELAY};
    // The line is looked up again after each wait, so the routine ends if it goes away. At 0.125 s
    // a frame the width grows by 0.25, reaching 1 in four frames.
    while (Engine::Transform* line = m_loseLine.Get()) {
        glm::vec3 s = line->localScale();
        s.x = std::min(s.x + LOSE_LINE_SPEED * Engine::Time::deltaTime(), 1.0f);
        line->SetLocalScale(s);
        if (s.x >= 1.0f) break;
        co_await Engine::WaitForNextFrame{};
    }
}

void UIRankList::OnEnable() {
    for (const auto& row : m_rankUIs)
        if (row) row->gameObject()->SetActive(false);
}

void UIRankList::Update() {
    const LevelEntity* level =
        m_level ? m_level.Get() : (LevelManager::I ? LevelManager::I->GetLevel() : nullptr);
    if (!level) return;
    for (size_t r = 0; r < m_rankUIs.size(); ++r) {
        UIRankNode* row = m_rankUIs[r].Get();
        // Filled rows are skipped; setting them up again would restart the strike-through every
        // frame.
        if (!row || row->IsShown()) continue;
        const CharacterEntity* runner = level->GetCharacterByRank(static_cast<int>(r));
        // An empty place does not end the loop, so later rows are still checked.
        if (!runner) continue;
        row->SetUp(*runner, static_cast<int>(r), runner->IsPlayer() ? m_meColor : glm::vec4(1.0f));
        row->SetResult(runner->IsWin());
    }
}
