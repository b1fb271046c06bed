/*
 * Plays the burst for a pass or a crash, then either hides the open parts or starts the wobble and
 * blink that Update carries on frame by frame. The wall's own scale and materials are saved before
 * they are changed, and both Update and OnDisable put them back.
 */
#include "questions/AnswerGateFeedback.h"

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "qv/CombineEffect.h"

void AnswerGateFeedback::SetUp() {
    for (const auto& part : m_openParts)
        if (Engine::GameObject* go = part.Get(); go && !go->activeSelf()) go->SetActive(true);
}

void AnswerGateFeedback::Play(bool isCorrect) {
    CombineEffect* effect = (isCorrect ? m_passEffect : m_crashEffect).Get();
    if (effect) {
        effect->Stop(true);
        effect->Play();
    }
    if (isCorrect) {
        for (const auto& part : m_openParts)
            if (Engine::GameObject* go = part.Get(); go && go->activeSelf()) go->SetActive(false);
        return;
    }
    if (Engine::Transform* look = m_look.Get()) {
        // Taken only while the wall is still: a second crash during a wobble would otherwise save
        // the distorted scale as the original.
        if (!IsShaking()) m_orgScale = look->localScale();
        m_shake.Shake(SHAKE_LEVEL);
    }
    if (m_flashMaterial && !m_flashRenderers.empty()) {
        m_flashTimer = 0.0f;
        SetFlash(true);
    }
}

void AnswerGateFeedback::SetFlash(bool on) {
    // A repeated "on" must stop here, or the flash material would be saved as the wall's own.
    if (on == m_flashOn) return;
    m_flashOn = on;
    if (on) m_orgMaterials.clear();
    for (size_t i = 0; i < m_flashRenderers.size(); ++i) {
        Engine::MeshRenderer* r = m_flashRenderers[i].Get();
        if (on) {
            // A missing renderer still adds a null entry, so the indexes of both lists keep
            // matching when the materials are restored.
            m_orgMaterials.push_back(r && !r->materials.empty() ? r->materials.front() : nullptr);
            if (r && !r->materials.empty()) r->materials.front() = m_flashMaterial;
        } else if (r && !r->materials.empty() && i < m_orgMaterials.size() && m_orgMaterials[i]) {
            r->materials.front() = m_orgMaterials[i];
        }
    }
}

void AnswerGateFeedback::OnDisable() {
    // Hidden halfway through: the wall keeps its own colours and size.
    m_flashTimer = -1.0f;
    SetFlash(false);
    // The scale goes back before the magnitude is zeroed, because IsShaking reads that magnitude.
    if (Engine::Transform* look = m_look.Get(); look && IsShaking()) look->SetLocalScale(m_orgScale);
    m_shake.m_magnitube = 0.0f;
}

void AnswerGateFeedback::Update() {
    if (Engine::Transform* look = m_look.Get(); look && IsShaking()) {
        const glm::vec3 f = m_shake.OnUpdate();
        // OnUpdate may have just ended the shake, so it is checked again and the last frame sets
        // the exact original scale.
        look->SetLocalScale(IsShaking() ? m_orgScale * f : m_orgScale);
    }
    if (m_flashTimer < 0.0f) return;
    m_flashTimer += Engine::Time::deltaTime();
    // Below the limit, the elapsed time picks a quarter of 0.12 seconds: 0.30 falls in quarter 2,
    // which is even and so on; 0.40 falls in quarter 3, off.
    if (m_flashTimer >= FLASH_TIME) {
        m_flashTimer = -1.0f;
        SetFlash(false);
        return;
    }
    // On, off, on, off: each a quarter of the flash.
    SetFlash(static_cast<int>(m_flashTimer / (FLASH_TIME * 0.25f)) % 2 == 0);
}
