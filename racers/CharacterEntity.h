#pragma once
// Base of every runner: the state machine, the current question gate and chosen side, the
// place in the ranking, and the movement along the track (steering to a gate, jumping or
// sliding through it, crashing into the wall behind a wrong gate and recovering, finishing).
//
// Sections: types | scene links | race state | engine calls | operations
#include "platform/runtime/Behaviour.h"
#include "progress/SaveUser.h"
#include "race/LevelMode.h"
#include "racers/ResourcesManager.h"
#include "racers/TouchControl.h"

#include <glm/vec3.hpp>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
class GameObject;
} // namespace Engine
class AnswerGate;
class BasketBall;
class CombineEffect;
class LevelEntity;
class NameLabel;
class PosMarker;
class QuestionGate;

class CharacterEntity : public Engine::Behaviour {
public:
    enum class STATE {
        INVALID = -1,
        IDLE = 0,
        RUN = 1,
        JUMP = 2,
        SLIDE = 3,
        CRASH = 4,
        JUMP_LADING = 5,
        DANCE = 6,
        SAD = 7,
        FLY = 8,
        CRASH_FLY = 9,
        SWIM = 10,
        CRASH_SWIM = 11,
        WALK = 12,
        ANGRY = 13,
        CRASH_BOSS = 14,
        ANSWER_LEFT = 15,
        ANSWER_RIGHT = 16,
        BASKETBALL_IDLE = 17,
        BASKETBALL_THROW = 18,
        BASKETBALL_SAD = 19,
        BASKETBALL_BACKWALK = 20
    };
    static const char* StateName(STATE s);

    static constexpr float RUN_SPEED_NORMAL = 1.1f;
    static constexpr float _SPEED = 10.0f;
    static constexpr float EYE_VIEW_DIS = 10.0f;
    static constexpr float MAX_SPRINT_FACTOR = 0.3f;
    static constexpr const char* RANDOM_PREFIX = "{0}_{1}";

    // ---- scene links ----
    Engine::Ref<Engine::Transform> m_holder;
    Engine::Ref<Engine::Rigidbody> m_rgBody;
    Engine::Ref<Engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    Engine::Ref<NameLabel> m_nameText;
    Engine::Ref<Engine::Transform> m_kingRankMarker;
    Engine::Ref<Engine::GameObject> m_kingHat;
    Engine::Ref<CombineEffect> m_waterTrailEffect;
    Engine::Ref<Engine::Transform> m_leftHandMarker, m_rightHandMarker;
    Engine::Ref<BasketBall> m_ball; // basketball levels hand every runner one
    Engine::Ref<Engine::Animator> m_animator;

    // ---- race state ----
    Engine::Ref<QuestionGate> m_currQuestion;
    Engine::Ref<AnswerGate> m_answerGate;
    bool m_isReady = false;
    int m_rank = -1;
    float m_timeSinceFinished = std::numeric_limits<float>::max();
    int m_finishRank = -1;
    float m_randomXGateOffset = 0.0f;
    float m_finishZPos = 0.0f;
    bool m_shouldJump = false;
    float m_jumpOffset = 0.0f;
    int m_runIndex = -1;
    float m_timeSinceStateChanged = 0.0f;
    bool m_isTUTLevel = false;
    TouchControl::Dir m_answerDir = TouchControl::Dir::Invalid;
    LevelMode m_mode = LevelMode::Normal;
    SaveUser m_saveUser;
    glm::vec3 m_angleOffset{0.0f};
    float m_timeSinceQuesGot = 0.0f;
    bool m_isTimeOut = false;
    bool m_isPlayer = false;
    float m_slowDownFactor = 1.0f;
    bool m_isFreezing = false;
    std::vector<Engine::Ref<Engine::Collider>> m_frozenSolids; // made triggers while frozen
    glm::vec3 m_beforeFreezingVel{0.0f};
    float m_beforeFreezingSpeed = 0.0f;
    bool m_speedUp = false;
    TouchControl::Dir m_overrideAnswer = TouchControl::Dir::Invalid;
    int m_correctAnswerCount = 0;
    float m_speed = 1.0f;
    float m_sprintSpeed = 0.0f;
    STATE m_state = STATE::INVALID;
    float m_velZ = 0.0f;
    bool m_isCrash = false;
    glm::vec3 m_startPos{0.0f};
    float m_velX = 0.0f;
    bool m_isGameStarted = false;
    Engine::Ref<PosMarker> m_posMarker;
    ResourcesManager::User m_userData;
    Engine::Ref<LevelEntity> m_level; // the race's level, set at set-up
    // Right-side gate triggers the runner is in or went through, whether or not they counted.
    std::vector<Engine::Ref<AnswerGate>> m_insideGates;
    // Past this z the runner is clear of the gate it passed last (wall depth and body radius).
    static constexpr float CLEAR_OF_GATE = 1.0f;
    float m_clearOfGateZ = -std::numeric_limits<float>::max();

    // ---- engine calls ----
    void Start() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

