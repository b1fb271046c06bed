/*
 * Listens for the card parameter and the install attribution and stores whether the cash features
 * are offered. Two components do this with the same helpers: each keeps its own static card flags,
 * while the attribution in QVAppsFlyer::user is common to both. Whichever input arrives, the
 * handler records it and calls its SetShowPP, which hands the flags to Decide.
 */
#include "services/QVOrvaneSDKPPHelper.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "progress/UserData.h"

bool QVAppsFlyer::IsTrueCard(const std::string& value) {
    // The match is exact: "1", "tRUE" or " true" with a leading space all count as no.
    return value == "true" || value == "TRUE" || value == "True";
}

bool QVAppsFlyer::IsOrganic(const std::string& value) { return value == "organic" || value == "Organic"; }

namespace {
QVAppsFlyer::User Attributed(const std::string& value) {
    return QVAppsFlyer::IsOrganic(value) ? QVAppsFlyer::User::Organic : QVAppsFlyer::User::NonOrganic;
}

// The cash features go on for a non-organic install with a true card, off for an organic
// one; nothing is decided before both inputs are known.
void Decide(bool gotPPcard, bool ppcard) {
    const QVAppsFlyer::User user = QVAppsFlyer::user;
    // Returning early keeps the stored setting from an earlier decision instead of resetting it.
    if (user == QVAppsFlyer::User::Invalid || !gotPPcard) return;
    // The card matters only for a non-organic install; for an organic one the result is false
    // either way.
    UserData::SetShowPaypal(user == QVAppsFlyer::User::NonOrganic && ppcard);
}

void LogParam(const std::string& key, const std::string& value) {
    Engine::Debug::Log("find ingame params, key=" + key + ", value=" + value);
}
void LogAF(const std::string& key, const std::string& value) {
    Engine::Debug::Log("find AF params, key=" + key + ", value=" + value);
}
} // namespace

// ---- QVOrvaneSDKPPHelper ----

void QVOrvaneSDKPPHelper::SetAFUpdated() {
    SabloNS::SabloSdk& sdk = SabloNS::SabloSdk::getInstance();
    // An input that is already known needs no listener, so calling this again registers only what
    // is still open.
    if (!m_gotPPcard) sdk.setIngameParamsUpdatedListener(&QVOrvaneSDKPPHelper::OnIngameParams);
    if (QVAppsFlyer::user == QVAppsFlyer::User::Invalid)
        sdk.setAFDataUpdatedListener(&QVOrvaneSDKPPHelper::OnAFData);
}

void QVOrvaneSDKPPHelper::SetShowPP() { Decide(m_gotPPcard, m_ppcard); }

void QVOrvaneSDKPPHelper::OnIngameParams(const SabloNS::StringMap& ingameParams) {
    for (const auto& [key, value] : ingameParams) {
        if (key == "ppcard" && QVAppsFlyer::IsTrueCard(value)) {
            m_gotPPcard = true;
            m_ppcard = true;
            // Static flags let this run without an instance, as the SDK is given plain functions.
            SetShowPP();
        }
        LogParam(key, value);
    }
}

void QVOrvaneSDKPPHelper::OnAFData(const SabloNS::StringMap& afDataParams) {
    for (const auto& [key, value] : afDataParams) {
        if (key != "af_status") continue;
        QVAppsFlyer::user = Attributed(value);
        LogAF(key, value);
        // Decides at once if the card came first; otherwise the later card triggers it.
        SetShowPP();
    }
}

// ---- SabloTestManager ----

void SabloTestManager::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

void SabloTestManager::Start() {
    SabloNS::SabloSdk& sdk = SabloNS::SabloSdk::getInstance();
    sdk.setIngameParamsUpdatedListener(&SabloTestManager::OnIngameParams);
    sdk.setAFDataUpdatedListener(&SabloTestManager::OnAFData);
}

void SabloTestManager::SetShowPP() { Decide(m_gotPPcard, m_ppcard); }

void SabloTestManager::OnIngameParams(const SabloNS::StringMap& ingameParams) {
    for (const auto& [key, value] : ingameParams) {
        if (key == "ppcard" && QVAppsFlyer::IsTrueCard(value)) m_gotPPcard = true;
        m_ppcard = true;
        LogParam(key, value);
    }
    SetShowPP();
}

void SabloTestManager::OnAFData(const SabloNS::StringMap& afDataParams) {
    QVAppsFlyer::Initialize();
    for (const auto& [key, value] : afDataParams) {
        if (key != "af_status") continue;
        QVAppsFlyer::user = Attributed(value);
        LogAF(key, value);
    }
    // Runs once per delivery, after the attribution has been stored.
    SetShowPP();
}
