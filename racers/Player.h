#pragma once
// The human player's runner: a swipe chooses the left or right gate, a held press sprints.
// In the running modes it stops before a gate until the player has chosen a side; the
// first race teaches both gestures.
#include "racers/CharacterEntity.h"
#include "racers/TouchControl.h"

class SkinHandler;

class Player : public CharacterEntity {
public:
    TouchControl m_touchControl;
    bool m_isHoldToSprint = false;
    bool m_isTUTShown = false;
    bool m_isTUTShowing = false;
    float m_timeSinceStop = -1.0f;
    Engine::Ref<SkinHandler> m_skinHandler;
    Engine::Ref<Engine::Transform> m_nameBar;
    Engine::Ref<Engine::GameObject> m_playerArrow;
    // Whether a new swipe may change the side before the window closes (a remote setting).
    static inline bool s_canSwipeAgain = true;

    void SetUp(LevelEntity* lvlEntity) override;
    void OnGameStart() override;
    void OnUpdate() override;
    void Answer(bool isLeft) override;
    std::string GetWinAnim() const override;
    void GetNextQuestion() override;
    void Revive() override;
    bool OnReady() override;
    bool Crash() override;
    void CollectCoin(Engine::GameObject* coinObj) override;
    void CollectPickup(Engine::GameObject* pickupObj) override;
    // Also the basketball's way in: a ball the player threw through the key.
    void CollectKey(Engine::GameObject* keyObj) override;
    void SetSpeedUp(bool b) override;

    void UpdateSkin();
    void UpdateName();
    void OnAnswerClicked(bool isLeft);
    void ActiveControl();
    // Whether the runner stands at the gate waiting for a swipe (this frame).
    bool IsWaiting() const { return m_waiting; }

private:
    bool ComputeWaiting();
    Engine::Routine ActivateControlLater();
    bool m_waiting = false;
};

// Bobs a marker over the player's runner in the special modes.
class PlayerArrow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_arrow;
    void Update() override;
};
