#pragma once
// The house adverts on screen: a sponsor card over everything with a visible countdown,
// and a banner strip along the bottom. A rewarded video counts down and then completes;
// the skip button closes it early (no reward), the close button ends it afterwards. The
// countdown runs on the frame clock (unscaled), so a headless run steps it like any frame.
#include "platform/runtime/Behaviour.h"
#include "platform/services/HouseSdk.h"

#include <string>

namespace Engine {
class Button;
class GameObject;
class RichText;
} // namespace Engine

namespace Content {

class AdOverlay : public Engine::Behaviour, public SabloNS::HouseAdPresenter {
public:
    // Object names of the controls (the built-in player presses them by name).
    static constexpr const char* kName = "AdOverlay";
    static constexpr const char* SKIP_BUTTON = "AdSkipButton";
    static constexpr const char* CLOSE_BUTTON = "AdCloseButton";
    static constexpr const char* BANNER = "AdBanner";
    static constexpr int kSortingOrder = 30000; // above every page and the fade

    static inline Engine::Ref<AdOverlay> I;

    Engine::Ref<Engine::GameObject> m_card;
    Engine::Ref<Engine::GameObject> m_banner;
    Engine::Ref<Engine::RichText> m_title;
    Engine::Ref<Engine::RichText> m_countdown;
    Engine::Ref<Engine::Button> m_skipButton;
    Engine::Ref<Engine::Button> m_closeButton;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool Present(SabloNS::HouseAdKind kind, const std::string& gameEntry, float seconds) override;
    bool IsPresenting() const override { return m_presenting; }
    void ShowBanner(SabloNS::BannerADPosition position) override;
    void HideBanner() override;

    // The card's state, for players and tests.
    bool IsCounting() const { return m_presenting && !m_completed; }
    float Remaining() const { return m_remaining; }
    SabloNS::HouseAdKind Kind() const { return m_kind; }
    const std::string& Placement() const { return m_entry; }
    void Close();

private:
    void Refresh();

    SabloNS::HouseAdKind m_kind = SabloNS::HouseAdKind::RewardedVideo;
    std::string m_entry;
    float m_remaining = 0.0f;
    bool m_presenting = false;
    bool m_completed = false;
};

// Adds the overlay under the UI root (inside a build scope of its own).
void BuildAdOverlay(Engine::GameObject& root);

} // namespace Content
