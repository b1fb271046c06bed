#pragma once
// The analytics SDK: progression and design events, and the remote configuration. The
// local implementation appends every event to the events file and reads the remote
// configuration from remote.json in the data folder (without the file it is never ready).
#include <string>
#include <string_view>

namespace Engine {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02 = {});
    static void NewDesignEvent(const std::string& eventName);
    static void NewDesignEvent(const std::string& eventName, float value);

    static bool IsRemoteConfigsReady();
    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);
    static const char* StatusWord(GAProgressionStatus status);
};

} // namespace Engine
