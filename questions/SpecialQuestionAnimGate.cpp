/*
 * Runs a question through a cycle of settling, countdown, time-out and the request for the next
 * one. SetCurrGate stops the clock and starts Settle, which closes the halves, slides the holder
 * back and sets m_started through ResetToStart. Update then counts, provided OnGameStart has been
 * called, and hands over to the TimeOut coroutine when the time is used up. The flags m_started,
 * m_isGameStarted and m_isTimeOut gate these steps, so their order matters.
 */
#include "questions/SpecialQuestionAnimGate.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "questions/QuestionGate.h"
#include "qv/QVAudioManager.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "ui/QVText.h"

#include <algorithm>
#include <cstdio>

std::string SpecialQuestionAnimGate::CountdownText(float timer) {
    // A timer of 1.75 leaves 3.25 and reads "03:25"; past the limit the text stays at "00:00".
    const float left = std::max(TIME_FOR_QUES - timer, 0.0f);
    const int s = static_cast<int>(left);
    const int h = static_cast<int>((left - static_cast<float>(s)) * 100.0f);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s, h);
    return buf;
}

void SpecialQuestionAnimGate::RefreshCountdown() {
    if (m_timeText) m_timeText->SetText(CountdownText(m_timer));
}

void SpecialQuestionAnimGate::ShowReward(int coins) {
    if (!m_rewardText) return;
    // Off and on again replays the text's appear animation.
    m_rewardText->gameObject()->SetActive(false);
    m_rewardText->gameObject()->SetActive(true);
    m_rewardText->SetText("Reward: <color=#F8F68C>" + std::to_string(coins) + "<sprite=0></color>");
}

void SpecialQuestionAnimGate::Update() {
    // Before OnGameStart the code below still runs but the timer stands still, so the text shows a
    // frozen value.
    if (!m_currGate || m_isTimeOut || !m_started) return;
    if (m_isGameStarted) m_timer += Engine::Time::deltaTime();
    if (m_isGameStarted) QVAudioManager::PlayCountdown(TIME_FOR_QUES - m_timer, Engine::Time::deltaTime());
    // Comes before the refresh so that the last frame still writes the final time; from the next
    // frame on the time-out flag ends Update early.
    if (m_timer >= TIME_FOR_QUES) SetTimeOut();
    RefreshCountdown();
}

void SpecialQuestionAnimGate::SetCurrGate(QuestionGate* questionGate, int coins) {
    // The level's gates stand on one spot under the screen's answer boxes, which name the
    // halves: the gates' own labels stay hidden so that nothing sits under the boxes.
    if (QuestionGate* old = m_currGate.Get(); old && old != questionGate) old->ShowAnswers(false);
    if (questionGate) questionGate->ShowAnswers(false);
    m_currGate = questionGate;
    m_timer = 0.0f;
    m_isTimeOut = false;
    // Holds the countdown until Settle reaches ResetToStart, so closing the halves costs the
    // player no time.
    m_started = false;
    StartCoroutine(Settle());
    ShowReward(coins);
    RefreshCountdown();
}

void SpecialQuestionAnimGate::SetCoins(int coins) { ShowReward(coins); }

void SpecialQuestionAnimGate::OnGameStart() {
    if (m_isGameStarted) return;
    // The first question starts two seconds in, which leaves three of the five.
    m_timer = 2.0f;
    m_isGameStarted = true;
    RefreshCountdown();
}

void SpecialQuestionAnimGate::Revive(QuestionGate* questionGate, int coins) {
    SetCurrGate(questionGate, coins);
    m_timer = 2.0f;
    // Cleared before Settle gets past its first frame wait, so Settle takes the idle branch and
    // does not play a closing move.
    m_isGameStarted = false;
    m_isTimeOut = false;
    ResetToStart();
    RefreshCountdown();
}

void SpecialQuestionAnimGate::ResetToStart() {
    if (m_centerHolder) {
        glm::vec3 p = m_centerHolder->localPosition();
        p.z = 0.0f;
        m_centerHolder->SetLocalPosition(p);
    }
    if (m_animator) m_animator->Play("IDLE", 0, 0.0f);
    m_started = true;
}

void SpecialQuestionAnimGate::SetActive() { StartCoroutine(Settle()); }

void SpecialQuestionAnimGate::SetTimeOut() {
    // Update and outside callers can both get here; the flag keeps a second TimeOut from running
    // for the same question.
    if (m_isTimeOut) return;
    m_isTimeOut = true;
    if (LevelManager* lm = LevelManager::I.Get())
        if (LevelEntity* level = lm->GetLevel()) level->SetTimeOut();
    StartCoroutine(TimeOut());
}

Engine::Routine SpecialQuestionAnimGate::Settle() {
    co_await Engine::WaitForNextFrame{};
    if (m_animator) {
        if (m_isGameStarted) {
            // m_isLeftOpened remembers the half the last time-out opened, so the matching close is
            // played.
            m_animator->CrossFade(m_isLeftOpened ? "CLOSE_L" : "CLOSE_R", 0.1f);
            Engine::Haptics::Heavy();
        } else {
            m_animator->CrossFade("IDLE", 0.1f);
        }
    }
    co_await Engine::WaitForSeconds{0.5f};
    // The last step may overshoot below zero; ResetToStart then puts z at exactly 0. From 2 the
    // way back takes about 0.2 seconds.
    while (m_centerHolder && m_centerHolder->localPosition().z > 0.0f) {
        glm::vec3 p = m_centerHolder->localPosition();
        p.z -= 10.0f * Engine::Time::deltaTime();
        m_centerHolder->SetLocalPosition(p);
        co_await Engine::WaitForNextFrame{};
    }
    ResetToStart();
}

Engine::Routine SpecialQuestionAnimGate::TimeOut() {
    co_await Engine::WaitForSeconds{0.35f};
    Engine::Haptics::Vibrate();
    // Pushes the holder out to 2 at 5 units a second, about 0.4 seconds from rest, with the last
    // step clamped.
    while (m_centerHolder && m_centerHolder->localPosition().z < 2.0f) {
        glm::vec3 p = m_centerHolder->localPosition();
        p.z = std::min(2.0f, p.z + 5.0f * Engine::Time::deltaTime());
        m_centerHolder->SetLocalPosition(p);
        co_await Engine::WaitForNextFrame{};
    }
    co_await Engine::WaitForSeconds{0.5f};
    const bool leftRight = m_currGate && m_currGate->IsLeftCorrect();
    // The wrong half opens: a correct left side plays OPEN_R. Without a current gate the left one
    // opens.
    if (m_animator) m_animator->Play(leftRight ? "OPEN_R" : "OPEN_L", 0, 0.0f);
    m_isLeftOpened = !leftRight;
    Engine::Haptics::Heavy();
    co_await Engine::WaitForSeconds{0.25f};
    if (LevelManager* lm = LevelManager::I.Get()) lm->CheckResultBonusLevel();
    co_await Engine::WaitForSeconds{1.0f};
    // The manager is looked up again after each wait, since it may have gone in the meantime.
    if (LevelManager* lm = LevelManager::I.Get()) lm->GetNextQuestion();
}
