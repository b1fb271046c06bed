#pragma once
// The win page after a normal race: the finishers list, then the tournament progress with the
// round just won, the round's coins flown into the wallet and an offer to triple them for a
// rewarded video. Continuing (or declining) loads the next race, after an interstitial when
// the pacing allows one.
#include "ui/UIPage.h"

class CombineEffect;
class QVText;
class UIGiveCoinHandler;
class UIRankList;
class UITournamentProgressNew;
class YouEarnedText;

class UIWin : public UIPage {
public:
    static constexpr int COIN_WIN = 50;
    // The page waits this long after it takes input before it offers its rewards.
    static constexpr float SHOW_REWARD_DELAY = 0.95f;

    Engine::Ref<UITournamentProgressNew> m_progressNew;
    Engine::Ref<QVText> m_nextRaceText;
    Engine::Ref<UIRankList> m_rankList;
    bool m_isShownProgress = false;
    Engine::Ref<YouEarnedText> m_youEarnedText;
    Engine::Ref<CombineEffect> m_coinsEffect;
    bool m_showReward = false;
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;

    using UIPage::SetUp;
    // At level start, before the race: the progress view shows the round about to run.
    void SetUp();
    void OnEnable() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;

    // The coins of the round just won: 50, or 100 when it completed the level.
    static int RoundCoins();
    // "NEXT ROUND", "START TOURNAMENT" or "NEXT TOURNAMENT" for the round now current.
    static const char* NextRaceText();
    // The amount flown with the round (0 before the progress showed, or with no coin node).
    int GetRoundCoinsFlown() const { return m_roundCoinsFlown; }

private:
    Engine::Routine ShowProgress();
    Engine::Routine LeaveAfterInterstitial();
    Engine::Routine LeaveAfterCoins(float pause);
    void Leave();
    bool m_isLeaving = false;
    int m_roundCoinsFlown = 0;
};
