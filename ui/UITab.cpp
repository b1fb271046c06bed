/*
 * Shows one tab's content and header as active, each object comparing the given tab with its own.
 */
#include "ui/UITab.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"

#include <glm/geometric.hpp>

void UITab::SetActiveTab(Tab t) { gameObject()->SetActive(t == m_tab); }

void UITabButton::SetActiveTab(Tab t) {
    // The resting scale is captured once, while still zero, so repeated switches never compound
    // the 1.15.
    if (glm::length(m_orgScale) <= 0.001f) m_orgScale = transform()->localScale();
    const bool active = t == m_tab;
    if (Engine::Image* frame = m_frame.Get())
        frame->overrideSprite = active ? m_activeFrame : Engine::Sprite();
    transform()->SetLocalScale(m_orgScale * (active ? ACTIVE_SCALE : 1.0f));
    if (Engine::GameObject* list = m_ownList.Get()) list->SetActive(active);
}
