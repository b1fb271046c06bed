#pragma once
// The race screen: the question panel, the rank bar, the skip-question and cash buttons, and
// on boss levels the coin ladder.
#include "ui/UIPage.h"

#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine
class BuyButtonBehavior;
class CharacterEntity;
class CoinBossHandler;
class LevelEntity;
class QVText;
class UIQuestion;

// One runner's marker on the rank bar.
class UIOpp : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> m_owner; // the bar
    Engine::Ref<LevelEntity> m_level;
    Engine::Ref<CharacterEntity> m_opp;
    Engine::Ref<Engine::RectTransform> m_rectTM;
    float m_rankProgress = 0.0f;

    void Update() override;
};

// Keeps itself at the fill edge of its owner.
class UIRanMarkerFollower : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> m_owner;
    Engine::Ref<Engine::RectTransform> m_rectTM;
    void Update() override;
};

class UIRankProgress : public Engine::Behaviour {
public:
    static constexpr const char* RANK_FORMAT = "{0}<size=70%>/{1}</size>";

    Engine::Ref<Engine::Image> m_youSlide;
    int m_rank = -1;
    Engine::Ref<QVText> m_rankText;
    Engine::Ref<QVText> m_currLevelText;
    Engine::Ref<Engine::GameObject> m_kingIcon;
    std::vector<Engine::Ref<UIOpp>> m_opps;
    Engine::Ref<Engine::RectTransform> m_deathLine;
    int m_topToWin = -1;

    void SetUp(LevelEntity* levelEntity);
    void SetRank(int rank, int total);
    void Update() override;
    static std::string Ordinal(int number);
    static std::string GetRankText(int rank) { return Ordinal(rank); }
    static std::string FormatRank(int rank, int total);
};

class UIHud : public UIPage {
public:
    Engine::Ref<UIQuestion> m_questionUI;
    Engine::Ref<UIQuestion> m_topQquestionUI;
    Engine::Ref<UIQuestion> m_bottomQquestionUI;
    Engine::Ref<UIRankProgress> m_rankHandler;
    Engine::Ref<Engine::GameObject> m_skipButton;
    Engine::Ref<BuyButtonBehavior> m_skipButtonBehavior; // the skip button's refusal wiggle
    Engine::Ref<Engine::GameObject> m_paypalObj;
    Engine::Ref<CoinBossHandler> m_coinBossHandler;
    bool m_isFirstAnswer = false;

    void Update() override;
    void OnStart(LevelEntity* levelEntity);
    void OnFirstAnswer(LevelEntity* levelEntity);
    void OnGameFinished();
    // The controller's per-frame rank bar update: the player's progress and place.
    void UpdateRank(float progress, int rank, int total);
    void ShowRankBar(bool show);
    void OnButtonClicked(Engine::Button* button) override;

private:
    // The skip button: a rewarded video, then every runner moves on to its next question.
    void SkipWithVideo();
    // The level lets the race buttons show; the cash button also waits for the cash feature.
    bool m_showButtons = false;
};
