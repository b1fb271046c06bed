#pragma once
// The lose page after a normal race: the progress view marks the round lost; a rewarded
// video buys a retry of the same round, while "no thanks" starts the tournament again from its
// first round (after an interstitial when the pacing allows one).
#include "ui/UIPage.h"

class BuyButtonBehavior;
class UITournamentProgressNew;

class UILose : public UIPage {
public:
    Engine::Ref<BuyButtonBehavior> m_videoAdsButton; // the retry button's wiggle
    Engine::Ref<Engine::GameObject> m_playAgainButton;
    Engine::Ref<Engine::GameObject> m_noThanksButton;
    Engine::Ref<UITournamentProgressNew> m_progressNew;
    int m_lastRoundRem = 0; // the round being played, for the retry

    using UIPage::SetUp;
    // At level start, before the race: remembers the round and resets the buttons.
    void SetUp();
    void OnEnable() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    Engine::Routine LeaveAfterInterstitial();
    bool m_isLeaving = false;
    bool m_failRoundPending = false;
};
