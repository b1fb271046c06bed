#pragma once
// What a side of a question gate shows a runner that reaches it: passing the right side sets
// off a burst where the wall was; crashing into the wrong one makes the wall wobble and flash
// and throws out a few sparks. Looks only: nothing here touches the race.
#include "platform/render/Material.h"
#include "platform/runtime/Behaviour.h"
#include "qv/QVShake.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class MeshRenderer;
class Transform;
} // namespace Engine
class CombineEffect;

class AnswerGateFeedback : public Engine::Behaviour {
public:
    static constexpr float FLASH_TIME = 0.48f; // two blinks
    static constexpr float SHAKE_LEVEL = 1.5f;

    Engine::Ref<CombineEffect> m_passEffect;
    Engine::Ref<CombineEffect> m_crashEffect;
    // The wall's panels: they blink in m_flashMaterial on a crash.
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_flashRenderers;
    Engine::MaterialPtr m_flashMaterial;
    // What wobbles on a crash (a look without colliders); none for traps, whose own animation reacts.
    Engine::Ref<Engine::Transform> m_look;
    // Parts that stand in the runner's way and drop out of sight once the right side is passed
    // (for behaviours that leave the wall up).
    std::vector<Engine::Ref<Engine::GameObject>> m_openParts;

    // A new question on this side: the parts a pass hid stand again.
    void SetUp();
    void Play(bool isCorrect);
    void Update() override;
    void OnDisable() override;
    bool IsFlashing() const { return m_flashTimer >= 0.0f; }
    bool IsShaking() const { return m_shake.m_magnitube > 0.0f; }

private:
    void SetFlash(bool on);

    QVShake m_shake;
    float m_flashTimer = -1.0f;
    bool m_flashOn = false;
    glm::vec3 m_orgScale{1.0f};
    std::vector<Engine::MaterialPtr> m_orgMaterials;
};
