#include "modes/PickupHandler.h"

#include "modes/UIKeys.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "progress/UserData.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "race/Randomizer.h"

// Sections: Skill | set-up | key | skills

// ---------------------------------------------------------------- Skill

void PickupHandler::Skill::SetType(PickupEntity::Type type) {
    m_type = type;
    if (PickupEntity::IsTimePickup(type)) m_timer = PICKUP_TIMER_TIME;
}

void PickupHandler::Skill::Active() {
    m_actived = true;
    m_time = 0.0f;
}

void PickupHandler::Skill::Deactive() {
    m_actived = false;
    m_time = 0.0f;
}

bool PickupHandler::Skill::OnUpdate() {
    if (!m_actived) return false;
    m_time += Engine::Time::deltaTime();
    return m_time >= m_timer;
}

// ---------------------------------------------------------------- set-up

void PickupHandler::SetUp(LevelEntity* levelEntity) {
    if (UIKeys* row = m_uiKeys.Get()) row->gameObject()->SetActive(false);
    if (Engine::GameObject* key = m_key.Get()) key->SetActive(false);

    m_skills = {};
    m_skills[0].SetType(PickupEntity::Type::Freezing);
    m_skills[1].SetType(PickupEntity::Type::SpeedUp);

    if (!levelEntity) return;
    PlacePickups(levelEntity);

    // Keys come on running and basketball levels, on the rounds the formula picks, and only
    // while the player has room for one and has not taken this round's key already.
    const bool keyLevel = levelEntity->IsNormalRun() || levelEntity->IsBasketballMode();
    if (Engine::GameObject* key = m_key.Get(); key && keyLevel && Randomizer::ShouldSpawnKey(-1, -1) &&
                                               !UserData::IsKeyGot() && !UserData::IsFullKey()) {
        key->transform()->SetPosition(levelEntity->GetKeyPos());
        key->SetActive(true);
    }
}

void PickupHandler::PlacePickups(LevelEntity* levelEntity) {
    // Only the running modes have a track to leave pickups on. The key is placed after
    // them: it keeps off the gap the last pickup took.
    for (const auto& ref : m_pickups) {
        PickupEntity* pickup = ref.Get();
        if (!pickup) continue;
        if (!levelEntity->IsNormalRun()) {
            pickup->gameObject()->SetActive(false);
            continue;
        }
        pickup->transform()->SetPosition(
            levelEntity->GetPickupPos(pickup->m_type == PickupEntity::Type::SpeedUp));
        pickup->gameObject()->SetActive(true);
    }
}

// ---------------------------------------------------------------- key

void PickupHandler::ActiveKey(Engine::GameObject* key) {
    // The touch may come from any collider of the key's model.
    Engine::GameObject* own = m_key.Get();
    if (!own || !own->activeSelf()) return;
    if (key && key != own && !key->transform()->IsChildOf(own->transform())) return;
    if (UIKeys* row = m_uiKeys.Get()) row->ShowNextKey();
    UserData::SetKeyGot();
    own->SetActive(false);
}

// ---------------------------------------------------------------- skills

PickupHandler::Skill* PickupHandler::GetSkill(PickupEntity::Type pType) {
    for (Skill& s : m_skills)
        if (s.m_type == pType) return &s;
    return nullptr;
}

const PickupHandler::Skill* PickupHandler::GetSkill(PickupEntity::Type pType) const {
    for (const Skill& s : m_skills)
        if (s.m_type == pType) return &s;
    return nullptr;
}

void PickupHandler::ActiveSkill(PickupEntity::Type pType) {
    Skill* skill = GetSkill(pType);
    // A second pickup of a type already on changes nothing.
    if (!skill || skill->IsActived()) return;
    skill->Active();
    if (LevelManager* lm = LevelManager::I.Get()) lm->ActivePickup(pType);
}

void PickupHandler::DeactiveSkill(Skill& skill) {
    // Off first: the player's speed-up calls back here when it is switched off.
    if (skill.IsActived()) skill.Deactive();
    if (LevelManager* lm = LevelManager::I.Get()) lm->DeactivePickup(skill.m_type);
}

void PickupHandler::DeactiveSkill(PickupEntity::Type pType) {
    if (Skill* skill = GetSkill(pType); skill && skill->IsActived()) DeactiveSkill(*skill);
}

void PickupHandler::OnGameEnd() {
    for (Skill& s : m_skills)
        if (s.IsActived()) DeactiveSkill(s);
}
