/*
 * Turns the contents of a settings store into JSON text and back. Export walks the store's entries
 * once and writes each with its type beside its value. Import runs the other way in two stages:
 * the parser checks the whole text and collects the entries in memory, and just a complete list is
 * handed to the store. The functions keep no state between calls, and the parser reports the first
 * problem it meets through the caller's error string.
 */
#include "platform/storage/SettingsExport.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>
#include <set>

namespace Engine {
namespace {

// The writer and the parser share these two values, and the parser compares them for equality, so
// changing either one makes earlier exports unreadable.
constexpr const char* kFormat = "quizzaroo-settings";
constexpr int kVersion = 1;

using ordered_json = nlohmann::ordered_json;

// The JSON library writes a non-finite number as null, so infinities need names. Widening to
// double is exact: 0.1f is written as 0.10000000149011612 and narrows back to the same float.
ordered_json FloatToJson(float f) {
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

// Whole numbers are accepted too, so 3 reads as 3.0f. The range is tested before the cast, because
// converting a double outside float's range is undefined.
std::optional<float> FloatFromJson(const nlohmann::json& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return std::nullopt;
    return static_cast<float>(d);
}

// A number written as 5.0 counts as a float in the JSON library and is refused here.
std::optional<int32_t> IntFromJson(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        // Non-negative integers are parsed as unsigned and need their own check:
        // 18446744073709551615 read as int64_t would turn into -1 and pass the signed range test.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
            return static_cast<int32_t>(u);
        }
        const auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

} // namespace

std::string ExportSettingsJson(const KeyValueStore& store) {
    ordered_json keys = ordered_json::array();
    for (const SettingEntry& e : store.Entries()) {
        ordered_json entry;
        entry["key"] = e.key;
        // The type lets the parser tell the float "inf" from a string with the same text.
        entry["type"] = SettingTypeName(TypeOf(e.value));
        switch (TypeOf(e.value)) {
        case SettingType::Int: entry["value"] = std::get<int32_t>(e.value); break;
        case SettingType::Float: entry["value"] = FloatToJson(std::get<float>(e.value)); break;
        case SettingType::String: entry["value"] = std::get<std::string>(e.value); break;
        }
        keys.push_back(std::move(entry));
    }
    ordered_json doc;
    doc["format"] = kFormat;
    doc["version"] = kVersion;
    doc["keys"] = std::move(keys);
    // Strings are the player's bytes; an invalid UTF-8 sequence must not stop the export.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<std::vector<SettingEntry>> ParseSettingsJson(std::string_view json, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers beyond any type (1e400) alike: the file is refused.
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    // Test contains before subscripting: on this non-const document, a missing name would be added
    // as null and upset the member count checked below.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat) {
        error = "not a settings export (no \"format\": \"" + std::string(kFormat) + "\")";
        return std::nullopt;
    }
    // The integer test is needed because 1.0 compares equal to 1.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != kVersion) {
        error = "unsupported export version (expected " + std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    if (doc.size() != 3 || !doc.contains("keys") || !doc["keys"].is_array()) {
        error = "\"keys\" must be the only other member and a list";
        return std::nullopt;
    }

    std::vector<SettingEntry> entries;
    std::set<std::string> seen;
    std::size_t index = 0;
    for (const nlohmann::json& item : doc["keys"]) {
        const std::string where = "entry " + std::to_string(index++);
        // The item is const, and subscripting a const object with a missing name is undefined, so
        // presence is settled first.
        if (!item.is_object() || item.size() != 3 || !item.contains("key") || !item.contains("type") ||
            !item.contains("value")) {
            error = where + ": must hold exactly \"key\", \"type\" and \"value\"";
            return std::nullopt;
        }
        if (!item["key"].is_string() || !item["type"].is_string()) {
            error = where + ": \"key\" and \"type\" must be strings";
            return std::nullopt;
        }
        const std::string key = item["key"];
        const std::string type = item["type"];
        const nlohmann::json& value = item["value"];
        // The key is quoted and escaped to ASCII, so a line break in it cannot split the error
        // message.
        const std::string named =
            where + " (" + nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) +
            ")";
        // SettingsStore overwrites on a repeated key, so without this check the later entry would
        // silently win.
        if (!seen.insert(key).second) {
            error = named + ": key appears twice";
            return std::nullopt;
        }
        if (type == "int") {
            auto v = IntFromJson(value);
            if (!v) {
                error = named + ": value is not a 32-bit integer";
                return std::nullopt;
            }
            entries.push_back({key, *v});
        } else if (type == "float") {
            auto v = FloatFromJson(value);
            if (!v) {
                error = named + ": value is not a 32-bit float";
                return std::nullopt;
            }
            entries.push_back({key, *v});
        } else if (type == "string") {
            if (!value.is_string()) {
                error = named + ": value is not a string";
                return std::nullopt;
            }
            entries.push_back({key, value.get<std::string>()});
        } else {
            error = named + ": unknown type \"" + type + "\"";
            return std::nullopt;
        }
    }
    return entries;
}

// An empty list of keys is valid and empties the store.
bool ImportSettingsJson(KeyValueStore& store, std::string_view json, std::string& error) {
    auto entries = ParseSettingsJson(json, error);
    if (!entries) return false;
    if (!store.ReplaceAll(*entries)) {
        error = "the settings store could not take the keys; it was left as it was";
        return false;
    }
    return true;
}

} // namespace Engine
