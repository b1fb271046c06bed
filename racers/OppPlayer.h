#pragma once
// A computer runner: answers with fixed chances and random delays, keeps its body and
// colour over the rounds of a tournament.
#include "racers/CharacterEntity.h"

#include <glm/vec4.hpp>
#include <vector>

class OppPlayer : public CharacterEntity {
public:
    float m_answerDis = 0.0f;
    float m_answerTimeOffset = 0.0f;
    std::vector<glm::vec4> m_colors;
    bool m_isStupidTUT = false;
    bool m_isPlayerFinished = false;
    bool m_useOnce = false;
    // Came back from the last round's record: it keeps the colour it raced in.
    bool m_isReturning = false;
    float m_timeForAnswer = 0.0f;

    void Start() override;
    void SetUp(LevelEntity* lvlEntity) override;
    void OnUpdate() override;
    void Revive() override;
    bool OnReady() override;
    float GetTotalTimeForAnswer() const override { return m_timeForAnswer; }
    void SetPlayerFinished() override;
};
