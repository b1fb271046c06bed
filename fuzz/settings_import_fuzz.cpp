// A settings export as `save import` reads it: any text is refused or taken whole. What is
// taken passes the progress checks, lands in a store unchanged and writes back to the same keys.
#include "platform/runtime/Debug.h"
#include "platform/storage/SettingsExport.h"
#include "platform/storage/SettingsStore.h"
#include "progress/UserData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are the normal answer here; nothing needs to be said about them.
    Engine::Debug::SetSink([](Engine::LogType, std::string_view) {});
    return 0;
}

namespace {
bool SameValues(const std::vector<Engine::SettingEntry>& a, const std::vector<Engine::SettingEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) return false;
        // -0 and 0 compare equal and both survive; no NaN is ever taken.
        if (a[i].value != b[i].value) return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto entries = Engine::ParseSettingsJson(text, error);
    if (!entries) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    for (const Engine::SettingEntry& e : *entries) {
        if (const float* f = std::get_if<float>(&e.value); f && std::isnan(*f)) __builtin_trap();
        (void)UserData::CheckStoredValue(e.key, e.value);
    }

    auto store = Engine::SettingsStore::OpenInMemory();
    store->SetInt("before", 1);
    if (!Engine::ImportSettingsJson(*store, text, error)) __builtin_trap(); // parsed, so it must import

    // The store holds exactly the export's keys, in key order.
    std::vector<Engine::SettingEntry> sorted = *entries;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    const std::vector<Engine::SettingEntry> stored = store->Entries();
    if (!SameValues(stored, sorted)) __builtin_trap();

    // Writing the store out and reading it back gives the same keys again.
    auto again = Engine::ParseSettingsJson(Engine::ExportSettingsJson(*store), error);
    if (!again || !SameValues(*again, stored)) __builtin_trap();
    return 0;
}
