#include "progress/LibraryRoomHandler.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "progress/HomePlayer.h"
#include "progress/TrophyEntity.h"
#include "progress/UIMysteryChest.h"
#include "progress/UISupplyBox.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "race/LevelManager.h"
#include "racers/CameraFollow.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

// Sections: drag input | room state | per frame | going home

namespace {

// The camera has arrived when it is this close to the marker's rotation (degrees).
constexpr float kArrivedAngle = 0.1f;

float NormalizeYaw(float yaw) {
    yaw = std::fmod(yaw, 360.0f);
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
    return yaw;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
    return 2.0f * std::acos(d) * Engine::Mathf::Rad2Deg;
}

} // namespace

// ---------------------------------------------------------------- drag input

void LibraryTouchControl::OnUpdate() {
    const glm::vec3 pointer = Engine::Input::mousePosition();
    if (!m_touched) {
        if (Engine::Input::GetMouseButtonDown(0) && !LevelManager::IsPointerOverUIObject()) {
            m_touched = true;
            m_touch = 0;
            m_touchStartPos = m_touchCurrPos = pointer;
            m_touchTime = Engine::Time::time();
        }
        return;
    }
    if (!Engine::Input::GetMouseButton(0)) {
        ResetMe();
        return;
    }
    // The direction is the movement of the last frame.
    m_touchStartPos = m_touchCurrPos;
    m_touchCurrPos = pointer;
}

glm::vec3 LibraryTouchControl::GetDir() const {
    if (!m_touched) return glm::vec3(0.0f);
    const float w = static_cast<float>(std::max(1, Engine::Screen::width()));
    const glm::vec3 d = m_touchCurrPos - m_touchStartPos;
    return {d.x / w * 8.5f, d.y / w * 10.5f, d.z};
}

float LibraryTouchControl::GetTimeSinceTouch() const {
    return m_touchTime < 0.0f ? 1000000.0f : Engine::Time::time() - m_touchTime;
}

void LibraryTouchControl::ResetMe() {
    m_touched = false;
    m_touch = -1;
}

// ---------------------------------------------------------------- room state

TrophyData LibraryRoomHandler::WonTrophy() {
    return UITournamentProgressNew::IsMax() ? TrophyData(Trophy::ExtraCup, 2)
                                            : UITournamentProgressNew::GetEarnedTrophy();
}

TrophyData LibraryRoomHandler::GetCurrTrophy() {
    // Read once per game: a trophy earned while playing stays to be unveiled.
    std::optional<TrophyData>& curr = _currTrophy;
    if (!curr) curr = WonTrophy();
    return *curr;
}

void LibraryRoomHandler::Awake() {
    if (m_camMarker) m_orgRot = m_camMarker->localEulerAngles();
}

void LibraryRoomHandler::Start() {
    GetCurrTrophy();
    UpdateTrophy();
    if (!HaveNewTrophyUnlocked()) {
        m_timer = 1.0f; // nothing to unveil: the room can be looked around at once
        CheckBlack();
    } else if (!m_currTrophy) {
        CheckBlack();
    }
}

bool LibraryRoomHandler::HaveNewTrophyUnlocked() {
    // Asked while hidden too (the first race hides the room): what is won by then is known.
    const TrophyData curr = GetCurrTrophy();
    // A room that is not shown cannot unveil anything, and the home page must not wait for it.
    if (!gameObject()->activeInHierarchy()) return false;
    if (!m_nextKnown) {
        m_nextTrophy = WonTrophy();
        m_nextKnown = true;
    }
    if (m_nextTrophy.trophy == Trophy::Invalid) return false;
    return !m_nextTrophy.IsSame(curr);
}

void LibraryRoomHandler::SetOut() { gameObject()->SetActive(false); }

TrophyEntity* LibraryRoomHandler::GetTrophy(Trophy trophy) const {
    if (trophy == Trophy::Invalid) return nullptr;
    for (const Engine::Ref<TrophyEntity>& t : m_trophies)
        if (t && t->m_trophy == trophy) return t.Get();
    return nullptr;
}

void LibraryRoomHandler::UpdateTrophy() {
    const TrophyData curr = GetCurrTrophy();
    m_currTrophy = nullptr;
    for (const Engine::Ref<TrophyEntity>& ref : m_trophies) {
        TrophyEntity* t = ref.Get();
        if (!t) continue;
        if (t->m_trophy < curr.trophy) {
            t->ShowStep(3);
        } else if (t->m_trophy > curr.trophy) {
            t->Locked();
        } else {
            t->ShowStep(curr.index + 1);
            m_currTrophy = t;
            // Off and on again, so the newest grade pops up.
            t->gameObject()->SetActive(false);
            t->gameObject()->SetActive(true);
        }
    }
}

