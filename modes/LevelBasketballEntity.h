#pragma once
// A basketball level: the runners stand side by side behind the start line facing two
// hoops, the left one for the left answer and the right one for the right answer. Each
// question every runner throws its ball at the hoop of its answer; the wrong hoop closes once
// the player has answered. Every right answer walks a runner one line back toward the
// finish; a runner with as many right answers as the level has gates has finished.
#include "platform/runtime/Template.h"
#include "race/LevelEntity.h"

#include <vector>

class BasketBall;
class Basketballhoop;
class CombineEffect;
class ParticleHelper;
class QVText;
class TrophyHandler;

class LevelBasketballEntity : public LevelEntity {
public:
    Engine::Ref<Basketballhoop> m_hoopA, m_hoopB; // left, right
    bool m_isReady = true;                        // waiting for the current question's throws
    bool m_playerAnswer = true;                   // a finished player's stand-in answer is still due
    Engine::Ref<Engine::Transform> m_playerCam, m_oppCam;
    Engine::Ref<CombineEffect> m_exploseEffect;
    Engine::Ref<CombineEffect> m_coinEffect;
    Engine::Ref<ParticleHelper> m_coinEffectHelper;
    Engine::Ref<QVText> m_coinText;
    // Emptied after every result check; nothing fills it.
    std::vector<Engine::Ref<CharacterEntity>> m_reviveList;
    Engine::Ref<TrophyHandler> m_trophyHandler;
    // The ball each runner gets when it has none of its own.
    Engine::Template m_ballTemplate;

    void Start() override;
    void SetUp(LevelManager* lvlManager) override;
    void OnGameStart() override;
    void Revive(QuestionGate* questionGate, int coins) override;
    void CheckResult() override;
    void OnCharacterRemove(CharacterEntity* character) override;
    void OnUpdate() override;
    glm::vec3 GetKeyPos() override;

    void OpenHoops();
    void CloseHoops(bool isLeft);
    // The coin text and burst at `pos`, and the coins into the wallet.
    void GiveCoins(int coins, const glm::vec3& pos);
    Engine::Transform* GetCamPos() const;
    // A ball for `owner` from the court's template, under the level.
    BasketBall* MakeBall(CharacterEntity* owner);

private:
    Engine::Routine QuestionRoutine();
    bool AllThrown() const;
    bool AllIdle() const;
};
