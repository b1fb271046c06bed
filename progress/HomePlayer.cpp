/*
 * Shows a character in the look stored in UserData and cycles its idle animations. Update polls
 * the stored skin and colour, reapplies them when either differs, then runs down a timer that
 * SetIdle refills. A look change may bring a new animator, so Start and Update call SetIdle after
 * it.
 */
#include "progress/HomePlayer.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "racers/CharacterSkin.h"

#include <algorithm>
#include <string>

void HomePlayer::Start() {
    SetSkinToDefault();
    SetIdle(-1);
}

void HomePlayer::Update() {
    if (m_currSkin != UserData::GetCurrentSkin() || m_currColor != UserData::GetCurrentCol()) {
        SetSkinToDefault();
        SetIdle(m_currAnim);
    }
    m_timer -= Engine::Time::deltaTime();
    if (m_timer < 0.0f) {
        int next = Engine::Random::Range(1, IDLE_COUNT + 1);
        // Steps to the following idle and wraps around: 3 becomes 4, and 5 becomes 5 % 5 + 1 = 1.
        if (next == m_currAnim) next = next % IDLE_COUNT + 1; // another one than now
        SetIdle(next);
    }
}

void HomePlayer::SetSkin(int skin, int col) {
    // Recorded before the handler check, so without a handler Update doesn't retry every frame.
    m_currSkin = skin;
    m_currColor = col;
    SkinHandler* handler = m_skinHandler.Get();
    if (!handler) return;
    m_skin = handler->UpdateUISkin(skin, col);
    m_animator = m_skin ? m_skin->m_animator.Get() : nullptr;
}

void HomePlayer::SetCol(int col) { SetSkin(m_currSkin, col); }

void HomePlayer::SetSkinToDefault() { SetSkin(UserData::GetCurrentSkin(), UserData::GetCurrentCol()); }

void HomePlayer::ResetPose() {
    if (Engine::Animator* a = m_animator.Get()) {
        a->transform()->SetLocalPosition(glm::vec3(0.0f));
        a->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

void HomePlayer::SetIdle(int anim) {
    // Covers the case where SetSkin supplied no animator.
    if (!m_animator) m_animator = gameObject()->GetComponentInChildren<Engine::Animator>();
    Engine::Animator* a = m_animator.Get();
    if (!a) return;
    ResetPose();
    if (anim == -1) anim = Engine::Random::Range(1, IDLE_COUNT + 1);
    // Out-of-range requests play the nearest idle, so 9 plays 5.
    anim = std::clamp(anim, 1, IDLE_COUNT);
    // The first idle fades in over a varying time, so its returns never look rehearsed.
    const float transition = anim == 1 ? Engine::Random::Range(0.0f, 0.75f) : 0.1f;
    a->CrossFade("WATCH_TV_" + std::to_string(anim), transition);
    m_currAnim = anim;
    m_timer = Engine::Random::Range(5.0f, 10.0f);
}

// Leaves m_timer running, so Update replaces the dance with an idle when it expires.
void HomePlayer::SetWinAnim(int anim) {
    if (!m_animator) m_animator = gameObject()->GetComponentInChildren<Engine::Animator>();
    Engine::Animator* a = m_animator.Get();
    if (!a) return;
    ResetPose();
    a->CrossFadeInFixedTime("DANCE_" + std::to_string(anim), 0.0f);
}
