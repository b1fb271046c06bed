#pragma once
// The race's pickups and key: sets the track's pickups and the level's key out at the start,
// keeps the state of each pickup effect (skill) and hands effects on and off to the race
// controller. An effect lasts until the race ends; the key is taken at most once per round.
//
// Sections: Skill | PickupHandler
#include "modes/PickupEntity.h"
#include "platform/runtime/Behaviour.h"

#include <array>
#include <vector>

class LevelEntity;
class UIKeys;

class PickupHandler : public Engine::Behaviour {
public:
    // ---- Skill ----
    // The state of one pickup effect.
    class Skill {
    public:
        static constexpr float PICKUP_TIMER_TIME = 5.0f;

        PickupEntity::Type m_type = PickupEntity::Type::Invalid;
        bool m_actived = false;
        float m_time = 0.0f;  // seconds since it was switched on
        float m_timer = 0.0f; // its length

        // A time pickup type also sets the length.
        void SetType(PickupEntity::Type type);
        void Active();
        void Deactive();
        bool IsActived() const { return m_actived; }
        // Advances the clock while on; true once it has run its length.
        bool OnUpdate();
    };

    // ---- PickupHandler ----
    std::array<Skill, 2> m_skills;
    Engine::Ref<Engine::GameObject> m_key; // the level's key, tagged "Key"
    Engine::Ref<UIKeys> m_uiKeys;          // the key row on screen
    // The pickups the track carries; each is set out where the level places it.
    std::vector<Engine::Ref<PickupEntity>> m_pickups;

    void SetUp(LevelEntity* levelEntity);
    void ActiveKey(Engine::GameObject* key);
    void ActiveSkill(PickupEntity::Type pType);
    void DeactiveSkill(Skill& skill);
    void DeactiveSkill(PickupEntity::Type pType);
    Skill* GetSkill(PickupEntity::Type pType);
    const Skill* GetSkill(PickupEntity::Type pType) const;
    // The race is over: every effect still on is switched off.
    void OnGameEnd();

private:
    void PlacePickups(LevelEntity* levelEntity);
};
