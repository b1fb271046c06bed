/*
 * Runs one racer, player or opponent, as a state machine whose per-frame step depends on the level
 * mode. SetUp copies the mode and takes the first question, OnGameStart sets the racer going, and
 * OnUpdate then picks the step. An answer stores the chosen side in m_answerGate; on the track,
 * contact with the gates settles it, and in the special runs CheckResult judges it. m_isReady,
 * m_shouldJump and m_isCrash say where the racer is in that cycle. Gestures that take several
 * frames run as coroutines, and a new one usually stops those before it.
 */
#include "racers/CharacterEntity.h"

#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "progress/UserData.h"
#include "questions/AnswerGate.h"
#include "questions/QuestionGate.h"
#include "qv/CombineEffect.h"
#include "qv/QVAudioManager.h"
#include "qv/QVMath.h"
#include "race/LevelColors.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/NameLabel.h"
#include "racers/PosMarker.h"

#include <algorithm>
#include <cmath>

// Sections: names | set-up | state changes | per-frame steps | answering | contacts |
//           crash, freeze, finish | boss gestures | basketball gestures

using Engine::Time;
using STATE = CharacterEntity::STATE;

namespace {
float Now() { return Engine::Time::time(); }
float FrameTime() { return Engine::Time::deltaTime(); }
} // namespace

// ---------------------------------------------------------------- names

const char* CharacterEntity::StateName(STATE s) {
    switch (s) {
    case STATE::IDLE: return "IDLE";
    case STATE::RUN: return "RUN";
    case STATE::JUMP: return "JUMP";
    case STATE::SLIDE: return "SLIDE";
    case STATE::CRASH: return "CRASH";
    case STATE::JUMP_LADING: return "JUMP_LADING";
    case STATE::DANCE: return "DANCE";
    case STATE::SAD: return "SAD";
    case STATE::FLY: return "FLY";
    case STATE::CRASH_FLY: return "CRASH_FLY";
    case STATE::SWIM: return "SWIM";
    case STATE::CRASH_SWIM: return "CRASH_SWIM";
    case STATE::WALK: return "WALK";
    case STATE::ANGRY: return "ANGRY";
    case STATE::CRASH_BOSS: return "CRASH_BOSS";
    case STATE::ANSWER_LEFT: return "ANSWER_LEFT";
    case STATE::ANSWER_RIGHT: return "ANSWER_RIGHT";
    case STATE::BASKETBALL_IDLE: return "BASKETBALL_IDLE";
    case STATE::BASKETBALL_THROW: return "BASKETBALL_THROW";
    case STATE::BASKETBALL_SAD: return "BASKETBALL_SAD";
    case STATE::BASKETBALL_BACKWALK: return "BASKETBALL_BACKWALK";
    default: return "INVALID";
    }
}

std::string CharacterEntity::GetAnimNameByIndex(const std::string& anim, int index) {
    // Index 0 is the plain name: RUN with index 2 gives RUN_2.
    return index == 0 ? anim : anim + "_" + std::to_string(index);
}

// ---------------------------------------------------------------- set-up

void CharacterEntity::Start() {
    m_isReady = false;
    // The largest float stands for not finished; SetFinishRank replaces it with the clock time of
    // the finish.
    m_timeSinceFinished = std::numeric_limits<float>::max();
    SetState(STATE::IDLE, true);
    if (m_posMarker && (IsBossMode() || IsBasketBallMode())) {
        m_startPos = m_posMarker->GetPos();
        PlaceAt(m_startPos);
    }
}

void CharacterEntity::SetUp(LevelEntity* lvlEntity) {
    m_level = lvlEntity;
    // The ball is made once and kept, so setting the runner up again reuses it.
    if (!m_ball && lvlEntity)
        if (LevelBasketballEntity* court = lvlEntity->GetLevelBasketball()) m_ball = court->MakeBall(this);
    if (BasketBall* ball = m_ball.Get()) {
        ball->SetOwned(this);
        ball->ResetMe();
        // Hidden until BasketballStep finds the runner ready for a question.
        ball->gameObject()->SetActive(false);
    }
    m_angleOffset = glm::vec3(0.0f);
    m_answerGate = nullptr;
    if (lvlEntity) m_currQuestion = lvlEntity->GetNextQuestion(nullptr, m_isPlayer);
    if (m_posMarker) m_posMarker->OnSetNewQues();
    // Later steps measure from here: Running steers back to this x, and the basketball walk counts
    // its lines from this z.
    m_startPos = transform()->position();
    if (m_kingHat) m_kingHat->SetActive(false);
    m_speed = RUN_SPEED_NORMAL;
    m_isTUTLevel = UserData::GetLastLevel() == 0;
    // Copied before the branches below and before SetState, since both the set-up and the choice
    // of animation depend on the mode.
    if (lvlEntity) m_mode = lvlEntity->m_mode;
    if (IsBasketBallMode()) {
        if (m_rgBody) m_rgBody->SetKinematic(true);
    } else if (IsBossMode()) {
        if (m_holder) m_holder->SetLocalEulerAngles({0, -180, 0});
        // The per-frame steps overwrite the holder's angles, so the half turn is also kept here
        // for them to add each time.
        m_angleOffset = {0, -180, 0};
        if (m_rgBody) m_rgBody->SetKinematic(true);
    } else if (IsSpecialMode()) {
        if (m_holder) m_holder->SetLocalEulerAngles({0, -180, 0});
        m_angleOffset = {0, -180, 0};
    }
    SetState(STATE::IDLE, true);
}

void CharacterEntity::OnGameStart() {
    if (IsNormalMode()) {
        SetState(STATE::RUN, true);
    } else if (IsFlyMode() || IsSwimMode()) {
        if (m_rgBody) {
            glm::vec3 v = m_rgBody->velocity();
            // Up to 0.5 of random spread keeps the runners from starting in step.
            const float r = Engine::Random::Range(0.0f, 0.5f);
            v.y = IsFlyMode() ? -(10.0f + r) : -(12.5f + r);
            // Raises a slow runner to the minimum forward speed and leaves a faster one alone.
            v.z = std::max(v.z, IsFlyMode() ? 3.0f : 4.0f);
            m_rgBody->SetVelocity(v);
        }
        SetState(STATE::JUMP, true);
    } else if (!IsState(STATE::IDLE)) {
        SetState(STATE::IDLE, true);
    }
    m_isGameStarted = true;
}

