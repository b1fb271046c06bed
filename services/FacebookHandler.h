#pragma once
// The social SDK wrapper: starts the SDK once, reports app activation, and sends the
// level-achieved app event at the end of a race.
#include "platform/runtime/Behaviour.h"

#include <string>

class FacebookHandler : public Engine::Behaviour {
public:
    static inline Engine::Ref<FacebookHandler> I;
    bool m_isInitialing = false;
    bool m_isInitialized = false;

    static void Init();
    static void LogLevelEvent(const std::string& id, bool finished);

    void Awake() override;
    void OnDestroy() override;
    void InitFB();

private:
    void InitCallback();
};
