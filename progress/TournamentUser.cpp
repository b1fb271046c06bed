/*
 * Converts the list of opponents to compact JSON and back. Reading is all or nothing: one
 * malformed opponent rejects the whole text, while absent fields are accepted.
 */
#include "progress/TournamentUser.h"

#include "progress/RecordJson.h"

std::string TournamentUser::ToJson() const {
    // Made an array explicitly, because an untouched JSON value would be written as null instead
    // of [] for an empty list.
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
    return RecordJson::Dump(doc);
}

std::optional<TournamentUser> TournamentUser::FromJson(std::string_view json) {
    const auto parsed = RecordJson::ParseObject(json);
    if (!parsed) return std::nullopt;
    const nlohmann::json& doc = *parsed;
    TournamentUser users;
    const auto list = doc.find("m_list");
    // An object without the list counts as no opponents; a list of another kind, null included, is
    // an error.
    if (list == doc.end()) return users;
    if (!list->is_array()) return std::nullopt;
    for (const nlohmann::json& record : *list) {
        if (!record.is_object()) return std::nullopt;
        SaveUser u;
        if (const auto name = record.find("name"); name != record.end()) {
            // A null name is accepted and leaves the name empty; a number or other kind is not.
            if (name->is_string())
                u.name = name->get<std::string>();
            else if (!name->is_null())
                return std::nullopt;
        }
        // An absent number keeps the -1 that the SaveUser constructor set.
        if (!RecordJson::ReadInt(record, "id", u.id) ||
            !RecordJson::ReadInt(record, "prefabID", u.prefabID) ||
            !RecordJson::ReadInt(record, "colID", u.colID))
            return std::nullopt;
        users.m_list.push_back(std::move(u));
    }
    return users;
}
