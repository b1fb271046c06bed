/*
 * Tracks one pointer from press to release and turns its sideways travel into a single direction.
 * A press away from the UI records start position and time; OnUpdate then compares each frame's
 * position with that start until the threshold is passed, and a release clears the touch. Hold and
 * swipe exclude each other, since a hold needs the direction to be still unset. Nothing is tracked
 * until the control is set active.
 */
#include "racers/TouchControl.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "race/LevelManager.h"

#include <cmath>

// A screen side of zero yields 0 instead of a division by zero.
glm::vec3 TouchControl::GetCurrentPos() const {
    const glm::vec3 p = Engine::Input::mousePosition();
    const float w = static_cast<float>(Engine::Screen::width()),
                h = static_cast<float>(Engine::Screen::height());
    return {w > 0 ? p.x / w : 0.0f, h > 0 ? p.y / h : 0.0f, 0.0f};
}

void TouchControl::ResetPos() {
    m_touchStartPos = GetCurrentPos();
    m_dir = Dir::Invalid;
    m_touchTime = Engine::Time::time();
}

// Moves only the start point; a direction already found and the touch time stay as they are.
void TouchControl::ResetPosNoDir() { m_touchStartPos = GetCurrentPos(); }

void TouchControl::ResetMe() {
    m_fingerID = -1;
    m_touchStartPos = glm::vec3(0.0f);
    m_dir = Dir::Invalid;
}

// Needs the control to be active already, and leaves a touch in progress alone so its start is not
// moved.
void TouchControl::TakeHeldPointer() {
    if (!m_actived || IsTouched() || !Engine::Input::GetMouseButton(0) ||
        LevelManager::IsPointerOverUIObject())
        return;
    m_fingerID = 0;
    ResetPos();
}

glm::vec3 TouchControl::GetDir() const {
    return IsTouched() ? GetCurrentPos() - m_touchStartPos : glm::vec3(0.0f);
}
float TouchControl::GetHorizontalValMove() const { return std::fabs(GetDir().x); }
float TouchControl::GetVerticalMove() const { return std::fabs(GetDir().y); }

bool TouchControl::IsHold() const {
    return IsTouched() && m_dir == Dir::Invalid && Engine::Time::time() - m_touchTime >= HOLD_THRESHOLD_TIMER;
}

bool TouchControl::IsTwoFingerTouched() const { return IsTouched() && Engine::Input::touchCount() > 1; }

TouchControl::Dir TouchControl::GetKeyDir() const {
    using Engine::Input;
    using Engine::KeyCode;
    if (!m_actived) return Dir::Invalid;
    if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::A)) return Dir::Left;
    if (Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::D)) return Dir::Right;
    return Dir::Invalid;
}

bool TouchControl::IsKeyHold() const { return m_actived && Engine::Input::GetKey(Engine::KeyCode::Space); }

// Before the first touch the answer is a very large time, so a test for a recent touch fails.
float TouchControl::GetTimeSinceTouch() const {
    return m_touchTime < 0.0f ? 1000000.0f : Engine::Time::time() - m_touchTime;
}

bool TouchControl::OnUpdate() {
    if (!m_actived) return false;
    if (Engine::Input::GetMouseButtonDown(0) && !LevelManager::IsPointerOverUIObject() && !IsTouched()) {
        m_fingerID = 0;
        ResetPos();
    }
    if (!Engine::Input::GetMouseButtonUp(0)) {
        if (IsTouched() && m_dir == Dir::Invalid) {
            const glm::vec3 d = GetDir();
            // On a screen 1000 wide, a move from x 500 to 380 gives -0.12, past the 0.1 threshold,
            // so Left. The direction then stays fixed until the touch is reset or released.
            if (std::fabs(d.x) > SWIPE_THRESHOLD) {
                m_dir = d.x >= 0.0f ? Dir::Right : Dir::Left;
                return true;
            }
        }
        return false;
    }
    // Any release reports true, even of a press that began over the UI and was never tracked.
    m_fingerID = -1;
    m_touchStartPos = glm::vec3(0.0f);
    m_dir = Dir::Invalid;
    return true;
}
