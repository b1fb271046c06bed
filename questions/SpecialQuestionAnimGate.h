#pragma once
// The timed gate of special levels: one question at a time, a five-second countdown that
// starts with the player's answer, then the wrong half opens and the next question comes.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Animator;
}
class QVText;
class QuestionGate;

class SpecialQuestionAnimGate : public Engine::Behaviour {
public:
    static constexpr float TIME_FOR_QUES = 5.0f;

    Engine::Ref<QVText> m_timeText;
    Engine::Ref<QVText> m_rewardText;
    Engine::Ref<Engine::Transform> m_centerHolder;
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<QuestionGate> m_currGate;
    float m_timer = 0.0f;
    bool m_isTimeOut = false;
    bool m_started = false;
    bool m_isGameStarted = false;
    bool m_isLeftOpened = false;

    void Update() override;

    void SetCurrGate(QuestionGate* questionGate, int coins);
    void SetCoins(int coins);
    void OnGameStart();
    void Revive(QuestionGate* questionGate, int coins);
    void ResetToStart();
    void SetActive();
    void SetTimeOut();
    QuestionGate* GetCurrGate() const { return m_currGate.Get(); }
    // "SS:HH" of the time left.
    static std::string CountdownText(float timer);

private:
    void RefreshCountdown();
    void ShowReward(int coins);
    Engine::Routine Settle();
    Engine::Routine TimeOut();
};
