/*
 * Turns touches and keys into the player's answers and sprinting, and reports what happens to the
 * level manager. A frame runs through OnUpdate: input is read, ComputeWaiting takes any answer and
 * tells whether the runner must stand still, the sprint speed is eased, the base class moves the
 * runner, and the body is then held or released. m_answerDir, m_isHoldToSprint and m_isTUTShowing
 * carry the input and lesson state between these steps. The other overrides wrap the base step
 * with sound, vibration, lessons and resets of the input.
 */
#include "racers/Player.h"

#include "modes/PickupHandler.h"
#include "modes/TraceGift.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "progress/SkinHandler.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "questions/TUTHandler.h"
#include "qv/QVAudioManager.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/CameraFollow.h"
#include "racers/CharacterSkin.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/NameLabel.h"
#include "racers/PosMarker.h"

#include <cmath>

namespace {
float Now() { return Engine::Time::time(); }
// Null when there is no level manager or no handler; ShowTut and HideTut then do nothing.
TUTHandler* Tut() {
    LevelManager* lm = LevelManager::I.Get();
    return lm ? lm->m_tutHandler.Get() : nullptr;
}
void ShowTut(TUTHandler::Type t) {
    if (TUTHandler* h = Tut()) h->ShowTUT(t);
}
void HideTut() {
    if (TUTHandler* h = Tut()) h->HideTUT();
}
} // namespace

void Player::SetUp(LevelEntity* lvlEntity) {
    m_isPlayer = true;
    UpdateSkin();
    if (lvlEntity && lvlEntity->m_posMarkers && lvlEntity->m_posMarkers->m_playerPosMarker)
        SetPosMarker(lvlEntity->m_posMarkers->m_playerPosMarker.Get());
    CharacterEntity::SetUp(lvlEntity);
    m_runIndex = 0; // the player always plays the plain run
    m_isPlayer = true;
    // Special runs count as taught. In a normal run before the first lesson, the touch control
    // stays off until ActivateControlLater switches it on.
    m_isTUTShown = UserData::IsTUTShown() || IsSpecialRun();
    m_touchControl.SetActive(m_isTUTShown);
    m_isTUTShowing = false;
    if (ResourcesManager* rs = LevelManager::Resources()) {
        const ResourcesManager::User& us = rs->GetUser(0);
        m_userData.m_icon = us.m_icon;
        m_userData.m_flagMat = us.m_flagMat;
    }
    UpdateName();
    if (m_playerArrow) m_playerArrow->SetActive(IsSpecialMode() || IsBasketBallMode());
}

void Player::UpdateSkin() {
    SkinHandler* handler = m_skinHandler.Get();
    CharacterSkin* skin = handler ? handler->UpdateSkin() : nullptr;
    // Without a skin the old links are kept.
    if (!skin) return;
    m_skinnedMeshRenderer = skin->m_skinnedMeshRenderer;
    m_animator = skin->m_animator;
    m_leftHandMarker = skin->m_leftHandMarker;
    m_rightHandMarker = skin->m_rightHandMarker;
    // Clears the local pose after reparenting, so the marker alone decides place, angle and size.
    auto hang = [](Engine::Transform* what, Engine::Transform* under) {
        if (!what || !under) return;
        what->SetParent(under, false);
        what->SetLocalPosition(glm::vec3(0.0f));
        what->SetLocalEulerAngles(glm::vec3(0.0f));
        what->SetLocalScale(glm::vec3(1.0f));
    };
    hang(m_nameBar.Get(), skin->m_nameMarker.Get());
    hang(m_kingHat ? m_kingHat->transform() : nullptr, skin->m_crownMarker.Get());
    // The state is set again because the animator has just been swapped. INVALID means there is
    // none to repeat yet.
    if (m_state != STATE::INVALID) SetState(m_state, true);
}

void Player::UpdateName() {
    if (m_nameText) m_nameText->SetText(UserData::GetName());
}