void CharacterEntity::SetPosMarker(PosMarker* posMarker) {
    m_posMarker = posMarker;
    if (!posMarker) return;
    posMarker->gameObject()->SetActive(true);
    m_startPos = posMarker->GetPos();
    PlaceAt(m_startPos);
}

PosMarker* CharacterEntity::GetPosMarker() const { return m_posMarker.Get(); }

void CharacterEntity::SetUserData(const ResourcesManager::User& u, std::string name) {
    // The first name given to this runner sticks: later calls change the flag and the id but show
    // the saved name.
    if (!m_saveUser.name.empty()) name = m_saveUser.name;
    m_userData = u;
    if (m_skinnedMeshRenderer && m_skinnedMeshRenderer->materials.size() > 1 && u.m_flagMat) {
        // A material of its own so one runner's flag does not repaint the others.
        auto flag = std::make_shared<Engine::Material>(*m_skinnedMeshRenderer->materials[1]);
        flag->mainTexture = u.m_flagMat->mainTexture;
        flag->color = u.m_flagMat->color;
        m_skinnedMeshRenderer->materials[1] = flag;
    }
    if (m_nameText) m_nameText->SetText(name);
    m_saveUser.name = name;
    m_saveUser.id = u.m_id;
}

void CharacterEntity::PlaceAt(const glm::vec3& p) {
    // Transform and body are moved together so that the two agree at once.
    transform()->SetPosition(p);
    if (m_rgBody) m_rgBody->SetPosition(p);
}

// ---------------------------------------------------------------- state changes

std::string CharacterEntity::AnimationFor(STATE s, bool& isPlayNow) {
    // Only the pose is swapped for the mode; m_state keeps the general state. A flying runner is
    // in RUN while the FLY animation plays, so the rest of the code need not know the mode's own
    // poses.
    STATE shown = s;
    switch (m_mode) {
    case LevelMode::Fly:
        if (s == STATE::CRASH) shown = STATE::CRASH_FLY;
        if (s == STATE::RUN) shown = STATE::FLY;
        break;
    case LevelMode::Special:
        if (s == STATE::CRASH) shown = STATE::CRASH_FLY;
        break;
    case LevelMode::Swim:
        if (s == STATE::CRASH) shown = STATE::CRASH_SWIM;
        if (s == STATE::RUN) {
            shown = STATE::SWIM;
            if (m_waterTrailEffect && !m_waterTrailEffect->IsPlaying()) m_waterTrailEffect->Play();
        }
        break;
    case LevelMode::Boss:
        if (s == STATE::CRASH) shown = STATE::CRASH_BOSS;
        break;
    case LevelMode::Basketball:
        if (s == STATE::IDLE) shown = STATE::BASKETBALL_IDLE;
        if (s == STATE::RUN) shown = STATE::BASKETBALL_BACKWALK;
        if (s == STATE::CRASH) shown = STATE::BASKETBALL_SAD;
        break;
    default: break;
    }
    // These states start their animation directly; SetState cross-fades into the others.
    isPlayNow = s == STATE::IDLE || s == STATE::RUN || s == STATE::DANCE || s == STATE::SAD;
    const std::string base = StateName(shown);
    // Once a running style has been picked the runner keeps it, however often it returns to RUN.
    if (s == STATE::RUN && m_runIndex != -1) return GetAnimNameByIndex(base, m_runIndex);
    if (s == STATE::DANCE) return GetWinAnim();
    // Variants are numbered from 1. Without _1, or without an animator, the plain name is used.
    if (!m_animator || !m_animator->HasState(0, GetAnimNameByIndex(base, 1))) return base;
    int n = 1;
    while (m_animator->HasState(0, GetAnimNameByIndex(base, n)))
        ++n;
    // n stops at the first missing number, so with _1 and _2 present it is 3 and the pick is 1 or
    // 2. A gap in the numbering hides the variants after it.
    const int pick = Engine::Random::Range(1, n); // 1 .. n-1
    if (s == STATE::RUN) m_runIndex = pick;
    return GetAnimNameByIndex(base, pick);
}

void CharacterEntity::SetState(STATE s, bool isRandom) {
    if (s == STATE::INVALID) return;
    // There is no test for the same state: setting it again restarts the animation and the clock,
    // so callers that run every frame check first.
    m_state = s;
    bool playNow = false;
    const std::string anim = AnimationFor(s, playNow);
    if (m_animator) {
        if (playNow) {
            // Runners do not move in step: a random phase, or a fixed small one.
            m_animator->Play(anim, 0, isRandom ? Engine::Random::Range(0.0f, 1.0f) : 0.1f);
            // A run keeps its speed because the movement steps set it to match the pace.
            if (s != STATE::RUN) m_animator->SetSpeed(1.0f);
        } else if (s == STATE::ANSWER_LEFT || s == STATE::ANSWER_RIGHT) {
            m_animator->CrossFade(anim, 0.0f);
        } else {
            m_animator->CrossFade(anim, 0.1f);
        }
    }
    // This holds the moment of the change, not a duration; users subtract it from Now().
    m_timeSinceStateChanged = Now();
}

float CharacterEntity::AnimNormalizedTime() const {
    return m_animator ? m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f;
}

float CharacterEntity::AnimFraction() const {
    const float t = AnimNormalizedTime();
    // The whole part counts finished loops, so 2.3 means 30 percent into the third pass.
    return t - std::floor(t);
}

void CharacterEntity::SetAnimSpeed(float speed) {
    if (m_animator) m_animator->SetSpeed(speed);
}

float CharacterEntity::AnimSpeed() const { return m_animator ? m_animator->speed() : 1.0f; }

void CharacterEntity::FixedRoot() {
    // Outside these poses the model is pinned to its parent, so movement inside an animation
    // cannot carry it away from the body that physics moves.
    if (IsState(STATE::IDLE) || IsState(STATE::DANCE) || IsState(STATE::SAD) || !m_animator) return;
    m_animator->transform()->SetLocalPosition(glm::vec3(0.0f));
    m_animator->transform()->SetLocalEulerAngles(glm::vec3(0.0f));
}

// ---------------------------------------------------------------- per-frame steps

