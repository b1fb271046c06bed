/*
 * Gives gates a default reaction: a pass hides every mesh under the object, while a crash only
 * records that the behaviour has started.
 */
#include "questions/AnswerGateBehaviour.h"

#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"

void AnswerGateBehaviour::SetUp(bool /*isCorrect*/) {}

void AnswerGateBehaviour::StartBehaviour(bool isCorrect) {
    m_isStarted = true;
    if (isCorrect) HideMeshes();
}

void AnswerGateBehaviour::HideMeshes() {
    for (Engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
        r->SetEnabled(false);
}