TrophyEntity* LibraryRoomHandler::CheckBlack() {
    TrophyEntity* next = GetTrophy(UITournamentProgressNew::GetCurrTrophy(-1).trophy);
    if (!next || next == m_currTrophy.Get()) return nullptr;
    next->ShowBlack();
    return next;
}

CameraFollow* LibraryRoomHandler::Camera() const {
    if (m_cameraFollow) return m_cameraFollow.Get();
    LevelManager* lm = LevelManager::I.Get();
    return lm ? lm->m_camareFollow.Get() : nullptr;
}

void LibraryRoomHandler::TurnMarkerTo(const Engine::Transform* target) {
    if (!m_camMarker || !target) return;
    glm::vec3 d = target->position() - m_camMarker->position();
    if (Engine::Transform* parent = m_camMarker->parent()) d = parent->InverseTransformDirection(d);
    if (std::fabs(d.x) < 1e-5f && std::fabs(d.z) < 1e-5f) return;
    const float yaw = std::atan2(d.x, d.z) * Engine::Mathf::Rad2Deg;
    m_camMarker->SetLocalEulerAngles({m_orgRot.x, yaw, m_orgRot.z});
}

// ---------------------------------------------------------------- per frame

void LibraryRoomHandler::Update() {
    if (HaveNewTrophyUnlocked()) {
        CameraFollow* cam = Camera();
        if (cam) cam->SetFOVOffset(kUnveilFOVOffset);
        TrophyEntity* model = GetTrophy(m_nextTrophy.trophy);
        if (!model || !cam || !m_camMarker) {
            // Nothing to turn to (or nothing to turn): unveil at once.
            Unveil(model);
        } else {
            TurnMarkerTo(model->transform());
            if (AngleBetween(cam->transform()->rotation(), m_camMarker->rotation()) < kArrivedAngle)
                Unveil(model);
        }
    } else if (m_timer >= 1.0f) {
        Drag();
    }
    m_timer += Engine::Time::deltaTime();
}

void LibraryRoomHandler::Drag() {
    m_control.OnUpdate();
    if (!m_camMarker) return;
    const glm::vec3 e = m_camMarker->localEulerAngles();
    float yaw = NormalizeYaw(e.y + m_control.GetDir().x * kTurnSpeed * Engine::Time::deltaTime());
    // A finger on the glass may pull a little past the stop; letting go springs back.
    const float reach = m_control.IsTouched() ? m_maxDeltaAngle * 1.1f : m_maxDeltaAngle;
    const float start = NormalizeYaw(m_orgRot.y);
    yaw = Engine::Mathf::Clamp(yaw, start - reach, start + reach);
    m_camMarker->SetLocalEulerAngles({m_orgRot.x, yaw, m_orgRot.z});
}

void LibraryRoomHandler::Unveil(TrophyEntity* model) {
    _currTrophy = std::optional<TrophyData>(m_nextTrophy);
    UpdateTrophy();
    if (m_newTrophyUnlockedEffect && model)
        m_newTrophyUnlockedEffect->Play(model->transform()->position(), nullptr);
    // The player's runner dances its win dance for the new trophy.
    if (HomePlayer* runner = m_homePlayer ? m_homePlayer->GetComponent<HomePlayer>() : nullptr)
        runner->SetWinAnim(UserData::GetCurrentWinAnim());
    Invoke([this] { GoToHome(); }, kHomeDelay);
    m_timer = 0.0f;
}

// ---------------------------------------------------------------- going home

void LibraryRoomHandler::GoToHome() {
    if (UserData::GetLastLevel() > 2) {
        StartCoroutine(GoToHomeRoutine());
        return;
    }
    if (!UserData::IsReviewShown()) UserData::SetReviewShown();
    OpenHome();
}

Engine::Routine LibraryRoomHandler::GoToHomeRoutine() {
    // The mystery chest follows an unveiling from the third level on; the room stays still
    // while it, and the prize it hands to the supply box page, are up.
    if (UIHandler* ui = UIHandler::I.Get(); ui && ui->GetMenu<UIMysteryChest>())
        ui->GotoMenu<UIMysteryChest>();
    const auto open = [](const UIPage* page) { return page && page->IsEnabled(); };
    while (open(UIMysteryChest::I.Get()) || open(UISupplyBox::I.Get())) {
        m_timer = 0.0f;
        co_await Engine::WaitForNextFrame{};
    }
    m_timer = 0.0f;
    co_await Engine::WaitForSeconds{0.25f};
    OpenHome();
}

void LibraryRoomHandler::OpenHome() {
    m_homeOpened = true;
    if (HomePlayer* runner = m_homePlayer ? m_homePlayer->GetComponent<HomePlayer>() : nullptr)
        runner->SetIdle(-1);
    if (UIHandler* ui = UIHandler::I.Get()) ui->GotoMenu<UIHome>();
    if (CameraFollow* cam = Camera()) cam->SetFOVOffset(0.0f);
    if (TrophyEntity* black = CheckBlack()) TurnMarkerTo(black->transform());
}