void CharacterEntity::OnUpdate() {
    // A frozen runner takes no step in any mode, so its state waits unchanged for UnFreezing.
    if (m_isFreezing) return;
    switch (m_mode) {
    // The boss and special steps test for the start of the game themselves; the basketball test is
    // made here.
    case LevelMode::Boss: BossStep(); return;
    case LevelMode::Special: SpecialStep(); return;
    case LevelMode::Basketball:
        if (m_isGameStarted && !IsState(STATE::DANCE) && !IsState(STATE::SAD)) BasketballStep();
        return;
    default: break;
    }
    if (!m_isGameStarted || IsState(STATE::IDLE) || IsState(STATE::DANCE) || IsState(STATE::SAD)) return;
    NormalStep();
}

void CharacterEntity::NormalStep() {
    if (!m_rgBody) return;
    // Checked before any movement, as passing the gate replaces the question and the target that
    // the rest of the step uses.
    if (!IsFinished()) PassGateIfInside();
    float speed = 0.0f;
    // A finish rank outranks the state, so even a runner that is down goes over to the finishing
    // run.
    if (IsFinished()) {
        bool aligned = true;
        FinishingRun(aligned, speed);
    } else if (IsState(STATE::RUN) || IsState(STATE::JUMP) || IsState(STATE::SLIDE) ||
               IsState(STATE::JUMP_LADING)) {
        Running(speed);
    } else if (IsState(STATE::CRASH) || IsState(STATE::ANGRY)) {
        Crashed();
    }
    // The body leans up to 75 degrees toward its sideways motion.
    if (m_holder)
        m_holder->SetLocalEulerAngles(
            glm::vec3(0.0f, 75.0f * Engine::Mathf::Clamp(m_velX / 5.0f, -1.0f, 1.0f), 0.0f) + m_angleOffset);
}

void CharacterEntity::FinishingRun(bool& aligned, float& speed) {
    glm::vec3 pos = m_rgBody->position();
    aligned = true;
    // Only the first-placed runner steers sideways here, to m_randomXGateOffset taken as a track
    // position. That is 0, the middle, for a player who has picked a gate.
    if (!IsFlyMode() && m_finishRank == 0) {
        pos.x = Engine::Mathf::SmoothDamp(pos.x, m_randomXGateOffset, m_velX, 0.25f);
        m_rgBody->MovePosition(pos);
        aligned = std::fabs(pos.x - m_randomXGateOffset) <= 0.1f;
    }
    speed = m_rgBody->velocity().z;
    if (!IsState(STATE::DANCE) && !IsState(STATE::SAD))
        speed = Engine::Mathf::SmoothDamp(speed, m_speed * 5.0f * (1.0f + MAX_SPRINT_FACTOR * m_sprintSpeed),
                                          m_velZ, 0.25f);
    // The winner has to be in line as well as far enough, so it may run past its spot until it is
    // within 0.1.
    if (pos.z >= m_finishZPos && aligned) {
        const LevelManager* lm = LevelManager::I.Get();
        const int rankToWin = lm ? lm->GetRankToWin() : 0;
        // Ranks count from 0: with a rank to win of 1, ranks 0 and 1 dance and rank 2 is sad.
        SetState(m_finishRank > rankToWin ? STATE::SAD : STATE::DANCE, true);
        if (IsFlyMode()) {
            pos.z = m_finishZPos;
            PlaceAt(pos);
        }
        if (IsSwimMode()) m_rgBody->SetKinematic(true);
        // OnUpdate leaves dancing and sad runners alone from the next frame, so this stop has to
        // be written now, after the state change.
        speed = 0.0f;
    }
    m_rgBody->SetVelocity({0.0f, m_rgBody->velocity().y, speed});
}

void CharacterEntity::Running(float& speed) {
    // The short minimum hold lets the new animation take over first; straight after a change the
    // animator may still report the previous one.
    const float held = Now() - m_timeSinceStateChanged;
    // Normal runners leave a slide or landing when its animation is 90 percent through. The other
    // modes go by vertical speed and leave the jump once it is no longer negative.
    if (IsNormalMode()) {
        if ((IsState(STATE::SLIDE) || IsState(STATE::JUMP_LADING)) && held >= 0.05f && AnimFraction() >= 0.9f)
            SetState(STATE::RUN, false);
    } else if ((IsState(STATE::JUMP) || IsState(STATE::JUMP_LADING)) && held >= 0.05f &&
               m_rgBody->velocity().y >= 0.0f) {
        // A swimmer whose dive ends on the ground lands first; it swims on from there too.
        SetState(STATE::RUN, true);
    }
    float vz = m_rgBody->velocity().z;
    float vy = m_rgBody->velocity().y;
    bool aligned = false;
    glm::vec3 pos = m_rgBody->position();
    if (AnswerGate* gate = m_answerGate.Get()) {
        const float target = gate->GetXPos() + m_randomXGateOffset;
        // Sideways movement goes through the position, which is why the velocity written at the
        // end has no x part.
        pos.x = Engine::Mathf::SmoothDamp(pos.x, target, m_velX, 0.275f);
        m_rgBody->MovePosition(pos);
        aligned = std::fabs(pos.x - target) <= 1.0f;
        QuestionGate* q = m_currQuestion.Get();
        // m_jumpOffset lies between 0 and 1, so runners take off 5 to 6 units from the gate. After
        // a crash the runner must also be lined up first, or it would take off in front of the
        // wrong side.
        if (!IsSpecialMode() && m_shouldJump && q && GetDistanceToQuestion() <= m_jumpOffset + 5.0f &&
            (aligned || !m_isCrash)) {
            // One take-off per approach; OnReady or getting up from a crash arms it again.
            m_shouldJump = false;
            // Only the correct gate of a slide question is slid through; a runner heading for the
            // wrong one jumps.
            const bool slide = q->m_type == QuestionGate::Type::Slide && gate == q->GetCorrectGate();
            if (IsFlyMode() || IsSwimMode()) {
                // Flyers and swimmers get just a burst of forward speed and keep their state.
                vz = std::max(vz, 10.0f);
            } else if (slide) {
                vz = std::max(vz, 10.0f);
                SetState(STATE::SLIDE, true);
            } else {
                vy = -(14.5f + Engine::Random::Range(0.0f, 0.5f));
                vz = std::max(vz, 3.0f);
                SetState(STATE::JUMP, true);
            }
        }
    } else {
        // Back to the lane only once clear of the gate just passed: its trigger counts from
        // the runner's front, and steering across right away would walk it into the wall
        // of the other side, which it can no longer crash into and never gets past.
        const bool clearOfGate = pos.z > m_clearOfGateZ;
        if (clearOfGate && (IsState(STATE::RUN) || IsState(STATE::JUMP_LADING))) {
            pos.x = Engine::Mathf::SmoothDamp(pos.x, m_startPos.x, m_velX, 0.25f);
            // The next approach is armed once the runner is within 1 unit of its lane. Until then
            // Crash refuses to act, so a brush on the way back cannot floor it.
            if (!m_isReady && std::fabs(pos.x - m_startPos.x) <= 1.0f) OnReady();
        }
        m_rgBody->MovePosition(pos);
        aligned = false;
    }
    if (m_isCrash && !aligned && m_shouldJump && m_answerGate) {
        // Stands while it steers across to the right gate.
        m_velZ = 0.0f;
        speed = 0.0f;
    } else {
        speed = Engine::Mathf::SmoothDamp(
            vz, m_slowDownFactor * m_speed * _SPEED * (1.0f + MAX_SPRINT_FACTOR * m_sprintSpeed), m_velZ,
            0.25f);
    }
    m_rgBody->SetVelocity({0.0f, vy, speed});
    // The legs speed up with the same sprint factor as the body, so that pace and animation stay
    // together.
    SetAnimSpeed((1.0f + MAX_SPRINT_FACTOR * m_sprintSpeed) * 1.225f);
}

