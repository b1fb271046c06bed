#pragma once
// Turns the pointer into one swipe direction per touch and a hold. Positions are screen
// fractions (x / width, y / height) so the feel is the same on any screen.
#include <glm/vec3.hpp>

class TouchControl {
public:
    enum class Dir { Invalid = -1, Left = 0, Right = 1, Count = 2 };

    static constexpr float SWIPE_THRESHOLD = 0.1f;
    static constexpr float HOLD_THRESHOLD_TIMER = 0.1f;

    float m_touchTime = -1.0f;
    int m_fingerID = -1;
    glm::vec3 m_touchStartPos{0.0f};
    Dir m_dir = Dir::Invalid;
    bool m_actived = false;

    // Reads the pointer once per frame; true when something changed (a direction or a release).
    bool OnUpdate();
    void ResetPos();
    void ResetPosNoDir();
    void ResetMe();
    // A finger already on the glass when the control starts counts from here, so the first
    // swipe of a player who pressed a moment early is not lost.
    void TakeHeldPointer();
    void SetActive(bool isActive) { m_actived = isActive; }

    glm::vec3 GetCurrentPos() const;
    glm::vec3 GetDir() const;
    float GetHorizontalValMove() const;
    float GetVerticalMove() const;
    bool IsTouched() const { return m_fingerID != -1; }
    bool IsHold() const;
    Dir GetSwipeDir() const { return IsTouched() ? m_dir : Dir::Invalid; }
    bool IsTwoFingerTouched() const;
    float GetTimeSinceTouch() const;

    // The keyboard stands in for the finger on a desktop: Left/A and Right/D pick a side, a
    // held Space sprints. Both only while the control is active.
    Dir GetKeyDir() const;
    bool IsKeyHold() const;
};
