/*
 * Turns the record into a JSON object of four integers and back; reading is all or nothing, so a
 * caller gets either a complete record or nullopt.
 */
#include "progress/LineLinksData.h"

#include "progress/RecordJson.h"

std::string LineLinksData::ToJson() const {
    nlohmann::ordered_json doc;
    doc["m_saveLvl"] = m_saveLvl;
    doc["m_percentage"] = m_percentage;
    doc["m_timer"] = m_timer;
    doc["m_cancelCount"] = m_cancelCount;
    return RecordJson::Dump(doc);
}

std::optional<LineLinksData> LineLinksData::FromJson(std::string_view json) {
    const auto doc = RecordJson::ParseObject(json);
    LineLinksData data;
    // The test of doc comes first because the reads after it dereference it; one failed read
    // discards the fields already filled.
    if (!doc || !RecordJson::ReadInt(*doc, "m_saveLvl", data.m_saveLvl) ||
        !RecordJson::ReadInt(*doc, "m_percentage", data.m_percentage) ||
        !RecordJson::ReadInt(*doc, "m_timer", data.m_timer) ||
        !RecordJson::ReadInt(*doc, "m_cancelCount", data.m_cancelCount))
        return std::nullopt;
    return data;
}
