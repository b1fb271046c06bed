/*
 * Stands in for a social SDK by writing activations and app events to the event log under
 * "social", dropping those that come before Init.
 */
#include "platform/services/SocialSdk.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/EventLog.h"

#include <cstdio>

namespace Engine {
namespace {
RuntimeLocal<bool> g_initialized{false};
}

void SocialSdk::Init(InitDelegate onInitComplete, HideDelegate /*onHideUnity*/) {
    // Nothing to reach: the local SDK is ready at once.
    g_initialized = true;
    // The flag is already set here, so events logged from inside the callback are kept.
    if (onInitComplete) onInitComplete();
}

bool SocialSdk::IsInitialized() { return g_initialized; }

void SocialSdk::ActivateApp() {
    if (!g_initialized) return;
    EventLog::Append("social", "activate_app", {});
}

void SocialSdk::LogAppEvent(const std::string& logEvent, float valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    if (!g_initialized) return;
    char sum[32];
    // %g keeps six significant digits: 2.5 stays 2.5, while 1234567 becomes 1.23457e+06.
    std::snprintf(sum, sizeof sum, "%g", static_cast<double>(valueToSum));
    EventLog::Fields fields = {{"value_to_sum", sum}};
    for (const auto& [k, v] : parameters)
        fields.emplace_back(k, v);
    EventLog::Append("social", logEvent, fields);
}

} // namespace Engine
