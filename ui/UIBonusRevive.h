#pragma once
// The second chance after a failed special, boss or basketball level: a five-second
// countdown, a rewarded video that revives the player, and "no thanks".
#include "ui/UIPage.h"

namespace Engine {
class Image;
}
class BuyButtonBehavior;
class QVText;

class UIBonusRevive : public UIPage {
public:
    static constexpr float REVIVE_TIME = 5.0f;

    Engine::Ref<BuyButtonBehavior> m_videoAdsButton;
    Engine::Ref<Engine::Image> m_circleMeter;
    Engine::Ref<QVText> m_countText;
    int m_countNumber = -1;
    bool m_adsClicked = false;

    void OnEnable() override;
    void Update() override;
    void OnButtonClicked(Engine::Button* button) override;

    // Out of the offer: the result page when there is one to show, else the next race.
    void Exit();
    // The page that shows the result of this level.
    static void OpenResultPage();

private:
    void UpdateCount();
    void OnVideoResult(bool success);
};