void CharacterEntity::Crashed() {
    glm::vec3 v = m_rgBody->velocity();
    // Each call takes away a tenth of the speed, 10 to 9 to 8.1, so the runner slides to rest
    // instead of stopping dead.
    v.x += (0.0f - v.x) * 0.1f;
    v.z += (0.0f - v.z) * 0.1f;
    m_rgBody->SetVelocity(v);
    if (Now() - m_timeSinceStateChanged < 0.15f) return;
    // On the ground only the vertical speed has to settle; in the air or water the whole motion
    // must have died down.
    const bool settled = IsNormalMode() ? std::fabs(v.y) <= 0.15f : glm::length(v) <= 0.75f;
    if (!settled || AnimNormalizedTime() < 0.9f) return;
    // Stays set after the runner is up, so the same question cannot floor it twice;
    // GetNextQuestion clears it.
    m_isCrash = true;
    SetState(STATE::RUN, true);
    m_shouldJump = true;
    m_velZ = 0.0f;
    // Whatever was picked before, the runner now heads for the correct gate, so one crash costs
    // time but does not block the track.
    if (QuestionGate* q = m_currQuestion.Get()) m_answerGate = q->GetCorrectGate();
}

void CharacterEntity::SpecialStep() {
    if (!m_isGameStarted || IsState(STATE::CRASH) || IsState(STATE::DANCE) || IsState(STATE::SAD) ||
        !m_rgBody)
        return;
    if (!m_isReady) OnReady();
    // Once it stands on the stage a runner is held by the game: the others walking past to
    // their half cannot shove it onto the half that opens, and only a wrong answer drops it.
    if (!m_rgBody->isKinematic() && std::fabs(m_rgBody->velocity().y) < 0.01f) m_rgBody->SetKinematic(true);
    float yaw = 0.0f;
    glm::vec3 pos = m_rgBody->position();
    if (AnswerGate* gate = m_answerGate.Get()) {
        const float target = gate->GetXPos() + m_randomXGateOffset;
        pos.x += QV::Math::StepToDesiredValue(pos.x, target, 4.25f * FrameTime());
        // The states are set only on a change, because SetState would restart the animation every
        // frame.
        if (std::fabs(pos.x - target) <= 0.01f) {
            if (!IsState(STATE::IDLE)) SetState(STATE::IDLE, true);
        } else {
            if (!IsState(STATE::RUN)) SetState(STATE::RUN, true);
            SetAnimSpeed(0.75f);
            QuestionGate* q = m_currQuestion.Get();
            // Turns the model toward the half it walks to. With the -180 offset the left gate ends
            // at -90 and the right one at -270, which is a quarter turn the other way.
            yaw = (q && q->IsLeft(gate)) ? 90.0f : -90.0f;
        }
        m_rgBody->MovePosition(pos);
    }
    if (IsState(STATE::IDLE)) yaw = 0.0f;
    // Sideways movement came from MovePosition, so only the vertical speed is kept, which lets a
    // released runner fall.
    m_rgBody->SetVelocity({0.0f, m_rgBody->velocity().y, 0.0f});
    if (m_holder) m_holder->SetLocalEulerAngles(glm::vec3(0.0f, yaw, 0.0f) + m_angleOffset);
}

void CharacterEntity::BossStep() {
    if (!m_isGameStarted || IsState(STATE::CRASH) || IsState(STATE::DANCE) || IsState(STATE::SAD)) return;
    // There is no movement to do here: the answer and bomb coroutines play out what happens on the
    // stage.
    if (m_isPlayer && !m_isReady) OnReady();
}

void CharacterEntity::BasketballStep() {
    if (m_isPlayer && !m_isReady) OnReady();
    BasketBall* ball = m_ball.Get();
    if (!ball) return;
    Engine::GameObject* go = ball->gameObject();
    // The ball appears only while a question is open and no side has been picked.
    if (IsState(STATE::IDLE) && m_isReady && m_currQuestion && !m_answerGate && !go->activeSelf())
        go->SetActive(true);
    // A ball in hand is moved along every frame; once thrown it is left to its own flight.
    if (go->activeSelf() && !ball->IsThrowing()) ball->ResetPos(GetHandsPos());
}

glm::vec3 CharacterEntity::GetHandsPos() const {
    // Between the hands if both markers are there, otherwise at a fixed point in front of the
    // chest.
    if (m_leftHandMarker && m_rightHandMarker)
        return 0.5f * (m_leftHandMarker->position() + m_rightHandMarker->position());
    return transform()->position() + glm::vec3(0.0f, 1.2f, 0.3f);
}

