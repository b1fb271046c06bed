#pragma once
// The settings store of the browser game: the same typed key-value semantics as the desktop's
// SQLite store, kept in the page's localStorage. localStorage writes are synchronous and the
// browser keeps them when the tab closes right after, so every setter is one write that
// survives a reload. Entries live under "quizzaroo/<key>" as "<type letter>:<value>" (i, f, s).
//
// Writes between BeginBatch and the outermost EndBatch are held back and written in one go
// at its end (the page cannot close in the middle of it); a refused one puts back what the
// storage held before the batch.
//
// A write the browser refuses (the site's storage quota is full) fails, is counted and keeps
// its value in memory, so the run plays on; WriteError() says progress is not being kept.
#include "platform/storage/KeyValueStore.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Web {

class BrowserStore final : public Engine::KeyValueStore {
public:
    static constexpr const char* kPrefix = "quizzaroo/";

    // Reads what the page's storage holds. Null, with the reason, when the browser refuses
    // its storage altogether (private mode, site data blocked).
    static std::unique_ptr<BrowserStore> Open(std::string* reason);

    std::optional<Engine::SettingValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const Engine::SettingValue& value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    std::vector<Engine::SettingEntry> Entries() const override;
    bool ReplaceAll(const std::vector<Engine::SettingEntry>& entries) override;
    bool BeginBatch() override;
    bool EndBatch() override;
    uint64_t FailedWrites() const override { return m_failedWrites; }
    std::string WriteError() const override { return m_writeError; }

    // The stored form of a value, and back (nullopt for text that is no value).
    static std::string Encode(const Engine::SettingValue& value);
    static std::optional<Engine::SettingValue> Decode(std::string_view text);

private:
    BrowserStore() = default;
    bool Failed(const std::string& why);
    // Writes the keys in `keys` (after emptying the storage when `clearFirst`) as they stand
    // in memory, all or none.
    bool WriteThrough(const std::set<std::string, std::less<>>& keys, bool clearFirst);

    std::map<std::string, Engine::SettingValue, std::less<>> m_values;
    int m_batchDepth = 0;
    std::set<std::string, std::less<>> m_batchKeys; // changed in the open batch
    bool m_batchCleared = false;                    // the open batch emptied the store
    uint64_t m_failedWrites = 0;
    std::string m_writeError;
};

} // namespace Web
