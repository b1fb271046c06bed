#pragma once
// The optional remote.json in the data folder, standing in for what services would send:
//   {"config": {"ad_on": "1", "first_ad": "10", "freq_ad": "10"},
//    "ingame_params": {"ppcard": "true"},
//    "attribution": {"af_status": "Non-organic"}}
// Every section is optional; values may be strings, numbers or booleans. Read once per
// runtime; a file that does not parse is reported once on stderr and treated as absent.
#include <map>
#include <optional>
#include <string>

namespace Engine {

class RemoteSettings {
public:
    static constexpr const char* kFileName = "remote.json";
    using Map = std::map<std::string, std::string>;

    // Each section, when the file has it.
    static const std::optional<Map>& Config();
    static const std::optional<Map>& IngameParams();
    static const std::optional<Map>& Attribution();
    // Forgets what was read (the next question reads the file again).
    static void Reload();
};

} // namespace Engine
