#pragma once
// Fixtures for the coin and cash tests: a UI root with a page manager, one plain page that
// carries a coin counter and a fly-in laid out as the game lays them out, and the game's
// own coin and cash pages built by their layout functions.
#include "content/ui/CoinPages.h"
#include "content/ui/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/UserData.h"
#include "qv/RadiusRaycaster.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"
#include "ui/theLocalizer.h"

#include <functional>
#include <string>

namespace CoinKit {

constexpr float kFrame = 1.0f / 60.0f;

inline void Frames(Engine::Runtime& rt, int n) {
    for (int i = 0; i < n; ++i)
        rt.Tick(kFrame);
}

// Steps frames until `done` or `maxFrames`; answers the frames stepped.
inline int RunUntil(Engine::Runtime& rt, const std::function<bool()>& done, int maxFrames = 1200) {
    int n = 0;
    while (n < maxFrames && !done()) {
        rt.Tick(kFrame);
        ++n;
    }
    return n;
}

inline glm::vec2 ScreenCentre(const Engine::Component* c) {
    const auto* rt = dynamic_cast<const Engine::RectTransform*>(c->transform());
    const auto w = rt->GetWorldCorners();
    return glm::vec2((w[0] + w[2]) * 0.5f);
}

// Presses a button the way a finger does: down and up over it.
inline void Tap(Engine::Runtime& rt, const Engine::Component* c) {
    const glm::vec2 at = ScreenCentre(c);
    Engine::InputScript::PointerDown(at);
    rt.Tick(kFrame);
    Engine::InputScript::PointerUp(at);
    rt.Tick(kFrame);
}

inline Engine::Button* FindButton(Engine::GameObject* page, const std::string& name) {
    for (Engine::Button* b : page->GetComponentsInChildren<Engine::Button>(true))
        if (b->gameObject()->name() == name) return b;
    return nullptr;
}

inline std::string TextOf(const Engine::Ref<QVText>& t) { return t ? t->GetText() : std::string("<none>"); }

class CoinTestPage : public UIPage {};

// A rewarded-video network the test controls: ready or not, and the outcome it reports
// when the test ends the video.
class FakeVideo : public QV::QVAdsEntity {
public:
    bool ready = false;
    int shown = 0;
    void RequestInterstitial() override {}
    bool RequestRewardBasedVideo() override { return ready; }
    bool ShowInterstitial(bool) override { return false; }
    bool ShowRewardBasedVideo(bool) override {
        if (!ready) return false;
        ++shown;
        return true;
    }
    bool IsInterstitialLoaded() override { return false; }
    bool IsInterstitialShowing() override { return false; }
    bool IsRewardedVideoLoaded() override { return ready; }
    void OnApplicationPause(bool) override {}
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
};

// The ad facade with only the fake network, and a game manager to play videos through.
struct Videos {
    FakeVideo video;
    GameManager* gm = nullptr;
    Videos() {
        video.m_adsType = QV::QVAdsEntity::Ads::Google;
        QVAdsHandler* ads = QVAdsHandler::Instance();
        ads->m_adsList = {&video};
        gm = Engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    }
    ~Videos() {
        if (QVAdsHandler* ads = QVAdsHandler::Existing()) ads->m_adsList.clear();
    }
    // The video playing now ends, watched to the end or not.
    static void Finish(bool watched) {
        if (QVAdsHandler* ads = QVAdsHandler::Existing()) ads->OnQVVideoResult(watched, true);
    }
};

// The root with the manager and the pages the tests use; `wallet` coins to start with.
struct CoinRoot {
    Engine::Runtime rt;
    Engine::GameObject* root = nullptr;
    CoinTestPage* page = nullptr;
    UIDiamondText* counter = nullptr;
    UIGiveCoinHandler* fly = nullptr;

    explicit CoinRoot(int wallet = 0) {
        theLocalizer::Initialize();
        UserData::SetCoins(wallet);
        UserData::SetShowPaypal(false); // the switch outlives a runtime
        root = Engine::Instantiate(Engine::Template("UIRoot", [this](Engine::GameObject& r) {
            r.AddComponent<Engine::EventSystem>();
            r.AddComponent<RadiusRaycastHandler>();
            r.AddComponent<Engine::AudioSource>();
            r.AddComponent<UIHandler>();
            {
                Engine::BuildScope scope;
                page = UIBuild::MakePage<CoinTestPage>(r, "CoinTestPage");
                counter = UIRoot::BuildCoinCounter(*page->gameObject(), {300.0f, 820.0f});
                fly = UIRoot::BuildCoinFlyIn(*page->gameObject(), counter);
            }
            UIRoot::BuildPPAdd(r);
            UIRoot::BuildPPRedeem(r);
            UIRoot::BuildBetCoins(r);
        }));
        Engine::Haptics::ResetCounts();
        Frames(rt, 1);
    }
    UIHandler& ui() { return *UIHandler::I.Get(); }
    // The test page open, with its counter showing the wallet.
    void OpenPage() {
        ui().GotoMenu<CoinTestPage>();
        Frames(rt, 2);
    }
};

} // namespace CoinKit