    // ---- virtual operations ----
    virtual void SetUp(LevelEntity* lvlEntity);
    virtual void OnGameStart();
    virtual void FixedRoot();
    virtual void OnUpdate();
    virtual void Answer(bool isLeft);
    virtual Engine::Routine OnBossLevelAnswer(bool isLeft);
    virtual Engine::Routine OnBasketballLevelAnswer(bool isLeft);
    virtual std::string GetWinAnim() const { return "DANCE_0"; }
    virtual void GetNextQuestion();
    virtual void Revive();
    virtual bool OnReady();
    virtual bool Crash();
    virtual void Bomb(LevelEntity* levelEntity);
    virtual void WalkBack(LevelEntity* levelEntity);
    virtual float GetTotalTimeForAnswer() const { return -1.0f; }
    virtual void CollectCoin(Engine::GameObject*) {}
    virtual void CollectPickup(Engine::GameObject*) {}
    virtual void CollectKey(Engine::GameObject*) {}
    virtual void SetSpeedUp(bool) {}
    virtual void SetPlayerFinished() {}

    // ---- operations ----
    void SetState(STATE s, bool isRandom);
    bool IsState(STATE s) const { return m_state == s; }
    void SetPosMarker(PosMarker* posMarker);
    PosMarker* GetPosMarker() const;
    void SetUserData(const ResourcesManager::User& u, std::string name);
    const ResourcesManager::User& GetUser() const { return m_userData; }
    SaveUser& GetSaveUser() { return m_saveUser; }
    void SetOverrideAnswer(TouchControl::Dir dir) { m_overrideAnswer = dir; }
    void SetAnswer(bool isCorrect);
    void GetRandomStuffFromAnswerGate();
    bool IsAnswered() const;
    void ResetQuestion();
    bool IsAnswerCorrect() const;
    bool IsAnswerLeft() const;
    QuestionGate* GetCurrQuestion() const;
    void BonusFinish();
    static std::string GetAnimNameByIndex(const std::string& anim, int index);
    void ForceRevive();
    void OnTimeOut() { m_isTimeOut = true; }
    void SetFreezing();
    void UnFreezing();
    bool IsFreezing() const { return m_isFreezing; }
    void CheckResult(LevelEntity* levelEntity);
    float GetDistanceToQuestion() const;
    float GetZDistanceToQuestion() const;
    void SetReady() { OnReady(); }
    void SetRank(int rank) { m_rank = rank; }
    int GetRank() const { return m_finishRank != -1 ? m_finishRank : m_rank; }
    void SetFinishRank(int rank, float zPos);
    // As many right answers as the level has questions: the runner takes its finish place.
    bool CheckBasketBallFinish(int quesNumber);
    // Where the ball is held: between the two hands.
    glm::vec3 GetHandsPos() const;
    void ResetFinishRank() { m_finishRank = -1; }
    bool IsFinished() const { return m_finishRank != -1; }
    float GetTimeSinceFinished() const { return m_timeSinceFinished; }
    int GetFinishRank() const { return m_finishRank; }
    int GetCorrectAnswerCount() const { return m_correctAnswerCount; }
    bool IsPlayer() const { return m_isPlayer; }
    bool IsBossWin() const { return GetRank() == 0; }
    bool IsBossFailed() const { return GetRank() != 0; }
    bool IsReachFinishLine() const { return m_state == STATE::DANCE || m_state == STATE::SAD; }
    bool IsWin() const;
    bool IsDeath() const { return m_state == STATE::CRASH || m_isCrash; }
    bool IsNormalMode() const { return m_mode == LevelMode::Normal; }
    bool IsFlyMode() const { return m_mode == LevelMode::Fly; }
    bool IsSwimMode() const { return m_mode == LevelMode::Swim; }
    bool IsSpecialMode() const { return m_mode == LevelMode::Special; }
    bool IsBossMode() const { return m_mode == LevelMode::Boss; }
    bool IsBasketBallMode() const { return m_mode == LevelMode::Basketball; }
    bool IsNormalRun() const { return static_cast<int>(m_mode) <= 2; }
    bool IsSpecialRun() const { return static_cast<int>(m_mode) >= 3; }

    // The fractional part of the animator's normalized time on layer 0.
    float AnimFraction() const;
    float AnimNormalizedTime() const;
    void SetAnimSpeed(float speed);
    float AnimSpeed() const;

protected:
    void NormalStep();
    void SpecialStep();
    void BossStep();
    void BasketballStep();
    void FinishingRun(bool& aligned, float& speed);
    void Running(float& speed);
    void Crashed();
    std::string AnimationFor(STATE s, bool& isPlayNow);
    void PlaceAt(const glm::vec3& p);
    void JudgeWrong(LevelEntity* levelEntity, bool fromPosition);
    bool BelongsToCurrentQuestion(const AnswerGate* gate) const;
    void PassThrough(AnswerGate* gate);
    void NoteInsideGate(AnswerGate* gate, bool inside);
    void PassGateIfInside();
    AnswerGate* AnswerGateOf(Engine::Transform* touched) const;
    Engine::Routine BombRoutine(LevelEntity* levelEntity);
    Engine::Routine WalkBackRoutine(LevelEntity* levelEntity);
    // After a miss: the ball comes back once the miss pose is nearly over.
    Engine::Routine ShowBallAfterMiss();
    // The animation is near its end (or there is no animator to wait for).
    bool AnimPast(float fraction) const;
};
