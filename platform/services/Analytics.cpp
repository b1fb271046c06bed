/*
 * Turns analytics calls into entries appended to the event log, and answers configuration lookups
 * from RemoteSettings. Events are logged whether or not Initialize has run; its flag keeps the
 * initialize entry from being repeated and is what IsInitialized reports.
 */
#include "platform/services/Analytics.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/EventLog.h"
#include "platform/services/RemoteSettings.h"

#include <cstdio>

namespace Engine {
namespace {
RuntimeLocal<bool> g_initialized{false};
}

void GameAnalytics::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    EventLog::Append("analytics", "initialize", {});
}

bool GameAnalytics::IsInitialized() { return g_initialized; }

const char* GameAnalytics::StatusWord(GAProgressionStatus status) {
    switch (status) {
    case GAProgressionStatus::Start: return "start";
    case GAProgressionStatus::Complete: return "complete";
    case GAProgressionStatus::Fail: return "fail";
    case GAProgressionStatus::Undefined: break;
    }
    return "undefined";
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02) {
    EventLog::Fields fields = {{"status", StatusWord(status)}, {"progression01", progression01}};
    // An empty second level is left out of the entry, not logged as an empty field.
    if (!progression02.empty()) fields.emplace_back("progression02", progression02);
    EventLog::Append("analytics", "progression", fields);
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
    EventLog::Append("analytics", "design", {{"event_id", eventName}});
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, float value) {
    char buf[32];
    // This format keeps six significant digits: 0.5 stays "0.5", while 1234567 becomes
    // "1.23457e+06". Any float fits the buffer in this form.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    EventLog::Append("analytics", "design", {{"event_id", eventName}, {"value", buf}});
}

bool GameAnalytics::IsRemoteConfigsReady() { return RemoteSettings::Config().has_value(); }

std::string GameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& defaultValue) {
    const auto& config = RemoteSettings::Config();
    // A configuration that is not ready and a key that is absent both give the default, so callers
    // can't tell them apart here. A key stored with an empty value gives that empty string, not
    // the default.
    if (!config) return defaultValue;
    auto it = config->find(key);
    return it == config->end() ? defaultValue : it->second;
}

} // namespace Engine
