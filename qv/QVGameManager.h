#pragma once
// The maker's game manager base: the single instance and the rewarded-video bookkeeping
// (videos themselves arrive with the ad service).
#include "platform/runtime/Behaviour.h"

#include <functional>

namespace QV {

class QVGameManager : public Engine::Behaviour {
public:
    using OnRewaredCallBack = std::function<void(bool success)>;

    static inline Engine::Ref<QVGameManager> I;
    int m_videoAdsPosition = -1;
    int m_videoAdsExtraData = -1;
    bool m_waittingForVideo = false;
    float m_timeSinceFinished = 0.0f;
    OnRewaredCallBack m_rewaredCallBack;

    void Awake() override {
        I = this;
        m_rewaredCallBack = nullptr;
    }
    void OnDestroy() override {
        if (I.Get() == this) I = nullptr;
    }
};

} // namespace QV
