/*
 * OnEnable zeroes the group's alpha and Update raises it by FADE_IN_SPEED per second, capped at 1,
 * so a disabled and re-enabled object fades again; without a group nothing happens.
 */
#include "qv/UIFadeIn.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

void UIFadeIn::Awake() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void UIFadeIn::OnEnable() {
    if (!m_canvasGroup) m_canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (Engine::CanvasGroup* g = m_canvasGroup.Get()) g->alpha = 0.0f;
}

void UIFadeIn::Update() {
    Engine::CanvasGroup* g = m_canvasGroup.Get();
    if (g && g->alpha < 1.0f) g->alpha = std::min(1.0f, g->alpha + FADE_IN_SPEED * Engine::Time::deltaTime());
}