// ---------------------------------------------------------------- answering

void CharacterEntity::Answer(bool isLeft) {
    QuestionGate* q = m_currQuestion.Get();
    if (!q) return;
    m_answerGate = isLeft ? q->m_leftGate.Get() : q->m_rightGate.Get();
    // Drawn before the gesture starts, so the offsets belong to the gate just chosen.
    GetRandomStuffFromAnswerGate();
    if (IsBossMode()) {
        // A changed answer cuts the earlier gesture short; two running side by side would both
        // report.
        StopAllCoroutines();
        StartCoroutine(OnBossLevelAnswer(isLeft));
    } else if (IsBasketBallMode()) {
        StopAllCoroutines();
        StartCoroutine(OnBasketballLevelAnswer(isLeft));
    }
}

void CharacterEntity::SetAnswer(bool isCorrect) {
    QuestionGate* q = m_currQuestion.Get();
    if (!q) return;
    // Chooses by right or wrong instead of by side, and starts no boss or basketball gesture.
    m_answerGate = isCorrect ? q->GetCorrectGate() : q->GetWrongGate();
    GetRandomStuffFromAnswerGate();
}

void CharacterEntity::GetRandomStuffFromAnswerGate() {
    AnswerGate* gate = m_answerGate.Get();
    if (!gate) return;
    m_randomXGateOffset = gate->GetRandomXGate();
    m_jumpOffset = Engine::Random::Range(0.0f, 1.0f);
    // The player aims for the middle of the gate; the random spread is for opponents only.
    if (m_isPlayer) m_randomXGateOffset = 0.0f;
}

bool CharacterEntity::IsAnswered() const {
    // On the boss stage an answer counts only when the gesture is over and the runner is idle
    // again.
    if (IsBossMode()) return m_currQuestion && m_answerGate && IsState(STATE::IDLE);
    return m_currQuestion && m_answerGate;
}

void CharacterEntity::ResetQuestion() {
    m_currQuestion = nullptr;
    m_answerGate = nullptr;
}

bool CharacterEntity::IsAnswerCorrect() const {
    QuestionGate* q = m_currQuestion.Get();
    return q && m_answerGate && m_answerGate.Get() == q->GetCorrectGate();
}

bool CharacterEntity::IsAnswerLeft() const {
    QuestionGate* q = m_currQuestion.Get();
    return q && q->IsLeft(m_answerGate.Get());
}

QuestionGate* CharacterEntity::GetCurrQuestion() const { return m_currQuestion.Get(); }

float CharacterEntity::GetDistanceToQuestion() const {
    AnswerGate* gate = m_answerGate.Get();
    // A distance this large fails every nearness test, so callers need no check of their own for a
    // missing gate.
    if (!m_currQuestion || !gate) return 1000000.0f;
    glm::vec3 aim = gate->transform()->position() + m_randomXGateOffset * glm::vec3(1, 0, 0);
    glm::vec3 d = transform()->position() - aim;
    // Height is left out, so a jump does not change the distance.
    d.y = 0.0f;
    return glm::length(d);
}

float CharacterEntity::GetZDistanceToQuestion() const {
    QuestionGate* q = m_currQuestion.Get();
    if (!q) return 1000000.0f;
    return std::fabs(transform()->position().z - q->transform()->position().z);
}

void CharacterEntity::GetNextQuestion() {
    m_timeSinceQuesGot = Now();
    LevelEntity* level = m_level.Get();
    // Handing over the current question asks for the one after it; SetUp passes null to get the
    // first.
    m_currQuestion = level ? level->GetNextQuestion(m_currQuestion.Get(), m_isPlayer) : nullptr;
    m_answerGate = nullptr;
    // With readiness cleared the runner cannot crash until OnReady has run for the new question.
    m_isCrash = m_isReady = m_isTimeOut = false;
    if (m_posMarker) m_posMarker->OnSetNewQues();
    m_overrideAnswer = TouchControl::Dir::Invalid;
}

bool CharacterEntity::OnReady() {
    if (m_isReady) return false;
    m_isReady = true;
    m_shouldJump = true;
    // True only for the call that made the runner ready, so a caller can tell the first from a
    // repeat.
    return true;
}

void CharacterEntity::CheckResult(LevelEntity* levelEntity) {
    QuestionGate* q = m_currQuestion.Get();
    bool right;
    if (AnswerGate* gate = m_answerGate.Get()) {
        right = gate->m_isCorrect;
    } else {
        // No side chosen: where the runner stands decides (x = 0 counts as right-hand).
        const bool standsLeft = transform()->position().x < 0.0f;
        // Without a question the result is wrong wherever the runner stands.
        right = q && standsLeft == q->IsLeftCorrect();
    }
    // The player's answer is heard as it is judged (a basketball miss sounds through Crash).
    if (m_isPlayer && IsSpecialRun() && (right || !IsBasketBallMode()))
        QVAudioManager::Play(right ? "Correct" : "Wrong");
    if (right) {
        // Counted before WalkBack, whose routine uses the new total both for the finish test and
        // for how far to walk.
        ++m_correctAnswerCount;
        if (IsBasketBallMode()) WalkBack(levelEntity);
        return;
    }
    JudgeWrong(levelEntity, !m_answerGate);
}

void CharacterEntity::JudgeWrong(LevelEntity* levelEntity, bool fromPosition) {
    if (IsBasketBallMode()) {
        // A miss leaves the runner in play, since Crash returns it to idle in this mode, whereas
        // Bomb takes it off the stage.
        Crash();
    } else if (IsBossMode()) {
        Bomb(levelEntity);
    } else {
        SetState(STATE::CRASH, true);
        if (fromPosition) SetAnimSpeed(1.0f);
        // Let go: it falls through the half that opened under it.
        if (m_rgBody && (fromPosition || IsSpecialMode())) m_rgBody->SetKinematic(false);
    }
}

bool CharacterEntity::IsWin() const {
    const LevelManager* lm = LevelManager::I.Get();
    return lm && m_finishRank <= lm->GetRankToWin();
}

void CharacterEntity::BonusFinish() {
    if (!IsState(STATE::CRASH)) SetState(STATE::DANCE, true);
}

void CharacterEntity::ForceRevive() {
    // BombRoutine ends by switching the object off, so it has to come back on before the state is
    // set.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    m_isCrash = false;
    SetState(STATE::IDLE, true);
}

