#pragma once
// A pickup on the track: touched by the player's runner it gives its effect once (the race
// controller applies it). Its visible part bobs and rocks while it waits.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class LevelEntity;

class PickupEntity : public Engine::Behaviour {
public:
    enum class Type { Invalid = -1, Freezing = 0, SpeedUp = 1, Count = 2 };

    Type m_type = Type::Invalid;
    Engine::Ref<Engine::Transform> m_graphicTM;
    glm::vec3 m_orgRot{0.0f}; // the visible part's local rotation when created, in degrees
    bool m_isGameStarted = false;

    void Awake() override;
    void Update() override;

    // False when it was taken already; otherwise it goes away and answers true.
    bool Collect();
    bool IsTimePickup() const { return IsTimePickup(m_type); }
    static bool IsTimePickup(Type ptype) { return ptype == Type::Freezing || ptype == Type::SpeedUp; }
    bool IsOneTime() const { return IsOneTime(m_type); }
    static bool IsOneTime(Type ptype) { return !IsTimePickup(ptype); }
    void OnGameStart(LevelEntity* levelEntity);
};
