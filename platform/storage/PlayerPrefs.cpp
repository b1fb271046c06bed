#include "platform/storage/PlayerPrefs.h"

#include "platform/storage/SettingsStore.h"

namespace Engine {
namespace {
std::unique_ptr<KeyValueStore>& Current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
uint64_t g_generation = 1;
} // namespace

KeyValueStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) store = SettingsStore::OpenInMemory();
    return *store;
}

void PlayerPrefs::OpenFolder(const std::filesystem::path& dataDir) {
    SetStore(SettingsStore::OpenInFolder(dataDir));
}

std::unique_ptr<KeyValueStore> PlayerPrefs::SetStore(std::unique_ptr<KeyValueStore> store) {
    ++g_generation;
    std::unique_ptr<KeyValueStore> previous = std::move(Current());
    Current() = std::move(store);
    return previous;
}

uint64_t PlayerPrefs::Generation() { return g_generation; }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
    ++g_generation;
}

} // namespace Engine
