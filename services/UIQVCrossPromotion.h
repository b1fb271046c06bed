#pragma once
// The full promotion page: on every 10th request at first, then every 5th, it shows the next
// listed app the player has not installed, with its clip, and offers its store page.
#include "services/QVCrossPromotionHandler.h"
#include "ui/UIPage.h"

#include <optional>

namespace Engine {
class RichText;
}
class QVStreamVideo;

class UIQVCrossPromotion : public UIPage {
public:
    static inline Engine::Ref<UIQVCrossPromotion> instance;

    std::optional<AppInfo> m_showingApp;
    int m_nAppCounter = 0;
    int m_nRemainning = 10;
    Engine::Ref<QVStreamVideo> m_videoPlayer;
    Engine::Ref<Engine::RichText> m_appName;

    // Whether the page opened for this request.
    bool ShowCrossPromotion();

    void Awake() override;
    void OnDestroy() override;
    void Enable(bool bEnable) override;
    void OnButtonClicked(Engine::Button* button) override;
};
