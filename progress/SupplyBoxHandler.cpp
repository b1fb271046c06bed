/*
 * Drifts a box across the track and opens the supply page when it is tapped. Start decides whether
 * the box appears at all; Update moves it and follows the press until OnTapped opens the page.
 * WaitForPage then hides the box once the page closes and notes the time, which the next Start
 * reads.
 */
#include "progress/SupplyBoxHandler.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "progress/UISupplyBox.h"
#include "race/LevelManager.h"
#include "racers/ResourcesManager.h"

#include <glm/geometric.hpp>

namespace {
// How far from its centre the box takes a tap, in world units.
constexpr float kTapRadius = 1.1f;
} // namespace

void SupplyBoxHandler::Start() {
    ResourcesManager* rs = LevelManager::Resources();
    // The stored time begins at -30, so a box starting at time 0 passes at once. After a page
    // closed at 100, a box starting at 129 stays hidden and one at 130 may show.
    const bool rested = Engine::Time::time() - m_timeSinceHidden.get() >= TIMER;
    if (!rs || !rested || rs->IsAllSupplyBoxItemUnlocked()) gameObject()->SetActive(false);
}

void SupplyBoxHandler::Update() {
    Engine::Transform* t = transform();
    glm::vec3 p = t->localPosition();
    p.x -= DRIFT_SPEED * Engine::Time::deltaTime();
    if (p.x <= DRIFT_END) p.x = DRIFT_START;
    t->SetLocalPosition(p);

    if (m_pageOpened) return;
    // Only while the race waits on the home page: a swipe in the race is an answer.
    const LevelManager* lm = LevelManager::I.Get();
    if (lm && lm->m_isGameStarted) {
        // Forgets a press begun before the race started, so its release cannot count as a tap
        // later.
        m_isMouseDown = false;
        return;
    }
    const glm::vec3 mouse = Engine::Input::mousePosition();
    const glm::vec2 at(mouse.x, mouse.y);
    if (Engine::Input::GetMouseButtonDown(0))
        m_isMouseDown = IsUnderPointer(at) && !LevelManager::IsPointerOverUIObject();
    else if (m_isMouseDown && Engine::Input::GetMouseButton(0) && !IsUnderPointer(at))
        m_isMouseDown = false; // dragged off the box
    if (Engine::Input::GetMouseButtonUp(0)) {
        const bool tapped = m_isMouseDown && IsUnderPointer(at) && !LevelManager::IsPointerOverUIObject();
        m_isMouseDown = false;
        if (tapped) OnTapped();
    }
}

bool SupplyBoxHandler::IsUnderPointer(const glm::vec2& screen) const {
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam) return false;
    const glm::vec3 centre = transform()->position();
    const glm::vec3 c = cam->WorldToScreenPoint(centre);
    if (c.z <= 0.0f) return false; // behind the camera
    // Projects a second point, one tap radius to the camera's right, so the radius in pixels
    // follows the box's size on screen.
    const glm::vec3 rim = cam->WorldToScreenPoint(centre + cam->transform()->right() * kTapRadius);
    const float radius = glm::length(glm::vec2(rim) - glm::vec2(c));
    return glm::length(screen - glm::vec2(c)) <= radius;
}

void SupplyBoxHandler::OnTapped() {
    UISupplyBox* page = UISupplyBox::I.Get();
    ResourcesManager* rs = LevelManager::Resources();
    if (!page || !rs) return;
    page->ShowItem(rs->GetSupplyBoxItem());
    // Ends tap handling in Update for good, while the drift goes on behind the page.
    m_pageOpened = true;
    StartCoroutine(WaitForPage());
}

Engine::Routine SupplyBoxHandler::WaitForPage() {
    // A page not yet enabled would end the wait below at once and hide the box too early.
    co_await Engine::WaitForEndOfFrame{};
    co_await Engine::WaitWhile{[] { return UISupplyBox::I && UISupplyBox::I->IsEnabled(); }};
    // Taken when the page closes, not at the tap, so time spent on the page does not count towards
    // the pause.
    m_timeSinceHidden.get() = Engine::Time::time();
    gameObject()->SetActive(false);
}
