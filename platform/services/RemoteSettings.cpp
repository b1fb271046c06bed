/*
 * Reads remote.json from the data folder into three optional string maps held per runtime. The
 * accessors go through Loaded, which reads the file on the first question and again when the data
 * folder has changed since.
 */
#include "platform/services/RemoteSettings.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/EventLog.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Engine {
namespace {
struct State {
    bool loaded = false;
    std::filesystem::path from; // the file that was read (the folder may be set late)
    std::optional<RemoteSettings::Map> config, ingame, attribution;
};
RuntimeLocal<State> g_state;

// nullopt means the section is missing or not an object; an empty object gives an empty map.
// Values become text: true gives "true", 10 gives "10" and 1.5 gives "1.5".
std::optional<RemoteSettings::Map> Section(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_object()) return std::nullopt;
    RemoteSettings::Map out;
    for (auto [key, value] : it->items()) {
        if (value.is_string())
            out[key] = value.get<std::string>();
        else if (value.is_boolean())
            out[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer())
            out[key] = std::to_string(value.get<long long>());
        else if (value.is_number())
            out[key] = value.dump();
        // nested values have no meaning here and are left out
    }
    return out;
}

State& Loaded() {
    State& s = g_state;
    const std::filesystem::path dir = DataFolder::Get();
    const std::filesystem::path file = dir.empty() ? dir : dir / RemoteSettings::kFileName;
    // The path is compared too, because DataFolder::Set may come after a first read.
    if (s.loaded && s.from == file) return s; // once per runtime and folder
    s = State{};
    // Set before the returns below, so a missing or broken file is not opened and reported again
    // at the next question.
    s.loaded = true;
    s.from = file;
    if (file.empty()) return s;
    std::ifstream in(file, std::ios::binary);
    if (!in) return s; // no file: nothing remote
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off; a syntax error then yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "remote settings: %s is not a JSON object; ignored\n", file.string().c_str());
        return s;
    }
    s.config = Section(doc, "config");
    s.ingame = Section(doc, "ingame_params");
    s.attribution = Section(doc, "attribution");
    return s;
}
} // namespace

// The reference points into the runtime's State, so copy the map to keep it past a Reload.
const std::optional<RemoteSettings::Map>& RemoteSettings::Config() { return Loaded().config; }
const std::optional<RemoteSettings::Map>& RemoteSettings::IngameParams() { return Loaded().ingame; }
const std::optional<RemoteSettings::Map>& RemoteSettings::Attribution() { return Loaded().attribution; }
void RemoteSettings::Reload() { g_state = State{}; }

} // namespace Engine
