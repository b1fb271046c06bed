#include "modes/PickupEntity.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <cmath>

void PickupEntity::Awake() {
    if (m_graphicTM) m_orgRot = m_graphicTM->localEulerAngles();
}

void PickupEntity::Update() {
    Engine::Transform* g = m_graphicTM.Get();
    // The sign is only looked at: nothing touches or reads it.
    if (!g || !Engine::Runtime::FrameIsDrawn()) return;
    // One bob every two seconds, one rock a second.
    const float t = Engine::Time::time();
    glm::vec3 p = g->localPosition();
    p.y = 0.2f * std::sin(Engine::Mathf::PI * t);
    g->SetLocalPosition(p);
    g->SetLocalEulerAngles(m_orgRot + glm::vec3(0.0f, 0.0f, 35.0f * std::sin(2.0f * Engine::Mathf::PI * t)));
}

bool PickupEntity::Collect() {
    if (!gameObject()->activeSelf()) return false;
    gameObject()->SetActive(false);
    return true;
}

void PickupEntity::OnGameStart(LevelEntity*) { m_isGameStarted = true; }
