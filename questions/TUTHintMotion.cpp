/*
 * Places the finger, ring and arrows each frame from the handler's hint type and the phase of the
 * animator's current state. It keeps no state of its own, so a change of hint shows at once.
 */
#include "questions/TUTHintMotion.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "questions/TUTHandler.h"

#include <cmath>

namespace {
constexpr float kTau = 6.28318531f;
}

void TUTHintMotion::Update() {
    const TUTHandler* h = m_handler.Get();
    if (!h || !m_finger) return;
    float t = 0.0f;
    if (const Engine::Animator* a = m_animator.Get()) {
        t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
        // Keeps only the fraction of the current loop: 2.25 becomes 0.25, where the two-way sweep
        // stands at its full right reach.
        t -= std::floor(t);
    }
    const bool hold = h->m_type == TUTHandler::Type::HOLD;
    float x = 0.0f;
    switch (h->m_type) {
    case TUTHandler::Type::MOV_LEFT_RIGHT: x = m_swipeReach * std::sin(kTau * t); break;
    case TUTHandler::Type::MOV_LEFT: x = -m_swipeReach * t; break;
    case TUTHandler::Type::MOV_RIGHT: x = m_swipeReach * t; break;
    default: break;
    }
    glm::vec2 p = m_finger->anchoredPosition();
    p.x = x;
    m_finger->SetAnchoredPosition(p);
    // Pressed down a little while holding, so the finger reads as resting on the glass.
    m_finger->SetLocalScale(glm::vec3(hold ? 0.9f : 1.0f));
    if (m_ring) {
        m_ring->gameObject()->SetActive(hold);
        // The sine is mapped to 0..1 first, so the scale runs between 1.0 and 1.3.
        m_ring->SetLocalScale(glm::vec3(1.0f + 0.3f * (0.5f + 0.5f * std::sin(kTau * t))));
    }
    if (m_swipeArrows) m_swipeArrows->SetActive(!hold);
}
