#pragma once
// Keeps its object only on the platforms it is meant for (all, or the Android build).
#include "platform/runtime/Behaviour.h"

class QVPlatform : public Engine::Behaviour {
public:
    enum class OS { Invalid = 0, iOS = 1, Android = 2 };
    OS m_osType = OS::Invalid;

    void Awake() override;
};
