#pragma once
// The cash-card decision: the publisher's server-side "ppcard" parameter and the install
// attribution ("af_status") decide whether the cash features are offered. The features go
// on only for a non-organic install whose parameters carry a true "ppcard".
//
// Sections: QVAppsFlyer | QVOrvaneSDKPPHelper | SabloTestManager
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/SabloSdk.h"

// ---- QVAppsFlyer ----

class QVAppsFlyer {
public:
    enum class User { Invalid = -1, Organic = 0, NonOrganic = 1 };
    static inline Engine::RuntimeLocal<User> user{User::Invalid};
    static inline Engine::RuntimeLocal<bool> IsInitialized{false};
    static void Initialize() { IsInitialized = true; }

    // "ppcard" values that mean yes; "af_status" values that mean an organic install.
    static bool IsTrueCard(const std::string& value);
    static bool IsOrganic(const std::string& value);
};

// ---- QVOrvaneSDKPPHelper ----

class QVOrvaneSDKPPHelper : public Engine::Behaviour {
public:
    static inline Engine::RuntimeLocal<bool> m_gotPPcard{false};
    static inline Engine::RuntimeLocal<bool> m_ppcard{false};

    // Registers the listeners that are still needed.
    void SetAFUpdated();
    static void SetShowPP();
    static void OnIngameParams(const SabloNS::StringMap& ingameParams);
    static void OnAFData(const SabloNS::StringMap& afDataParams);
};

// ---- SabloTestManager ----

class SabloTestManager : public Engine::Behaviour {
public:
    static inline Engine::RuntimeLocal<bool> m_gotPPcard{false};
    static inline Engine::RuntimeLocal<bool> m_ppcard{false};

    void Awake() override;
    void Start() override;
    static void SetShowPP();
    static void OnIngameParams(const SabloNS::StringMap& ingameParams);
    static void OnAFData(const SabloNS::StringMap& afDataParams);
};
