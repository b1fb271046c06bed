#pragma once
// The rating prompt: after a few requests it asks whether the player likes the game, and
// some requests after that it asks for a rating. Each step shows once per install, and
// rating or closing it ends the prompts for good. The game pauses while it is up.
#include "platform/runtime/RuntimeLocal.h"
#include "ui/UIPage.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

class UIQVRatePopup : public UIPage {
public:
    static constexpr const char* QV_GAME_DO_YOU_LIKE = "QV_GAME_DO_YOU_LIKE";
    static constexpr const char* QV_GAME_RATED = "QV_GAME_RATED";
    // Requests before each step, kept with the remote ad settings.
    static constexpr const char* RATING_POP_UP = "rating_pop_up";
    static constexpr const char* PLEASE_RATE_POP_UP = "please_rate_pop_up";
    static constexpr int RATING_POP_UP_DEFAULT = 2;
    static constexpr int PLEASE_RATE_POP_UP_DEFAULT = 5;
    static constexpr const char* RATE_TEXT_FORMAT = "Do you like {0} ?";
    static constexpr const char* GAME_NAME = "Quizzaroo";

    static inline Engine::Ref<UIQVRatePopup> _i;
    static UIQVRatePopup* i() { return _i.Get(); }
    static inline Engine::RuntimeLocal<int> RateCount{0}; // requests this run; not stored

    Engine::Ref<Engine::Image> m_gamIcon;
    Engine::Ref<Engine::Image> m_gamIconRate;
    Engine::Ref<Engine::Text> m_rateText;
    bool m_likeShown = false;
    bool m_rateShown = false;
    Engine::Ref<Engine::GameObject> m_doYouLikeBar;
    Engine::Ref<Engine::GameObject> m_rateBar;

    // False without the popup; else asks it to show and answers whether it did.
    static bool ShowRatePopup();

    void Awake() override;
    void Start() override;
    void Update() override {}
    void LateUpdate() override;
    void OnDestroy() override;
    void Enable(bool bEnable) override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    void MarkRated();
};
