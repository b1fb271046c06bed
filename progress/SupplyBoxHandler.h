#pragma once
// The floating supply box at the start of a race: it drifts across the track and, when the
// player taps it, opens the supply box page with the next skin or dance. After it has been
// opened it stays away for half a minute of play; it never comes once every supply item is
// owned.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/RuntimeLocal.h"

#include <glm/vec2.hpp>

class SupplyBoxHandler : public Engine::Behaviour {
public:
    static constexpr float TIMER = 30.0f;
    static constexpr float DRIFT_SPEED = 1.0f; // units per second along local x
    static constexpr float DRIFT_END = -9.0f, DRIFT_START = 9.0f;

    bool m_isMouseDown = false;
    // When the box was last closed, in game time; per runtime, like the game it belongs to.
    static inline Engine::RuntimeLocal<float> m_timeSinceHidden{-TIMER};

    void Start() override;
    void Update() override;
    // Whether a pointer at `screen` is over the box.
    bool IsUnderPointer(const glm::vec2& screen) const;

private:
    void OnTapped();
    Engine::Routine WaitForPage();
    bool m_pageOpened = false;
};
