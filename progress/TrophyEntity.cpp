/*
 * Shows trophy models by tier and grade. TrophyHandler hides all tiers, asks
 * UITournamentProgressNew which trophy applies, and turns on the matching TrophyEntity, which then
 * leaves one grade model active. The upcoming trophy gets the black material, the earned one the
 * trophy material and, if assigned, an effect at its position.
 */
#include "progress/TrophyEntity.h"

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "qv/CombineEffect.h"

// Sections: TrophyEntity | TrophyHandler

// ---------------------------------------------------------------- TrophyEntity

Engine::GameObject* TrophyEntity::GetStep(int step) const {
    // The list runs from last grade to first: of 3 models, step 1 is at 2 and step 3 at 0. Step 4
    // would give -1 and step 0 would give 3, past the end, so both return null.
    const int at = static_cast<int>(m_steps.size()) - step;
    if (step < 1 || at < 0) return nullptr;
    return m_steps[static_cast<size_t>(at)].Get();
}

Engine::GameObject* TrophyEntity::ShowOnly(int step) {
    if (m_black) m_black->SetActive(false);
    Engine::GameObject* shown = GetStep(step);
    for (const Engine::Ref<Engine::GameObject>& s : m_steps)
        if (s) s->SetActive(s.Get() == shown);
    // Stored even when no model has this step; all grades are then off.
    m_currStep = step;
    return shown;
}

void TrophyEntity::ShowStep(int step, const Engine::MaterialPtr& blackMat,
                            const Engine::MaterialPtr& trophyMat, bool isBlack) {
    Engine::GameObject* shown = ShowOnly(step);
    // Without the chosen material the grade still shows, with the materials it has.
    const Engine::MaterialPtr& mat = isBlack ? blackMat : trophyMat;
    if (!shown || !mat) return;
    for (Engine::MeshRenderer* r : shown->GetComponentsInChildren<Engine::MeshRenderer>(true))
        for (Engine::MaterialPtr& m : r->materials)
            m = mat;
}

void TrophyEntity::ShowStep(int step) { ShowOnly(step); }

void TrophyEntity::Locked() {
    if (m_black) m_black->SetActive(false);
    for (const Engine::Ref<Engine::GameObject>& s : m_steps)
        if (s) s->SetActive(false);
    m_currStep = -1;
}

void TrophyEntity::ShowBlack() {
    // Also resets m_currStep to -1, since the silhouette belongs to no grade.
    Locked();
    if (m_black) m_black->SetActive(true);
}

// ---------------------------------------------------------------- TrophyHandler

TrophyEntity* TrophyHandler::GetTrophy(Trophy trophy) const {
    // Invalid is also the default tier of an entity, so without this test a model that was never
    // set up would match.
    if (trophy == Trophy::Invalid) return nullptr;
    for (const Engine::Ref<TrophyEntity>& t : m_trophies)
        if (t && t->m_trophy == trophy) return t.Get();
    return nullptr;
}

void TrophyHandler::HideAll() {
    for (const Engine::Ref<TrophyEntity>& t : m_trophies)
        if (t) t->gameObject()->SetActive(false);
}

void TrophyHandler::ShowNextTropy() {
    HideAll();
    const TrophyData next = UITournamentProgressNew::GetCurrTrophy(-1);
    TrophyEntity* model = GetTrophy(next.trophy);
    // The old trophy is already hidden here, so a tier without a model leaves nothing on show.
    if (!model) return;
    model->gameObject()->SetActive(true);
    // The index counts from 0 and grade steps from 1, so index 0 asks for step 1.
    model->ShowStep(next.index + 1, m_blackMat, m_trophyMat, true);
}

void TrophyHandler::ShowEarnedTropy() {
    HideAll();
    const TrophyData earned = UITournamentProgressNew::GetEarnedTrophy();
    TrophyEntity* model = GetTrophy(earned.trophy);
    if (!model) return;
    model->gameObject()->SetActive(true);
    model->ShowStep(earned.index + 1, m_blackMat, m_trophyMat, false);
    if (m_unlockedEffect) m_unlockedEffect->Play(model->transform()->position(), nullptr);
}