void Player::OnGameStart() {
    CharacterEntity::OnGameStart();
    if (IsSpecialMode() || IsBasketBallMode()) {
        ShowTut(TUTHandler::Type::MOV_LEFT_RIGHT);
        m_isTUTShowing = true;
    }
}

// More than a query: it can start the sprint, accept a swipe and close a lesson, so call it once a
// frame, after the touch control has been updated. True means the runner must stand still.
bool Player::ComputeWaiting() {
    TUTHandler* tut = Tut();
    QuestionGate* q = m_currQuestion.Get();
    bool w = false;
    // While a press is waiting to become a sprint, this branch is taken and no swipe is read. Once
    // m_isHoldToSprint is set the branch is skipped, so the player can answer while sprinting.
    if (IsNormalRun() && (m_touchControl.IsHold() || m_touchControl.IsKeyHold()) && !m_isHoldToSprint &&
        UserData::IsTUTHoldShown()) {
        // In the tutorial level a press counts only after the lesson has been up for 1.25 seconds;
        // a finger that was already down would otherwise close it unread.
        const bool holdHintTooFresh =
            m_isTUTLevel && tut && tut->IsShowing() && tut->GetTimeSinceShow() < 1.25f;
        if (!holdHintTooFresh) {
            m_isHoldToSprint = true;
            Engine::Haptics::Medium();
            if (m_isTUTShowing) {
                HideTut();
                m_isTUTShowing = false;
            }
        }
    } else if (q && m_isReady && !m_isCrash) {
        const float dz = std::fabs(transform()->position().z - q->transform()->position().z);
        const float window = m_isTUTShown ? 7.5f : 47.5f;
        bool accepted;
        // Where swiping again is allowed, a normal run takes a change of side until 7.6 before the
        // gate: at 9 it counts, at 7 it does not. Special mode allows it until time runs out.
        // Basketball keeps the first answer.
        if (s_canSwipeAgain && !IsBasketBallMode()) {
            accepted = IsSpecialMode() ? !m_isTimeOut : (dz > window + 0.1f || !m_answerGate);
        } else {
            accepted = !m_answerGate;
        }
        if (accepted) {
            TouchControl::Dir dir = m_touchControl.GetSwipeDir();
            if (dir == TouchControl::Dir::Invalid) dir = m_touchControl.GetKeyDir();
            if (dir != TouchControl::Dir::Invalid) {
                // Repeating the chosen side does not answer again, but the swipe is still used up
                // below.
                if (dir != m_answerDir) {
                    m_answerDir = dir;
                    Answer(dir == TouchControl::Dir::Left);
                    HideTut();
                    m_isTUTShowing = false;
                    if (!IsBasketBallMode()) Engine::Haptics::Light();
                }
                m_touchControl.ResetPos();
            } else if (m_answerDir == TouchControl::Dir::Invalid &&
                       dz <= (m_isTUTShown ? window : window + 10.0f)) {
                // No side chosen close to the gate: a normal run stops here. That is 7.5 away once
                // the swipe has been taught, and 47.5 + 10 = 57.5 before that. Other modes do not
                // stop the runner for it.
                w = IsNormalRun();
            }
        }
    }
    // An open lesson holds the runner too, whatever the distance.
    return w || m_isTUTShowing;
}

