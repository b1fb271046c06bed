#pragma once
// Boots the real game headless on an in-memory store and drives it like a player: frames,
// swipes and holds through the input system, then looks at what the player would see.
#include "content/GameBoot.h"
#include "content/autoplay/ButtonPresser.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "race/Randomizer.h"
#include "racers/Player.h"
#include "tests/RunUntil.h"

#include <functional>
#include <gtest/gtest.h>

class RaceFixture : public ::testing::Test {
public: // scenario helpers call in too
    static constexpr float kStep = 1.0f / 60.0f;

    // `tutorialDone` skips the first-race lessons, as for any later race.
    void Boot(int level, int round = 0, bool tutorialDone = true, uint32_t seed = 7, bool bonus = false) {
        Engine::Random::InitState(seed);
        UserData::Init();
        UserData::SetLastLevel(level);
        UserData::SetLastRound(round);
        if (tutorialDone) {
            UserData::SetTUTShown();
            UserData::SetTUTHoldShown();
        }
        UserData::SetBonusLevelActive(bonus);
        Content::BootGame(rt, {});
        rt.Flush();
        ASSERT_TRUE(RunUntil([] { return LevelManager::I.Get() != nullptr; }, 5.0f)) << "no race scene";
    }

    // Frames until `done` holds or `seconds` of game time pass.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return ::RunUntil(rt, done, seconds, kStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(kStep);
    }

    LevelManager* Lm() const { return LevelManager::I.Get(); }
    Player* P() const { return Lm() ? Lm()->m_player.Get() : nullptr; }
    LevelEntity* Level() const { return Lm() ? Lm()->GetLevel() : nullptr; }

    // A special level asks for its stake first: the fixture bets through the page, as a
    // player would, so the wallet must hold the stake.
    void StartRace() {
        Lm()->OnGameStart();
        if (Level() && Level()->IsSpecialMode()) {
            ASSERT_TRUE(TapButton("BetButton", 5.0f)) << "no bet page";
        }
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 5.0f));
    }

    // Waits up to `seconds` for a pressable button of that name, then taps its centre.
    bool TapButton(const char* name, float seconds = 2.0f) {
        Engine::Button* b = nullptr;
        if (!RunUntil([&] { return (b = Autoplay::FindPressable(name)) != nullptr; }, seconds)) return false;
        const auto* rect = dynamic_cast<const Engine::RectTransform*>(b->transform());
        const auto w = rect->GetWorldCorners();
        const glm::vec2 at((w[0] + w[2]) * 0.5f);
        Engine::InputScript::PointerDown(at);
        Frames(1);
        Engine::InputScript::PointerUp(at);
        Frames(1);
        return true;
    }

    // A touch that drags a quarter of the screen to one side and lets go.
    void Swipe(bool left) {
        auto* in = Engine::InputSystem::Current();
        const float w = static_cast<float>(Engine::Screen::width()),
                    h = static_cast<float>(Engine::Screen::height());
        float x = 0.5f * w;
        in->QueueMouseMove({x, 0.3f * h});
        in->QueueMouseButton(0, true);
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            x += (left ? -0.25f : 0.25f) * w / 3.0f;
            in->QueueMouseMove({x, 0.3f * h});
            Frames(1);
        }
        in->QueueMouseButton(0, false);
        Frames(1);
    }

    // Runs until the player is this close to its current gate, or stands waiting before it
    // (the first race stops far ahead of the gate).
    bool ApproachGate(float distance) {
        return RunUntil(
            [this, distance] {
                Player* p = P();
                return p && p->GetCurrQuestion() && p->m_isReady &&
                       (p->GetZDistanceToQuestion() <= distance || p->IsWaiting());
            },
            30.0f);
    }

    // Plays the current race to its result, answering every gate right or wrong.
    LevelManager::Result PlayRace(bool right) {
        return PlayRace([right](int) { return right; }, false);
    }
    // Plays the current race to its result: gate i (in the order the player meets them) is
    // answered right when `rightAt(i)`, by a swipe, or by the arrow keys with Space held to
    // sprint. None when no result came within `seconds` of game time.
    LevelManager::Result PlayRace(const std::function<bool(int)>& rightAt, bool sprint,
                                  float seconds = 120.0f) {
        auto* in = Engine::InputSystem::Current();
        if (sprint) in->QueueKey(Engine::KeyCode::Space, true);
        const float end = Engine::Time::time() + seconds;
        int gate = -1;
        const QuestionGate* last = nullptr;
        while (!Lm()->m_isGameFinished && Engine::Time::time() < end) {
            const bool ready = RunUntil(
                [&] {
                    Player* p = P();
                    return Lm()->m_isGameFinished ||
                           (p->GetCurrQuestion() && p->m_isReady && !p->m_answerGate &&
                            (p->GetZDistanceToQuestion() < 20.0f || p->IsWaiting()));
                },
                end - Engine::Time::time());
            if (!ready || Lm()->m_isGameFinished) break;
            // A swipe the game did not take yet (the first race listens late) is tried again.
            if (P()->GetCurrQuestion() != last) {
                last = P()->GetCurrQuestion();
                ++gate;
            }
            const bool left = rightAt(gate) == P()->GetCurrQuestion()->IsLeftCorrect();
            if (sprint) {
                const Engine::KeyCode key = left ? Engine::KeyCode::Left : Engine::KeyCode::Right;
                in->QueueKey(key, true);
                Frames(1);
                in->QueueKey(key, false);
                Frames(1);
            } else {
                Swipe(left);
            }
        }
        RunUntil([&] { return Lm()->m_result != LevelManager::Result::None; }, 5.0f);
        if (sprint) in->QueueKey(Engine::KeyCode::Space, false);
        return Lm()->m_result;
    }

    // Loads the next race the way a result page does and waits for its level.
    void NextRace() {
        Engine::Ref<LevelManager> old = Lm();
        LevelManager::LoadGame(false);
        ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 5.0f));
        Frames(2);
    }

    Engine::Runtime rt;
};
