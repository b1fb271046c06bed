#pragma once
// Reading our plain records back from their JSON form: a field that is absent keeps
// its default, a field of the wrong kind makes the whole record unreadable.
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string_view>

namespace RecordJson {

inline std::optional<nlohmann::json> ParseObject(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    return doc;
}

inline bool ReadInt(const nlohmann::json& record, const char* field, int& out) {
    const auto it = record.find(field);
    if (it == record.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// Compact, in the order the fields were set.
inline std::string Dump(const nlohmann::ordered_json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace RecordJson
