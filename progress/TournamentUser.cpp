#include "progress/TournamentUser.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace {

bool ReadInt(const nlohmann::json& record, const char* field, int& out) {
    const auto it = record.find(field);
    if (it == record.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

std::string TournamentUser::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SaveUser& u : m_list) {
        nlohmann::ordered_json record;
        record["name"] = u.name;
        record["id"] = u.id;
        record["prefabID"] = u.prefabID;
        record["colID"] = u.colID;
        list.push_back(std::move(record));
    }
    nlohmann::ordered_json doc;
    doc["m_list"] = std::move(list);
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<TournamentUser> TournamentUser::FromJson(std::string_view json) {
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    TournamentUser users;
    const auto list = doc.find("m_list");
    if (list == doc.end()) return users;
    if (!list->is_array()) return std::nullopt;
    for (const nlohmann::json& record : *list) {
        if (!record.is_object()) return std::nullopt;
        SaveUser u;
        if (const auto name = record.find("name"); name != record.end()) {
            if (name->is_string())
                u.name = name->get<std::string>();
            else if (!name->is_null())
                return std::nullopt;
        }
        if (!ReadInt(record, "id", u.id) || !ReadInt(record, "prefabID", u.prefabID) ||
            !ReadInt(record, "colID", u.colID))
            return std::nullopt;
        users.m_list.push_back(std::move(u));
    }
    return users;
}
