/*
 * Varies how a gate side reacts to StartBehaviour: the walls respond to a pass, the traps to a
 * crash. Effects, animators and wall objects are optional, so a look with none set still records
 * its start.
 */
#include "questions/AnswerGateBehaviours.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "qv/CombineEffect.h"

#include <cmath>

void BrickWallBehaviour::SetUp(bool /*isCorrect*/) {
    if (m_fakeWall) m_fakeWall->SetActive(true);
    if (m_wallHolder && m_wallHolder->activeSelf()) m_wallHolder->SetActive(false);
}

void BrickWallBehaviour::StartBehaviour(bool isCorrect) {
    // Later calls stop here, so the swap to loose bricks cannot run twice.
    if (m_isStarted) return;
    m_isStarted = true;
    if (!isCorrect) return;
    if (m_fakeWall) m_fakeWall->SetActive(false);
    if (m_wallHolder) m_wallHolder->SetActive(true);
}

void BrickWallBehaviour::HideLook() {
    if (m_wallHolder && m_wallHolder->activeSelf()) m_wallHolder->SetActive(false);
    if (m_fakeWall && m_fakeWall->activeSelf()) m_fakeWall->SetActive(false);
}

void BrokenWallBehaviour::StartBehaviour(bool isCorrect) {
    AnswerGateBehaviour::StartBehaviour(isCorrect);
    if (isCorrect && m_brokenEffect) m_brokenEffect->Play();
}

void FlyTrapBehaviour::StartBehaviour(bool isCorrect) {
    m_isStarted = true;
    if (!isCorrect && m_trapAnimator) m_trapAnimator->CrossFade("ACTION", 0.0f);
}

void FlyTrapBehaviour::Update() {
    // A negative offset means none has been drawn yet; the random phase keeps several traps from
    // bobbing in step.
    if (m_offset < 0.0f) m_offset = Engine::Random::Range(45.0f, 270.0f);
    if (!m_holder) return;
    const float t = Engine::Time::time();
    glm::vec3 p = m_holder->localPosition();
    // The cosine repeats every second and the sine every two, so the whole motion repeats every
    // two seconds and stays within 0.3 of zero.
    p.y = 0.15f * std::cos(m_offset + 2.0f * 3.14159265f * t) + 0.15f * std::sin(m_offset + 3.14159265f * t);
    m_holder->SetLocalPosition(p);
}

void WallTrapBehaviour::StartBehaviour(bool isCorrect) {
    if (m_isStarted && !m_isRepeat) return;
    m_isStarted = true;
    if (isCorrect) return;
    if (m_trapAnimator) m_trapAnimator->CrossFade("ACTION", 0.0f);
    if (m_effect) {
        // Stopped first so that a repeated crash plays the effect from its start.
        m_effect->Stop(true);
        m_effect->Play();
    }
}