void Player::OnUpdate() {
    if (!m_isGameStarted) return;
    // After the result of a special or boss question, neither input nor the base update runs until
    // the state changes.
    if ((IsSpecialMode() || IsBossMode()) && (IsState(STATE::CRASH) || IsState(STATE::DANCE))) return;
    m_touchControl.OnUpdate();
    // Drops swipes made when no answer can be taken, so they do not count for the next question.
    if (!m_isReady || (!s_canSwipeAgain && m_answerGate)) m_touchControl.ResetPosNoDir();

    // The hold lesson, the first time the runner runs free for a moment.
    if (!UserData::IsTUTHoldShown() && m_isTUTShown && !m_currQuestion && m_isReady && IsState(STATE::RUN) &&
        Now() - m_timeSinceStateChanged >= 0.2f) {
        ShowTut(TUTHandler::Type::HOLD);
        // Marked as shown at once, so the lesson appears a single time. The input reset that
        // follows makes the player press anew.
        UserData::SetTUTHoldShown();
        m_isTUTShowing = true;
        m_touchControl.ResetMe();
        m_isHoldToSprint = false;
    }

    // Must come before the sprint target is chosen, because it may set m_isHoldToSprint.
    const bool w = ComputeWaiting();
    m_waiting = w;
    if (w) {
        // Holds the moment of the stop, not a length of time; -1 means the runner is not waiting.
        // After one second without an answer the swipe hint comes up.
        if (m_timeSinceStop < 0.0f) m_timeSinceStop = Now();
        if (m_isTUTShown && Now() - m_timeSinceStop >= 1.0f && !m_isTUTShowing) {
            ShowTut(TUTHandler::Type::MOV_LEFT_RIGHT);
            m_isTUTShowing = true;
        }
    } else {
        m_timeSinceStop = -1.0f;
    }

    float target;
    if (m_touchControl.IsTouched() || m_touchControl.IsKeyHold()) {
        // A press alone is not a sprint: until m_isHoldToSprint is set the target stays at the
        // resting value, 0.35 in the tutorial level and 0 elsewhere.
        target = m_isHoldToSprint ? (m_isTUTLevel ? 1.2f : 1.0f) : (m_isTUTLevel ? 0.35f : 0.0f);
    } else {
        m_isHoldToSprint = false;
        target = m_isTUTLevel ? 0.35f : 0.0f;
    }
    // The speed boost replaces the sprint target, except while waiting.
    if (!w && m_speedUp) target = 3.0f;
    // Closes a fifth of the gap per call: from 0 towards 1 it goes 0.2, 0.36, 0.488.
    m_sprintSpeed = Engine::Mathf::LerpUnclamped(m_sprintSpeed, target, 0.2f);

    CharacterEntity::OnUpdate();

    if (IsNormalRun()) {
        // Changed only when it differs, and left alone after the finish.
        if (m_rgBody && w != m_rgBody->isKinematic() && !IsFinished()) m_rgBody->SetKinematic(w);
        if (w) {
            // Comes after the base update, so a speed set there does not restart the animation of
            // a standing runner.
            SetAnimSpeed(0.0f);
            if (!m_isTUTShown && !m_isTUTShowing) {
                // The first stop of the first race: teach the swipe, then listen.
                ShowTut(TUTHandler::Type::MOV_LEFT_RIGHT);
                m_isTUTShowing = true;
                UserData::SetTUTShown();
                // Also narrows the answer window in ComputeWaiting from 47.5 to 7.5. The open
                // lesson keeps the runner still until the player answers.
                m_isTUTShown = true;
                StartCoroutine(ActivateControlLater());
            }
        }
    }
}

Engine::Routine Player::ActivateControlLater() {
    co_await Engine::WaitForSeconds{1.0f};
    ActiveControl();
}

void Player::ActiveControl() {
    m_touchControl.ResetMe();
    m_touchControl.SetActive(true);
    m_touchControl.TakeHeldPointer();
}

void Player::OnAnswerClicked(bool isLeft) {
    // A button answer counts only as the first one; unlike a swipe, it cannot change the side.
    if (m_currQuestion && !m_answerGate && m_isReady && !m_isCrash) Answer(isLeft);
}

void Player::Answer(bool isLeft) {
    CharacterEntity::Answer(isLeft);
    if (LevelManager* lm = LevelManager::I.Get()) lm->PlayerAnswer(isLeft);
}

