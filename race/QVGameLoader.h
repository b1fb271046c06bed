#pragma once
// The loading scene's service start-up, in a fixed order: user data, frame rate, sound,
// localiser, social and analytics SDKs with the remote settings, the ad facade, and the
// persistent UI root.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"

#include <string>

namespace QV {

class QVGameLoader : public Engine::Behaviour {
public:
    Engine::Template UITemplate; // the UI root with every page
    std::string m_gameIcon;
    static inline Engine::Ref<QVGameLoader> i;
    static inline bool GA_hasInitializeBeenCalled = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static std::string GameIcon();
};

} // namespace QV
