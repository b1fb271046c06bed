#pragma once
// The sign a runner raises on the boss stage: "?" while the question is open, "A" for the
// left answer, "B" for the right one, and a blank red face once the runner is out.
#include "racers/PosMarker.h"

#include <glm/vec4.hpp>

namespace Engine {
class MeshRenderer;
}
class QVText;

class BossPosMarker : public PosMarker {
public:
    Engine::Ref<Engine::MeshRenderer> m_meshRenderer; // material slot 1 is the sign's face
    Engine::Ref<QVText> m_text;
    glm::vec4 m_defaultCol{1.0f};
    glm::vec4 m_leftCol{0.35f, 0.62f, 1.0f, 1.0f};
    glm::vec4 m_rightCol{1.0f, 0.55f, 0.3f, 1.0f};

    void Awake() override;
    void Answer(bool isLeft) override;
    void OnSetNewQues() override;
    void OnDeath() override;

private:
    void Show(const glm::vec4& face, const char* text);
};
