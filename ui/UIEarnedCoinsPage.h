#pragma once
// What the bonus and boss result pages share: the earned-coins panel with its offer to
// triple the coins for a video, the coin fly-in, and leaving for the next race (after an
// interstitial when one is due).
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

#include <string>

class UIGiveCoinHandler;
class YouEarnedText;

class UIEarnedCoinsPage : public UIPage {
public:
    static constexpr const char* INTERSTITIAL_NAME = "BonusLevel";

    Engine::Ref<YouEarnedText> m_youEarnedText;
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;

    void OnButtonClicked(Engine::Button* button) override;
    // Closes the page and loads the next race.
    void CloseAndLoad();
    bool IsLeaving() const { return m_leaving; }

protected:
    void OnEnable() override;
    // Shows the coins the race added on the panel; the canvas draws with the main camera.
    void ShowEarnedCoins();
    // After a tripling: what the page waits for once the coins have landed.
    virtual bool IsBusyAfterClaim() const { return false; }

private:
    void Leave();
    void ClaimWithAd();
    void OnClaimResult(bool success);
    Engine::Routine WaitForAdThenLoad();
    Engine::Routine WaitForCoinsThenLoad();
    bool m_leaving = false;
};