void CharacterEntity::Revive() {
    SetState(STATE::IDLE, true);
    m_answerGate = nullptr;
    m_isReady = m_isTimeOut = false;
    // Back to -1, because SetFinishRank ignores a runner that already has a rank.
    m_finishRank = -1;
    if (m_rgBody) {
        m_rgBody->SetKinematic(IsBossMode());
        m_rgBody->SetVelocity(glm::vec3(0.0f));
    }
    m_isCrash = false;
    // On the boss stage readiness is left to BossStep; elsewhere the runner may jump or crash
    // again at once.
    if (!IsBossMode()) OnReady();
    m_timeSinceQuesGot = Now();
    if (m_posMarker) m_posMarker->OnSetNewQues();
}

// ---------------------------------------------------------------- contacts

AnswerGate* CharacterEntity::AnswerGateOf(Engine::Transform* touched) const {
    if (!touched) return nullptr;
    // The gate component sits on the parent of the wall piece that was touched.
    Engine::Transform* parent = touched->parent();
    return parent ? parent->GetComponent<AnswerGate>() : nullptr;
}

void CharacterEntity::OnCollisionEnter(const Engine::Collision& c) {
    if (IsAnswerCorrect()) return; // heading through the right gate: nothing stops it
    if (c.CompareTag("Wall")) {
        if (!IsState(STATE::CRASH)) Crash();
        return;
    }
    if (c.CompareTag("AnswerWall")) {
        AnswerGate* gate = AnswerGateOf(c.transform());
        // With a side chosen only that gate matters; with none chosen either gate of the current
        // question can stop the runner.
        if (!gate || (m_answerGate && gate != m_answerGate.Get())) return;
        // A gate already behind the runner is no wall of its: brushing its side while steering
        // back to the lane after the last gate must not floor a runner with nothing to get up for.
        if (!BelongsToCurrentQuestion(gate)) return;
        // The right side just opens. This is reached when no answer was picked, as a runner with
        // the right answer has returned above.
        if (gate->m_isCorrect)
            gate->gameObject()->SetActive(false);
        else
            Crash();
        return;
    }
    if (c.layer() == LevelManager::_LAYER_GROUND && m_rgBody) {
        glm::vec3 v = m_rgBody->velocity();
        if (IsState(STATE::JUMP)) {
            // A contact this soon after take-off is the ground being left, not a landing.
            if (Now() - m_timeSinceStateChanged < 0.01f) return;
            // A flyer stays in JUMP here, and with its vertical speed zeroed below Running moves
            // it on to RUN.
            if (!IsFlyMode()) SetState(STATE::JUMP_LADING, false);
        }
        v.y = 0.0f;
        m_rgBody->SetVelocity(v);
    }
}

void CharacterEntity::OnTriggerEnter(Engine::Collider* other) {
    if (!other || m_isFreezing) return; // a statue passes no gate and picks up nothing
    Engine::GameObject* go = other->gameObject();
    if (go->CompareTag("Coin") || go->CompareTag("Pickup") || go->CompareTag("Key")) {
        if (!m_isPlayer) return;
        if (go->CompareTag("Coin"))
            CollectCoin(go);
        else if (go->CompareTag("Pickup"))
            CollectPickup(go);
        else
            CollectKey(go);
        return;
    }
    if (!go->CompareTag("AnswerWall")) return;
    AnswerGate* gate = AnswerGateOf(go->transform());
    // Noted before the answer is tested, so that a runner already inside can still pass when it
    // picks this side later.
    if (gate && gate->m_isCorrect) NoteInsideGate(gate, true);
    if (!IsAnswerCorrect() || !gate || gate != m_answerGate.Get()) return;
    PassThrough(gate);
}

void CharacterEntity::OnTriggerExit(Engine::Collider* other) {
    if (!other || m_isFreezing || !other->gameObject()->CompareTag("AnswerWall")) return;
    // Out through the far side it went through; only backing out forgets the gate.
    AnswerGate* gate = AnswerGateOf(other->transform());
    // Forgets the gate only if the runner is still on the near side of it.
    if (gate && transform()->position().z <= gate->transform()->position().z) NoteInsideGate(gate, false);
}

bool CharacterEntity::BelongsToCurrentQuestion(const AnswerGate* gate) const {
    const QuestionGate* q = m_currQuestion.Get();
    return q && (gate == q->m_leftGate.Get() || gate == q->m_rightGate.Get());
}

void CharacterEntity::PassThrough(AnswerGate* gate) {
    if (gate->m_isCorrect) {
        // Must be stored here, since GetNextQuestion drops the gate and Running then starts to
        // steer back to the lane, waiting only for this depth.
        m_clearOfGateZ = gate->transform()->position().z + CLEAR_OF_GATE;
        gate->OnCollide();
        GetNextQuestion();
    } else {
        Crash();
    }
}

void CharacterEntity::NoteInsideGate(AnswerGate* gate, bool inside) {
    // Empty references are dropped along with the gate itself, so the list holds a gate at most
    // once and does not grow with stale entries.
    auto same = [gate](const Engine::Ref<AnswerGate>& g) { return !g || g.Get() == gate; };
    m_insideGates.erase(std::remove_if(m_insideGates.begin(), m_insideGates.end(), same),
                        m_insideGates.end());
    if (inside) m_insideGates.emplace_back(gate);
}

void CharacterEntity::PassGateIfInside() {
    // The trigger said hello while the runner was down (sliding or pushed there by another
    // runner) or had not picked this side yet; the enter will not come again, so being in it,
    // or through it, counts now.
    if (m_insideGates.empty() || !IsAnswerCorrect() || IsState(STATE::CRASH)) return;
    AnswerGate* gate = m_answerGate.Get();
    for (const auto& g : m_insideGates)
        if (g.Get() == gate) {
            PassThrough(gate);
            // The runner has moved on to its next question by now, so the loop must not go on with
            // the old gate.
            return;
        }
}

// ---------------------------------------------------------------- crash, freeze, finish

