#include "platform/services/EventLog.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {
struct State {
    std::filesystem::path folder; // set explicitly; empty: ask the settings store
    int count = 0;
    bool reportedFailure = false;
};
RuntimeLocal<State> g_state;

std::string WallTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}
} // namespace

void DataFolder::Set(const std::filesystem::path& dir) { g_state->folder = dir; }

std::filesystem::path DataFolder::Get() {
    if (!g_state->folder.empty()) return g_state->folder;
    if (auto* store = dynamic_cast<SettingsStore*>(&PlayerPrefs::Store()); store && store->IsPersistent())
        return store->Path().parent_path();
    return {};
}

std::filesystem::path EventLog::Path() {
    const std::filesystem::path dir = DataFolder::Get();
    return dir.empty() ? dir : dir / kFileName;
}

int EventLog::Count() { return g_state->count; }

void EventLog::Append(const std::string& sdk, const std::string& name, const Fields& fields) {
    State& state = g_state;
    ++state.count;
    const std::filesystem::path path = Path();
    if (path.empty()) return;
    nlohmann::ordered_json line;
    line["sdk"] = sdk;
    line["name"] = name;
    nlohmann::ordered_json f = nlohmann::ordered_json::object();
    for (const auto& [key, value] : fields)
        f[key] = value;
    line["fields"] = std::move(f);
    line["game_time"] = std::round(static_cast<double>(Time::time()) * 1000.0) / 1000.0; // to the millisecond
    line["wall_time"] = WallTime();
    // One line per event, flushed at once, so a killed run keeps every finished line.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !state.reportedFailure) {
        state.reportedFailure = true;
        std::fprintf(stderr, "events: cannot write %s\n", path.string().c_str());
    }
}

} // namespace Engine
