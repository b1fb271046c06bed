/*
 * Swaps sprites on a countdown. ShowAnim resets the countdown and the frame, and Update moves on
 * by one frame when the countdown falls below zero.
 */
#include "qv/QVSpriteAnimation.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

void QVSpriteAnimation::Awake() {
    if (!m_spriteRender) m_spriteRender = GetComponent<Engine::SpriteRenderer>();
}

void QVSpriteAnimation::ShowAnim() {
    m_time = m_timer;
    m_currentFrame = 0;
    ShowFrame();
    // OnEnable calls ShowAnim too; the check stops it from activating an object that is already
    // active.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void QVSpriteAnimation::ShowFrame() {
    Engine::SpriteRenderer* r = m_spriteRender.Get();
    if (r && m_currentFrame >= 0 && m_currentFrame < static_cast<int>(m_list.size()))
        r->sprite = m_list[static_cast<size_t>(m_currentFrame)];
}

void QVSpriteAnimation::Update() {
    if (m_list.empty()) return;
    m_time -= Engine::Time::deltaTime();
    if (m_time >= 0.0f) return;
    m_time = m_timer;
    if (++m_currentFrame >= static_cast<int>(m_list.size())) {
        if (!m_loop) {
            // The index stays inside the list: with 4 frames it rests at 3.
            m_currentFrame = static_cast<int>(m_list.size()) - 1;
            gameObject()->SetActive(false);
            return;
        }
        m_currentFrame = 0;
    }
    ShowFrame();
}