bool CharacterEntity::Crash() {
    // One crash per question, and none before the runner is ready; false tells the caller that
    // nothing happened.
    if (IsState(STATE::CRASH) || m_isCrash || !m_isReady) return false;
    if (AnswerGate* gate = m_answerGate.Get()) gate->OnCollide();
    m_isCrash = true;
    SetAnimSpeed(1.0f);
    SetState(STATE::CRASH, true);
    if (IsBasketBallMode()) {
        // A miss does not end the turn: with the flag cleared and the state set directly, the
        // runner counts as idle while the pose plays out.
        m_isCrash = false;
        m_state = STATE::IDLE; // the miss pose keeps playing
        StartCoroutine(ShowBallAfterMiss());
    }
    return true;
}

void CharacterEntity::SetFreezing() {
    if (m_isFreezing) return;
    // Set before the colliders become triggers, so contacts reported by that change are ignored.
    m_isFreezing = true;
    // Speed and velocity are saved before they are stopped below; UnFreezing puts them back.
    m_beforeFreezingSpeed = AnimSpeed();
    if (m_rgBody) {
        m_beforeFreezingVel = m_rgBody->velocity();
        m_rgBody->SetKinematic(true);
    }
    SetAnimSpeed(0.0f);
    // A frozen runner stands like a statue but stops nobody: one frozen at a gate would pin the
    // runners beside it against the wall until the race ends.
    m_frozenSolids.clear();
    for (Engine::Collider* c : gameObject()->GetComponentsInChildren<Engine::Collider>())
        if (!c->isTrigger()) {
            // Only colliders that were solid are changed and remembered, so UnFreezing does not
            // turn a real trigger into a wall.
            c->SetTrigger(true);
            m_frozenSolids.emplace_back(c);
        }
}

void CharacterEntity::UnFreezing() {
    if (!m_isFreezing) return;
    m_isFreezing = false;
    for (const auto& c : m_frozenSolids)
        if (c) c->SetTrigger(false);
    m_frozenSolids.clear();
    if (m_rgBody) {
        // The body is released before its velocity is restored, since a kinematic body is not
        // driven by velocity.
        m_rgBody->SetKinematic(false);
        m_rgBody->SetVelocity(m_beforeFreezingVel);
    }
    SetAnimSpeed(m_beforeFreezingSpeed);
}

void CharacterEntity::SetFinishRank(int rank, float zPos) {
    // The first rank is final; -1 means none yet.
    if (m_finishRank != -1) return;
    m_finishRank = rank;
    m_timeSinceFinished = Now();
    if (m_ball) m_ball->gameObject()->SetActive(false);
    if (IsFlyMode()) {
        m_finishZPos = zPos;
        if (m_rgBody) {
            m_rgBody->SetKinematic(true);
            glm::vec3 p = m_rgBody->position();
            p.z = zPos;
            // Flyers stop right on the line and hang there: gravity goes off, and they are turned
            // to the finishing pose below.
            PlaceAt(p);
            m_rgBody->SetVelocity(glm::vec3(0.0f));
            m_rgBody->SetUseGravity(false);
        }
        transform()->SetLocalEulerAngles({90, -90, 90});
    } else if (IsBossMode()) {
        return;
    } else if (IsBasketBallMode()) {
        const LevelManager* lm = LevelManager::I.Get();
        const int rankToWin = lm ? lm->GetRankToWin() : 0;
        if (rank > rankToWin) {
            SetState(STATE::SAD, true);
        } else {
            SetState(STATE::DANCE, true);
            // Winners step 1 unit back along z from where they threw.
            PlaceAt(transform()->position() - glm::vec3(0, 0, 1));
        }
        transform()->SetLocalEulerAngles({0, 180, 0});
        // Basketball, like the boss stage, returns before the trail and the king's hat are
        // handled.
        return;
    } else {
        const LevelEntity* level = m_level.Get();
        const int runners = level ? level->GetCharacterCount() : 1;
        // Better ranks stop further on. With 4 runners and the line at 100, rank 0 stops at 103,
        // rank 1 at 101.5 and rank 3 at 100.5, so they do not crowd one spot.
        m_finishZPos = zPos + 0.5f * static_cast<float>(runners - rank) + (rank == 0 ? 1.0f : 0.0f);
    }
    if (m_waterTrailEffect) m_waterTrailEffect->Stop(false);
    if (rank == 0 && m_kingHat) m_kingHat->SetActive(true);
}

// ---------------------------------------------------------------- boss gestures

void CharacterEntity::Bomb(LevelEntity* levelEntity) {
    if (m_isCrash) return;
    SetAnimSpeed(1.0f);
    m_isCrash = true;
    // Ends an answer gesture still in progress, which would otherwise set the runner back to idle
    // in the middle of the blast.
    StopAllCoroutines();
    StartCoroutine(BombRoutine(levelEntity));
}

Engine::Routine CharacterEntity::BombRoutine(LevelEntity* levelEntity) {
    SetState(STATE::ANGRY, true);
    // The random wait of 0.3 to 0.8 s keeps several losers from going off at the same moment.
    co_await Engine::WaitForSeconds{0.3f + 0.5f * Engine::Random::Range(0.0f, 1.0f)};
    SetState(STATE::CRASH, true);
    Engine::Haptics::Heavy();
    if (m_isPlayer) QVAudioManager::Play("Crash");
    if (m_rgBody) {
        // Boss runners are kinematic from SetUp, so the body has to be released before it can be
        // thrown.
        m_rgBody->SetKinematic(false);
        const float a = Engine::Random::Range(0.75f, 1.0f);
        const float b = Engine::Random::Range(0.0f, 1.0f);
        const float c = Engine::Random::Range(0.75f, 1.0f);
        // Up at 15 to 20, back at 11.25 to 15, and as much as 2.5 to either side.
        m_rgBody->SetVelocity({5.0f * (b - 0.5f), 20.0f * a, -15.0f * c});
    }
    // The runner leaves the level's count at the blast, without waiting for the fall to end.
    if (levelEntity) levelEntity->OnCharacterRemove(this);
    // Waits until it falls faster than 10, well past the top of its flight. Without a body the
    // wait ends at once.
    co_await Engine::WaitWhile{[this] { return m_rgBody && m_rgBody->velocity().y >= -10.0f; }};
    if (m_posMarker) m_posMarker->OnDeath();
    gameObject()->SetActive(false);
}

