#pragma once
// Fixtures for the reward page tests: a UI root with the page manager, the cash-add page and
// the reward pages as the game lays them out, a game manager whose resources holder carries
// small reward lists, and a fake video network (CoinKit).
#include "CoinKit.h"

#include "content/autoplay/ButtonPresser.h"
#include "content/ui/RewardPages.h"
#include "content/ui/WheelPages.h"
#include "racers/ResourcesManager.h"

#include <gtest/gtest.h>
#include <vector>

namespace RewardKit {

using Item = ResourcesManager::SupplyBoxItem;

inline Item Skin(int id) {
    Item i;
    i.m_skinID = id;
    return i;
}
inline Item Dance(int id) {
    Item i;
    i.m_danceID = id;
    return i;
}
inline Item Coins(int n) {
    Item i;
    i.m_coins = n;
    return i;
}

struct RewardRoot {
    Engine::Runtime rt;
    Engine::GameObject* root = nullptr;
    CoinKit::Videos videos; // also the game manager
    ResourcesManager* rs = nullptr;

    explicit RewardRoot(int wallet = 0) {
        theLocalizer::Initialize();
        UserData::SetCoins(wallet);
        UserData::SetShowPaypal(false); // the switch outlives a runtime
        rs = videos.gm->gameObject()->AddComponent<ResourcesManager>();
        videos.gm->m_rsManager = rs;
        root = Engine::Instantiate(Engine::Template("UIRoot", [](Engine::GameObject& r) {
            r.AddComponent<Engine::EventSystem>();
            r.AddComponent<RadiusRaycastHandler>();
            r.AddComponent<Engine::AudioSource>();
            r.AddComponent<UIHandler>();
            UIRoot::BuildPPAdd(r);
            UIRoot::BuildMysteryChest(r);
            UIRoot::BuildLuckySpin(r);
            UIRoot::BuildBoxUnlock(r);
            UIRoot::BuildProgressReward(r);
            UIRoot::BuildSupplyBox(r);
        }));
        Engine::Haptics::ResetCounts();
        CoinKit::Frames(rt, 1);
    }
    UIHandler& ui() { return *UIHandler::I.Get(); }
    void Frames(int n) { CoinKit::Frames(rt, n); }
    int RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        return CoinKit::RunUntil(rt, done, maxFrames);
    }
    // The video playing now ends, watched or not, and its outcome reaches the page.
    void Watch(bool watched) {
        CoinKit::Videos::Finish(watched);
        Frames(10);
    }
    // Taps the named button of `page`, wherever it is in the page.
    void Press(UIPage* page, const std::string& name) {
        Engine::Button* b = CoinKit::FindButton(page->gameObject(), name);
        ASSERT_NE(b, nullptr) << name;
        CoinKit::Tap(rt, b);
    }
};

inline bool Showing(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeInHierarchy(); }

} // namespace RewardKit
