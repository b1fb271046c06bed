#pragma once
// A boss level: the runners stand in a row on the stage and answer each question by raising
// a sign; the ones that answered wrong are blown off the stage, the others go on. It ends
// when the player is out or is the last runner standing.
#include "race/LevelEntity.h"

#include <vector>

class CombineEffect;
class SpecialQuestionAnimGate;
class TrophyHandler;

class LevelBossEntity : public LevelEntity {
public:
    static constexpr float kNextQuestionDelay = 1.0f;

    bool m_isReady = true; // waiting for every answer to the current question
    Engine::Ref<Engine::Transform> m_playerCam, m_oppCam;
    Engine::Ref<CombineEffect> m_exploseEffect;
    // The opponents the last question knocked out, brought back with a revived player.
    std::vector<Engine::Ref<CharacterEntity>> m_reviveList;
    // Everyone the last question knocked out.
    std::vector<Engine::Ref<CharacterEntity>> m_removingList;
    // Only a place the loader lays the question gates at.
    Engine::Ref<SpecialQuestionAnimGate> m_specialQuestionGate;
    Engine::Ref<TrophyHandler> m_trophyHandler;

    void Start() override;
    // The player starts on the last place: the bottom step of the ladder.
    void OnGameStart() override;
    void Revive(QuestionGate* questionGate, int coins) override;
    void CheckResult() override;
    void OnCharacterRemove(CharacterEntity* character) override;
    void OnUpdate() override;

    SpecialQuestionAnimGate* GetGate() const;
    // What the race camera looks at: the player until it has answered, then the others.
    Engine::Transform* GetCamPos() const;
    // Every runner still in has answered and is back at rest.
    bool AllAnswered() const;

private:
    Engine::Routine QuestionRoutine();
};
