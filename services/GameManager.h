#pragma once
// The game's one manager: holds the resources (skins, countries, reward lists), makes sure
// the player owns and wears something from the first start on, and plays rewarded videos
// for the pages, calling them back with the outcome.
#include "qv/QVGameManager.h"

class ResourcesManager;

class GameManager : public QV::QVGameManager {
public:
    // Where a rewarded video was asked for; its name is the placement given to the SDK.
    enum class VideoPlace {
        ReplayRound = 0,
        BonusRevive = 1,
        Earnedx3Coins = 2,
        Earnedx2Coins = 3,
        SupplyBox = 4,
        ShopEarnCoins = 5,
        BetEarnCoins = 6,
        MoreSpin = 7,
        Free3Keys = 8,
        CollectPaypal = 9,
        SkipQuestion = 10,
    };
    static const char* VideoPlaceName(VideoPlace p);

    static inline Engine::Ref<GameManager> I;
    Engine::Ref<ResourcesManager> m_rsManager;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Plays a rewarded video for `p` (callers pass -1 as extraData). False when none is
    // ready: the "ADS NOT AVAILABLE!" popup shows and the callback is kept but never called.
    // Otherwise `callBack(success)` follows once, at least 0.1 s after the video ended.
    bool ShowVideoAds(VideoPlace p, int extraData, OnRewaredCallBack callBack);
    void OnRewared(bool success);

    // Rewarded videos started in this run.
    int VideosShown() const { return m_videosShown; }

private:
    int m_videosShown = 0;
};
