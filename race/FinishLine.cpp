/*
 * Gives a runner its current m_rank as finishing place when it enters the trigger. Runners already
 * finished are skipped, so touching the line again cannot change their place.
 */
#include "race/FinishLine.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "qv/CombineEffect.h"
#include "racers/CharacterEntity.h"

void FinishLine::OnTriggerEnter(Engine::Collider* other) {
    if (!other) return;
    CharacterEntity* runner = other->GetComponentInParent<CharacterEntity>();
    if (!runner || runner->IsFinished()) return;
    const float z = m_maker ? m_maker->position().z : runner->transform()->position().z;
    runner->SetFinishRank(runner->m_rank, z);
}

void FinishLineHandler::OnGameEnd(bool isWin) {
    if (isWin && m_winEffect) m_winEffect->Play();
}
