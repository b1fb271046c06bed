#pragma once
// The persistent key-value settings: ints, 32-bit floats and strings under string
// keys. A key holds one value of one type; reading it as another type gives the default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

enum class SettingType { Int = 0, Float = 1, String = 2 };

using SettingValue = std::variant<int32_t, float, std::string>;

struct SettingEntry {
    std::string key;
    SettingValue value;
    bool operator==(const SettingEntry&) const = default;
};

inline SettingType TypeOf(const SettingValue& value) { return static_cast<SettingType>(value.index()); }
const char* SettingTypeName(SettingType type); // "int", "float", "string"

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // nullopt when absent or when the stored value cannot be read back.
    virtual std::optional<SettingValue> Get(std::string_view key) const = 0;
    // Written through at once; false (and logged) when the write did not happen.
    virtual bool Set(std::string_view key, const SettingValue& value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Every readable entry, sorted by key.
    virtual std::vector<SettingEntry> Entries() const = 0;
    // Replaces the whole content in one step: all of `entries` or, on failure, nothing changes.
    virtual bool ReplaceAll(const std::vector<SettingEntry>& entries) = 0;
    // Writes between BeginBatch and the matching EndBatch land together or not at all (a
    // process killed between them leaves none of them); batches nest, the outermost counts.
    virtual bool BeginBatch() { return true; }
    virtual bool EndBatch() { return true; }
    // Writes that did not happen since the store was opened, and why the last one failed.
    virtual uint64_t FailedWrites() const { return 0; }
    virtual std::string WriteError() const { return {}; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool SetInt(std::string_view key, int32_t value) { return Set(key, SettingValue(value)); }
    bool SetFloat(std::string_view key, float value) { return Set(key, SettingValue(value)); }
    bool SetString(std::string_view key, std::string_view value) {
        return Set(key, SettingValue(std::string(value)));
    }
};

} // namespace Engine
