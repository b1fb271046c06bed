/*
 * Decides when and how a computer runner answers. OnReady draws a new distance and delay for the
 * coming question, and OnUpdate waits for one of them, by distance in normal runs and by time in
 * the other modes, before choosing a side. Sprint speed is drawn in Start, and the colour is
 * settled in SetUp.
 */
#include "racers/OppPlayer.h"

#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "race/Randomizer.h"

#include <cmath>

void OppPlayer::Start() {
    CharacterEntity::Start();
    if (UserData::IsTUTShown()) {
        // The factor widens the draw: at 0 the speed lies between 0.05 and 0.1775, at 1 between
        // 0.05 and 0.305.
        m_sprintSpeed = 0.05f + Engine::Random::Range(
                                    0.0f, 0.3f * (0.425f + 0.425f * Randomizer::GetOpponentSpeedFactor(-1)));
    } else {
        m_isStupidTUT = true;
        m_sprintSpeed = 0.0f;
    }
}

void OppPlayer::SetUp(LevelEntity* lvlEntity) {
    CharacterEntity::SetUp(lvlEntity);
    m_isStupidTUT = false;
    const int k = static_cast<int>(m_colors.size());
    if (k == 0) return;
    const int a = Engine::Random::Range(0, k + 1); // 0 keeps the template's colour
    const bool hasColour = m_saveUser.colID >= 0 && m_saveUser.colID < k;
    // A returning runner keeps its colour, the template's one included, whatever the draw.
    if (m_isReturning ? !hasColour : a == 0) return;
    // A valid saved colour beats the draw. Otherwise draw 1 means index 0, since draw 0 is taken
    // by the template's colour.
    const int col = hasColour ? m_saveUser.colID : a - 1;
    if (m_skinnedMeshRenderer && !m_skinnedMeshRenderer->materials.empty()) {
        // Its own copy: the template's material is shared by every runner made from it.
        auto mat = std::make_shared<Engine::Material>(*m_skinnedMeshRenderer->materials[0]);
        mat->color = m_colors[static_cast<size_t>(col)];
        m_skinnedMeshRenderer->materials[0] = mat;
    }
    m_saveUser.colID = col;
}

bool OppPlayer::OnReady() {
    m_answerDis = Engine::Random::Range(7.0f, 30.0f);
    m_answerTimeOffset = Engine::Random::Range(1.0f, 4.0f);
    const float now = Engine::Time::time();
    if (IsBossMode()) {
        m_timeSinceQuesGot = now;
        m_answerTimeOffset = 0.5f + Engine::Random::Range(1.0f, 2.5f);
    } else if (IsBasketBallMode()) {
        m_timeSinceQuesGot = now;
        m_answerTimeOffset = 0.1f + Engine::Random::Range(0.0f, 0.5f);
        // Adds up the delays over the questions; GetTotalTimeForAnswer reports the sum.
        m_timeForAnswer += m_answerTimeOffset;
    }
    return CharacterEntity::OnReady();
}

void OppPlayer::OnUpdate() {
    if (!m_isGameStarted || m_isFreezing) return;
    CharacterEntity::OnUpdate();
    QuestionGate* q = m_currQuestion.Get();
    if (!q || m_answerGate || !m_isReady) return;
    const float now = Engine::Time::time();
    if (IsNormalRun()) {
        // A runner that drew 20 is let through at 20, beyond EYE_VIEW_DIS, and guesses. One that
        // drew 8 is near enough to see a gate already opened and follow it.
        if (GetZDistanceToQuestion() > m_answerDis) return;
        bool right;
        if (GetZDistanceToQuestion() <= EYE_VIEW_DIS && q->IsGateOpened())
            right = true; // someone broke through: follow
        else
            right = !m_isStupidTUT && (Engine::Random::value() < 0.5f || m_isPlayerFinished);
        SetAnswer(right);
    } else if (IsSpecialMode()) {
        if (now - m_timeSinceQuesGot >= m_answerTimeOffset) Answer(Engine::Random::value() < 0.5f);
    } else if (now - m_timeSinceQuesGot >= m_answerTimeOffset) {
        // Answer takes "is left", so an override to the right passes false. Special mode, handled
        // above, does not look at the override.
        if (m_overrideAnswer == TouchControl::Dir::Right)
            Answer(false);
        else if (m_overrideAnswer == TouchControl::Dir::Left)
            Answer(true);
        else
            Answer(Engine::Random::value() < 0.5f);
    }
}

void OppPlayer::SetPlayerFinished() {
    // The guard lets the speed bonus be added only once.
    if (m_isPlayerFinished) return;
    m_isPlayerFinished = true;
    m_sprintSpeed += 0.05f;
}

void OppPlayer::Revive() {
    // A crashed runner stays where it is; the others go back to their start in special runs.
    if (IsDeath()) return;
    CharacterEntity::Revive();
    if (IsSpecialRun()) PlaceAt(m_startPos);
}