Engine::Routine CharacterEntity::OnBossLevelAnswer(bool isLeft) {
    if (!m_currQuestion) co_return;
    SetState(isLeft ? STATE::ANSWER_LEFT : STATE::ANSWER_RIGHT, true);
    SetAnimSpeed(1.0f);
    // Gives the answer animation time to take hold before its progress is read.
    co_await Engine::WaitForSeconds{0.5f};
    bool reported = false;
    // The flag makes the marker hear one answer per gesture, whichever of the two calls below
    // comes first. Capturing by reference works because the locals live as long as the routine.
    auto report = [&] {
        if (reported) return;
        reported = true;
        if (m_posMarker) m_posMarker->Answer(isLeft);
        Engine::Haptics::Medium();
    };
    while (AnimFraction() <= 0.95f) {
        if (AnimFraction() > 0.75f) report();
        co_await Engine::WaitForNextFrame{};
    }
    // A long frame can jump from below 0.75 to above 0.95 and end the loop without a report, so it
    // is made up here.
    report();
    SetState(STATE::IDLE, true);
}

// ---------------------------------------------------------------- basketball gestures

bool CharacterEntity::AnimPast(float fraction) const { return !m_animator || AnimFraction() > fraction; }

Engine::Routine CharacterEntity::OnBasketballLevelAnswer(bool isLeft) {
    if (!m_currQuestion) co_return;
    SetState(STATE::BASKETBALL_THROW, true);
    SetAnimSpeed(1.0f);
    for (int i = 0; i < 3; ++i)
        co_await Engine::WaitForEndOfFrame{};
    // Until the throw is the current animation, the progress read below would belong to the
    // previous one.
    co_await Engine::WaitUntil{[this] {
        return !m_animator || m_animator->GetCurrentAnimatorStateInfo(0).IsName("BASKETBALL_THROW");
    }};
    bool thrown = false, reported = false;
    auto report = [&] {
        if (reported) return;
        reported = true;
        if (m_posMarker) m_posMarker->Answer(isLeft);
    };
    auto throwBall = [&] {
        if (thrown) return;
        // Marked before the hoop is looked up, so a missing court or hoop is not tried again every
        // frame.
        thrown = true;
        LevelEntity* level = m_level.Get();
        LevelBasketballEntity* court = level ? level->GetLevelBasketball() : nullptr;
        // The left answer goes to hoop A, the right one to hoop B.
        Basketballhoop* hoop = court ? (isLeft ? court->m_hoopA.Get() : court->m_hoopB.Get()) : nullptr;
        if (m_ball && hoop && hoop->m_centerMarker) m_ball->Throw(hoop->m_centerMarker->position());
        Engine::Haptics::Medium();
    };
    // The ball leaves the hands at 35 percent of the animation, the answer shows at 75 and the
    // loop ends at 95. Without an animator AnimPast is true at once, so the calls after the loop
    // do both.
    while (!AnimPast(0.95f)) {
        if (!thrown && m_ball) m_ball->ResetPos(GetHandsPos());
        if (AnimPast(0.35f)) throwBall();
        if (AnimPast(0.75f)) report();
        co_await Engine::WaitForNextFrame{};
    }
    throwBall(); // a throw the animation skipped over still goes
    if (!reported) {
        report();
        Engine::Haptics::Medium();
    }
    co_await Engine::WaitForSeconds{0.1f};
    // A ball switched off in flight is never judged; the throw counts as over then.
    co_await Engine::WaitUntil{
        [this] { return !m_ball || m_ball->IsDone() || !m_ball->isActiveAndEnabled(); }};
    co_await Engine::WaitForSeconds{0.15f};
    LevelManager* lm = LevelManager::I.Get();
    // This has to stay the last step: a right answer leads to WalkBack, which stops all
    // coroutines, this one included.
    CheckResult(lm ? lm->GetLevel() : m_level.Get());
}

Engine::Routine CharacterEntity::ShowBallAfterMiss() {
    // The ball returns when the miss pose is nearly over, ready for another try.
    co_await Engine::WaitUntil{[this] { return AnimPast(0.95f); }};
    if (m_ball) m_ball->ShowBall();
}

bool CharacterEntity::CheckBasketBallFinish(int quesNumber) {
    // Ends the runner's game once it has as many right answers as there are questions; the caller
    // then skips the walk.
    if (m_correctAnswerCount < quesNumber) return false;
    SetFinishRank(GetRank(), 0.0f);
    m_timeSinceFinished = Now();
    return true;
}

void CharacterEntity::WalkBack(LevelEntity* levelEntity) {
    // Stops the older routines before starting the new one; the other way round would stop the
    // walk itself.
    StopAllCoroutines();
    StartCoroutine(WalkBackRoutine(levelEntity));
}

Engine::Routine CharacterEntity::WalkBackRoutine(LevelEntity* levelEntity) {
    // Written directly because SetState ignores INVALID. Not being idle also keeps BasketballStep
    // from showing the ball early.
    m_state = STATE::INVALID; // the pose of the throw stays until the walk starts
    co_await Engine::WaitForSeconds{0.25f * Engine::Random::Range(0.0f, 1.0f)};
    LevelEntity* level = levelEntity ? levelEntity : m_level.Get();
    if (CheckBasketBallFinish(level ? level->GetQuesNumber() : 0)) co_return;
    SetState(STATE::RUN, true);
    // Each right answer moves the spot one line further back, so after 3 the target is three line
    // distances behind the start.
    const float target = m_startPos.z - BasketBallLine::LINE_DIS * static_cast<float>(m_correctAnswerCount);
    for (;;) {
        glm::vec3 p = transform()->position();
        p.z += QV::Math::StepToDesiredValue(p.z, target, 10.0f * FrameTime());
        LevelAmbientColor::_fogFar = std::fabs(p.z - m_startPos.z);
        // Close enough to snap: the exact spot keeps small errors from adding up over several
        // walks.
        if (std::fabs(p.z - target) < 0.1f) {
            p.z = target;
            PlaceAt(p);
            SetState(STATE::IDLE, true);
            if (m_ball) {
                // Reset before it is shown, so the ball starts the next question fresh.
                m_ball->ResetMe();
                m_ball->ShowBall();
            }
            co_return;
        }
        PlaceAt(p);
        co_await Engine::WaitForNextFrame{};
    }
}
