#pragma once
// One level: the track built for the current level and round, its question gates in track
// order, its computer runners and the ranking of everyone. Boss and basketball levels extend
// it; special levels add a timed question gate.
//
// Sections: fields | set-up and questions | per-frame | ranking | placing
#include "platform/render/Material.h"
#include "platform/runtime/Behaviour.h"
#include "questions/TheTriviaHandler.h"
#include "race/LevelMode.h"
#include "racers/CharacterEntity.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

class CombineEffect;
class FinishLineHandler;
class LevelBasketballEntity;
class LevelBossEntity;
class LevelManager;
class LevelOppPosMarkers;
class LevelSpecialEntity;
class OppPlayer;
class QuestionGate;
struct FogColor;

class LevelEntity : public Engine::Behaviour {
public:
    using Mode = LevelMode;

    std::vector<Engine::Ref<QuestionGate>> m_questionGates;
    std::vector<Engine::Ref<OppPlayer>> m_oppCharacters;
    std::vector<Engine::Ref<CharacterEntity>> m_rankList;
    Engine::Ref<FinishLineHandler> m_finishHandler;
    Engine::Ref<LevelOppPosMarkers> m_posMarkers;
    glm::vec3 m_startPos{0.0f};
    Engine::MaterialPtr m_bgMat;
    glm::vec4 m_orgBGCol{1.0f};
    glm::vec4 m_orgCarCol{1.0f};
    Engine::MaterialPtr m_carMat;
    Mode m_mode = Mode::Normal;
    Engine::Ref<Engine::GameObject> m_bgHolder;
    int m_lowestRank = -1;
    Engine::Ref<LevelSpecialEntity> m_levelSpecial;
    Engine::Ref<LevelBossEntity> m_levelBoss;
    Engine::Ref<LevelBasketballEntity> m_levelBasketball;
    int m_easyQuesIndex = 0, m_mediumQuesIndex = 0, m_hardQuesIndex = 0, m_funQuesIndex = 0;
    Trivia m_reviveQues;
    int m_startEasy = 0, m_startMedium = 0, m_startHard = 0, m_startFun = 0;
    int m_quesIndex = 0;
    int m_pickupIndex = -1;

    void Awake() override;
    void OnDestroy() override;

    // ---- overridable steps ----
    virtual void SetUp(LevelManager* lvlManager);
    virtual void OnGameStart();
    virtual void Revive(QuestionGate* questionGate, int coins);
    virtual void CheckResult();
    virtual void OnCharacterRemove(CharacterEntity*) {}
    virtual void OnUpdate();
    virtual glm::vec3 GetKeyPos();

    bool IsNormalMode() const { return m_mode == Mode::Normal; }
    bool IsFlyMode() const { return m_mode == Mode::Fly; }
    bool IsSwimMode() const { return m_mode == Mode::Swim; }
    bool IsSpecialMode() const { return m_mode == Mode::Special; }
    bool IsBossMode() const { return m_mode == Mode::Boss; }
    bool IsBasketballMode() const { return m_mode == Mode::Basketball; }
    bool IsNormalRun() const { return static_cast<int>(m_mode) <= 2; }
    bool IsSpecialRun() const { return static_cast<int>(m_mode) >= 3; }
    LevelSpecialEntity* GetLevelSpecial() const { return m_levelSpecial.Get(); }
    LevelBossEntity* GetLevelBoss() const { return m_levelBoss.Get(); }
    LevelBasketballEntity* GetLevelBasketball() const { return m_levelBasketball.Get(); }

    void RandomBGColor(const FogColor* fogColor);
    // One step of the question generator; the index modulo `count`, brought into range.
    static int GetRandomQues(int64_t& seed, int count);

    void OnPlayerFinished();
    void OnPlayerAnswer();
    void SetFreezing();
    void UnFreezing();
    void Win();
    void Replay();
    void SkipQuestion();
    bool GetNextQuestion();
    QuestionGate* GetFirstQuestion(bool isPlayer) { return GetNextQuestion(nullptr, isPlayer); }
    QuestionGate* GetNextQuestion(QuestionGate* currGate, bool isPlayer);
    bool IsLastQuestion(const QuestionGate* question) const;
    int GetRemainingCharacterNumber() const { return static_cast<int>(m_rankList.size()); }
    int GetLastRank() const { return static_cast<int>(m_rankList.size()); }
    void BonusFinish();
    void SetTimeOut();
    void UpdateRoot();
    void UpdateRank();
    void UpdateRankBasketball();
    int GetLowestRank() const { return m_lowestRank; }
    void UpdateWinUsers();
    int GetNumberOfPlayerFinish() const;
    int GetCharacterCount() const { return static_cast<int>(m_oppCharacters.size()) + 1; }
    int GetOppCharacterCount() const { return static_cast<int>(m_oppCharacters.size()); }
    CharacterEntity* GetOppCharacterByIndex(int index) const;
    CharacterEntity* GetCharacterByIndex(int index) const;
    CharacterEntity* GetFirstCharacter() const;
    CharacterEntity* GetCharacterByRank(int rank) const;
    CharacterEntity* GetClosestCharacter(const glm::vec3& pos) const;
    float GetRankProgress(float posZ) const;
    QuestionGate* GetQuestionByIndex(int index) const;
    int GetQuesNumber() const { return static_cast<int>(m_questionGates.size()); }
    // Where a pickup goes: past a gate in the middle of the track (a speed pickup sits early).
    glm::vec3 GetPickupPos(bool isSpeedUp);
    CharacterEntity* GetPlayer() const { return m_player.Get(); }

    static int QuestionGateCompare(const QuestionGate* q1, const QuestionGate* q2);
    // What the race ranking orders runners by: the finished first, by finishing place, then the
    // others by how far down the track they are.
    struct Standing {
        bool finished = false;
        int finishRank = 0;
        float z = 0.0f;
    };
    static Standing StandingOf(const CharacterEntity* c);
    static int RankCompare(const Standing& s1, const Standing& s2);
    static int RankCompare(const CharacterEntity* c1, const CharacterEntity* c2);
    static int RankCompare2(const CharacterEntity* c1, const CharacterEntity* c2);

protected:
    // The runners that fell on the last question come back into the ranking (the stage modes'
    // revive); the list is emptied.
    void ReviveFallen(std::vector<Engine::Ref<CharacterEntity>>& fallen);
    // The blast where a knocked-out runner stood.
    static void BlastAt(CombineEffect* effect, const CharacterEntity* runner);
    void AssignQuestions();
    Engine::Ref<CharacterEntity> m_player;

private:
    bool m_colorsRemembered = false;
};

// A special level: one timed question gate and a coin burst per survived question.
class CombineEffect;
class ParticleHelper;
class SpecialQuestionAnimGate;

class LevelSpecialEntity : public LevelEntity {
public:
    Engine::Ref<CombineEffect> m_coinEffect;
    Engine::Ref<ParticleHelper> m_coinEffectHelper;
    Engine::Ref<SpecialQuestionAnimGate> m_specialQuestionGate;

    SpecialQuestionAnimGate* GetGate() const { return m_specialQuestionGate.Get(); }
    void GiveCoins(int coins, const glm::vec3& pos);
};
