#pragma once
// The social SDK: initialisation, app activation and app events. The local one initialises
// at once and appends its events to the events file.
#include <functional>
#include <map>
#include <string>

namespace Engine {

class SocialSdk {
public:
    using InitDelegate = std::function<void()>;
    using HideDelegate = std::function<void(bool isGameShown)>;

    static void Init(InitDelegate onInitComplete, HideDelegate onHideUnity = {});
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& logEvent, float valueToSum,
                            const std::map<std::string, std::string>& parameters);
};

} // namespace Engine