bool Player::OnReady() {
    if (!CharacterEntity::OnReady()) return false;
    // Without this, choosing the same side as for the last question would be taken for a repeat
    // and ignored.
    m_answerDir = TouchControl::Dir::Invalid;
    m_touchControl.ResetPos();
    if (LevelManager* lm = LevelManager::I.Get()) {
        if (QuestionGate* q = m_currQuestion.Get()) lm->UpdateQuestion(q);
        lm->OnPlayerReady();
    }
    return true;
}

void Player::GetNextQuestion() {
    LevelManager* lm = LevelManager::I.Get();
    // The praise comes before the base call, while m_currQuestion and m_answerGate still belong to
    // the gate just passed.
    if (m_currQuestion) {
        Engine::Haptics::Success();
        if (!m_isCrash) QVAudioManager::Play("Correct");
        if (!m_isCrash && lm) lm->PlayerAnswerCorrect(m_answerGate.Get());
    }
    CharacterEntity::GetNextQuestion();
    if (lm) lm->HideQuestion();
}

bool Player::Crash() {
    // When the base class refuses the crash, sound, vibration and camera shake are skipped too.
    if (!CharacterEntity::Crash()) return false;
    m_isHoldToSprint = false;
    m_touchControl.ResetPos();
    Engine::Haptics::Failure();
    QVAudioManager::Play("Crash");
    QVAudioManager::Play("Wrong");
    if (LevelManager* lm = LevelManager::I.Get())
        if (CameraFollow* cam = lm->m_camareFollow.Get()) cam->Shake();
    return true;
}

void Player::Revive() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    CharacterEntity::Revive();
    if (IsSpecialRun()) PlaceAt(m_startPos);
    // Done after the base revival, so the body is held still in these modes whatever that step
    // set.
    if ((IsBossMode() || IsBasketBallMode()) && m_rgBody) m_rgBody->SetKinematic(true);
    m_touchControl.ResetMe();
    m_answerDir = TouchControl::Dir::Invalid;
    if (m_posMarker) m_posMarker->OnSetNewQues();
    if (LevelManager* lm = LevelManager::I.Get())
        if (QuestionGate* q = m_currQuestion.Get()) lm->UpdateQuestion(q);
}

std::string Player::GetWinAnim() const { return "DANCE_" + std::to_string(UserData::GetCurrentWinAnim()); }

void Player::CollectCoin(Engine::GameObject* coinObj) {
    // The object touched may be a child of the gift, so the search goes up through its parents; no
    // gift found means nothing is collected.
    if (TraceGift* gift = coinObj ? coinObj->GetComponentInParent<TraceGift>() : nullptr) gift->CollectCoin();
}

void Player::CollectPickup(Engine::GameObject* pickupObj) {
    PickupEntity* pickup = pickupObj ? pickupObj->GetComponentInParent<PickupEntity>() : nullptr;
    if (!pickup) return;
    if (LevelManager* lm = LevelManager::I.Get()) lm->EatPickup(pickup);
}

void Player::CollectKey(Engine::GameObject* keyObj) {
    if (LevelManager* lm = LevelManager::I.Get()) lm->EatKey(keyObj);
}

void Player::SetSpeedUp(bool b) {
    if (b == m_speedUp) return;
    // Stored before the handler is told, so a call back with the same value ends at the check
    // above.
    m_speedUp = b;
    // Switched off from here, the speed pickup is over too.
    if (!b)
        if (LevelManager* lm = LevelManager::I.Get(); lm && lm->m_pickupHandler)
            lm->m_pickupHandler->DeactiveSkill(PickupEntity::Type::SpeedUp);
}

void PlayerArrow::Update() {
    if (!m_arrow) return;
    glm::vec3 p = m_arrow->localPosition();
    // Swings between 0 and 0.7 with a period of 4/3 seconds: 0.35 at time 0, 0.7 at 1/3, 0 at 1.
    p.y = 0.35f * (1.0f + std::sin(Engine::Time::time() * 3.14159265f * 1.5f));
    m_arrow->SetLocalPosition(p);
}
