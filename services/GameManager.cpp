/*
 * Runs rewarded videos from request to outcome. ShowVideoAds stores the callback and starts the
 * video, Update polls the ads handler until it reports the end, and OnRewared clears the state on
 * both sides before passing success or failure to the callback. Only one request is held at a
 * time, in the shared waiting flag and callback.
 */
#include "services/GameManager.h"

#include "platform/runtime/Time.h"
#include "progress/SkinHandler.h"
#include "racers/ResourcesManager.h"
#include "services/QVAdsHandler.h"
#include "ui/UITextPopupMenu.h"

const char* GameManager::VideoPlaceName(VideoPlace p) {
    switch (p) {
    case VideoPlace::ReplayRound: return "ReplayRound";
    case VideoPlace::BonusRevive: return "BonusRevive";
    case VideoPlace::Earnedx3Coins: return "Earnedx3Coins";
    case VideoPlace::Earnedx2Coins: return "Earnedx2Coins";
    case VideoPlace::SupplyBox: return "SupplyBox";
    case VideoPlace::ShopEarnCoins: return "ShopEarnCoins";
    case VideoPlace::BetEarnCoins: return "BetEarnCoins";
    case VideoPlace::MoreSpin: return "MoreSpin";
    case VideoPlace::Free3Keys: return "Free3Keys";
    case VideoPlace::CollectPaypal: return "CollectPaypal";
    case VideoPlace::SkipQuestion: return "SkipQuestion";
    }
    return "default";
}

void GameManager::Awake() {
    QVGameManager::Awake();
    I = this;
    if (ResourcesManager* rs = m_rsManager.Get())
        if (SkinHandler* skins = rs->m_skinHandler.Get()) skins->EnsureSelection();
}

void GameManager::OnDestroy() {
    QVGameManager::OnDestroy();
    // Leaves the pointer alone when another instance has already taken it over.
    if (I.Get() == this) I = nullptr;
}

// Returns true once a video has been asked for; its outcome comes later through the callback. When
// none is loaded it shows a popup and returns false without running the callback.
bool GameManager::ShowVideoAds(VideoPlace p, int extraData, OnRewaredCallBack callBack) {
    QVAdsHandler::RewardedVideoName = std::string(VideoPlaceName(p));
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    m_timeSinceFinished = 0.0f;
    m_rewaredCallBack = std::move(callBack);
    QVAdsHandler* ads = QVAdsHandler::Instance();
    if (!ads || !ads->IsRewardBasedVideoLoaded()) {
        if (UITextPopupMenu* popup = UITextPopupMenu::instance.Get())
            popup->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
        return false;
    }
    m_waittingForVideo = true;
    m_videoAdsPosition = static_cast<int>(p);
    m_videoAdsExtraData = extraData;
    ++m_videosShown;
    ads->ShowRewardBasedVideo(false);
    return true;
}

void GameManager::Update() {
    if (!m_waittingForVideo) return;
    QVAdsHandler* ads = QVAdsHandler::Existing();
    // Both flags must stay set for the whole delay, since the other branch sets the timer back to
    // zero. With frames of 0.04 s the timer reads 0.04, 0.08, 0.12, and the fourth frame delivers.
    if (ads && ads->m_showingVideoAdd && ads->m_showVideoAddFinished) {
        // The outcome is handed over a moment after the video is seen to end. The unscaled
        // clock keeps a paused game from holding a reward back.
        if (m_timeSinceFinished >= 0.1f) {
            // The result is read here, before OnRewared resets it to INVALID.
            OnRewared(ads->m_videoResult == QV::VIDEO_AD_STATUS::SUCCESS);
            return;
        }
        m_timeSinceFinished += Engine::Time::unscaledDeltaTime();
    } else {
        m_timeSinceFinished = 0.0f;
    }
}

void GameManager::OnRewared(bool success) {
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    m_waittingForVideo = false;
    if (QVAdsHandler* ads = QVAdsHandler::Existing()) {
        ads->m_videoResult = QV::VIDEO_AD_STATUS::INVALID;
        ads->m_showVideoAddFinished = false;
        ads->m_showingVideoAdd = false;
        ads->RequestRewaredVideo();
        ads->ResetTimer(0);
    }
    // Taken out first: the callback may ask for the next video.
    OnRewaredCallBack callBack = std::move(m_rewaredCallBack);
    // A moved-from callback need not be empty, so it is cleared explicitly. This must come before
    // the call: a new request made inside it stores its own callback, which clearing afterwards
    // would wipe.
    m_rewaredCallBack = nullptr;
    if (callBack) callBack(success);
}
