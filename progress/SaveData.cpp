/*
 * Writes and reads the game record as a JSON object; a missing level stays 0, while one that is no
 * integer or overflows int rejects the record.
 */
#include "progress/SaveData.h"

#include "progress/RecordJson.h"

std::string SaveData::ToJson() const {
    nlohmann::ordered_json doc;
    doc["m_lastLevelPlayed"] = m_lastLevelPlayed;
    return RecordJson::Dump(doc);
}

std::optional<SaveData> SaveData::FromJson(std::string_view json) {
    const auto doc = RecordJson::ParseObject(json);
    SaveData data;
    if (!doc || !RecordJson::ReadInt(*doc, "m_lastLevelPlayed", data.m_lastLevelPlayed)) return std::nullopt;
    return data;
}
