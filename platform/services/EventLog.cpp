#include "platform/services/EventLog.h"

#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace Engine {
namespace {
struct State {
    std::filesystem::path folder; // set explicitly; empty: ask the settings store
    int count = 0;
    bool reportedFailure = false;
    // The events file, kept open between events while it stays where it is.
    std::filesystem::path openPath;
    std::FILE* file = nullptr;
    ~State() {
        if (file) std::fclose(file);
    }

    std::FILE* FileFor(const std::filesystem::path& path) {
        struct stat st {};
        // A file deleted (or moved away) while open would swallow the lines: open it anew.
        if (file && (path != openPath || fstat(fileno(file), &st) != 0 || st.st_nlink == 0)) {
            std::fclose(file);
            file = nullptr;
        }
        if (!file) {
            file = std::fopen(path.c_str(), "abe"); // appending, closed on exec
            // Unbuffered: each line is one write, and a failed one leaves nothing behind.
            if (file) std::setvbuf(file, nullptr, _IONBF, 0);
            openPath = path;
        }
        return file;
    }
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
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    std::FILE* out = state.FileFor(path);
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && !written) std::clearerr(out);
    if (!written && !state.reportedFailure) {
        state.reportedFailure = true;
        std::fprintf(stderr, "events: cannot write %s\n", path.string().c_str());
    }
}

} // namespace Engine
