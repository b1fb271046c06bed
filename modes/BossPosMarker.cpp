#include "modes/BossPosMarker.h"

#include "platform/render/MeshRenderer.h"
#include "ui/QVText.h"

#include <memory>

void BossPosMarker::Awake() {
    // Every sign shows its own answer: the face material is this sign's alone. A sign that
    // wears the face over its other slots too keeps doing so with the copy.
    Engine::MeshRenderer* mr = m_meshRenderer.Get();
    if (!mr || mr->materials.size() < 2 || !mr->materials[1]) return;
    const Engine::MaterialPtr shared = mr->materials[1];
    const Engine::MaterialPtr own = std::make_shared<Engine::Material>(*shared);
    for (Engine::MaterialPtr& m : mr->materials)
        if (m == shared) m = own;
}

void BossPosMarker::Show(const glm::vec4& face, const char* text) {
    Engine::MeshRenderer* mr = m_meshRenderer.Get();
    if (mr && mr->materials.size() > 1 && mr->materials[1]) mr->materials[1]->color = face;
    if (m_text) m_text->SetText(text);
}

void BossPosMarker::Answer(bool isLeft) {
    if (isLeft)
        Show(m_leftCol, "A");
    else
        Show(m_rightCol, "B");
}

void BossPosMarker::OnSetNewQues() { Show(m_defaultCol, "?"); }

void BossPosMarker::OnDeath() { Show({1.0f, 0.0f, 0.0f, 1.0f}, ""); }
