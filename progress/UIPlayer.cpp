/*
 * Dresses and animates a preview model. Every change of skin or colour ends in UpdateSkin, which
 * fetches the model from the skin handler, takes its animator and starts an idle. A dance must
 * therefore be set after the skin, or the idle replaces it. Each frame Update turns the model and
 * LateUpdate fits the camera to the page's window.
 */
#include "progress/UIPlayer.h"

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "racers/CharacterEntity.h"
#include "racers/CharacterSkin.h"

void UIPlayer::SetSkin(int skin, int col) {
    // The same look is not rebuilt, unless no model has been fetched yet.
    if (skin == m_currSkin && col == m_currColor && m_skin) return;
    m_currSkin = skin;
    m_currColor = col;
    UpdateSkin();
}

void UIPlayer::SetSkin(int skin) { SetSkin(skin, m_currColor); }

void UIPlayer::SetCol(int col) { SetSkin(m_currSkin, col); }

void UIPlayer::UpdateSkin() {
    // -1 means not chosen yet: SetSkin with a skin alone can leave the colour unset, and it is
    // filled from the store here.
    if (m_currSkin == -1) m_currSkin = UserData::GetCurrentSkin();
    if (m_currColor == -1) m_currColor = UserData::GetCurrentCol();
    SkinHandler* handler = m_skinHandler.Get();
    if (!handler) return;
    m_skin = handler->UpdateUISkin(m_currSkin, m_currColor);
    m_animator = m_skin ? m_skin->m_animator.Get() : nullptr;
    SetIdle();
}

void UIPlayer::SetSkinToDefault() {
    m_currSkin = UserData::GetCurrentSkin();
    m_currColor = UserData::GetCurrentCol();
    UpdateSkin();
}

void UIPlayer::ResetPose() {
    // The next clip starts from the origin, without an offset or turn left on the model.
    if (Engine::Animator* a = m_animator.Get()) {
        a->transform()->SetLocalPosition(glm::vec3(0.0f));
        a->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
    }
}

void UIPlayer::SetIdle() {
    // Forgetting the dance lets SetWinAnim play the same one again after an idle.
    m_winAnim = -1;
    Engine::Animator* a = m_animator.Get();
    if (!a) return;
    ResetPose();
    // The upper bound is exclusive, so the number runs from 1 to 4.
    const std::string idle = std::string(CharacterEntity::StateName(CharacterEntity::STATE::IDLE)) + "_" +
                             std::to_string(Engine::Random::Range(1, IDLE_COUNT + 1));
    a->CrossFadeInFixedTime(idle, 0.0f);
}

void UIPlayer::SetWinAnim() { SetWinAnim(UserData::GetCurrentWinAnim()); }

void UIPlayer::SetWinAnim(int anim) {
    if (anim == m_winAnim) return;
    Engine::Animator* a = m_animator.Get();
    if (!a) return;
    ResetPose();
    a->CrossFadeInFixedTime(GetWinAnim(anim), 0.0f);
    // Noted only once the clip was started, so a call made without an animator can be repeated
    // later.
    m_winAnim = anim;
}

std::string UIPlayer::GetWinAnim(int anim) { return "DANCE_" + std::to_string(anim); }

void UIPlayer::Update() {
    // A turntable: unscaled, so a paused game still shows the whole look.
    if (m_turnSpeed == 0.0f) return;
    glm::vec3 euler = transform()->localEulerAngles();
    euler.y += m_turnSpeed * Engine::Time::unscaledDeltaTime();
    // At 36 degrees a second a turn takes ten seconds. A 0.1 second frame at 358 gives 361.6,
    // which wraps to 1.6.
    if (euler.y >= 360.0f) euler.y -= 360.0f;
    transform()->SetLocalEulerAngles(euler);
}

void UIPlayer::LateUpdate() {
    Engine::Camera* cam = m_camera.Get();
    const Engine::RectTransform* window = m_window.Get();
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    if (!cam || !window || w <= 0.0f || h <= 0.0f) return;
    // Overlay canvases lay out in screen pixels from the bottom left, as viewports count.
    const auto c = window->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right. On a 1000 by 2000 screen, a window
    // from (100, 500) to (900, 1500) gives x 0.1, y 0.25, width 0.8 and height 0.5.
    cam->rect = {c[0].x / w, c[0].y / h, (c[2].x - c[0].x) / w, (c[2].y - c[0].y) / h};
}
