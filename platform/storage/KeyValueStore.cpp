/*
 * Builds the typed getters on the virtual Get, so a store only has to supply that; a missing,
 * unreadable or differently typed value ends in the caller's default.
 */
#include "platform/storage/KeyValueStore.h"

namespace Engine {

const char* SettingTypeName(SettingType type) {
    switch (type) {
    case SettingType::Int: return "int";
    case SettingType::Float: return "float";
    case SettingType::String: return "string";
    }
    return "?";
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto value = Get(key);
    // get_if gives null for another type, so a stored float 3.0 yields the default, not 3.
    const int32_t* v = value ? std::get_if<int32_t>(&*value) : nullptr;
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Get(key);
    const float* v = value ? std::get_if<float>(&*value) : nullptr;
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    // Not const, so the string can be moved out.
    auto value = Get(key);
    std::string* v = value ? std::get_if<std::string>(&*value) : nullptr;
    return v ? std::move(*v) : std::string(defaultValue);
}

} // namespace Engine
