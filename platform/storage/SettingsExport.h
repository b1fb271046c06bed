#pragma once
// The whole settings store as one JSON document, for backups and moving a save:
//   {"format":"quizzaroo-settings","version":1,
//    "keys":[{"key":"COIN_NUMBER","type":"int","value":120}, ...]}
// Floats that JSON cannot hold (infinities) are written as the strings "inf" / "-inf".
#include "platform/storage/KeyValueStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::string ExportSettingsJson(const KeyValueStore& store);

// Reads and checks a whole export; nullopt with `error` set when any part is not valid.
std::optional<std::vector<SettingEntry>> ParseSettingsJson(std::string_view json, std::string& error);

// Replaces the store's content with the export's keys only when the whole text is
// valid and the store took all of it; otherwise the store is left as it was.
bool ImportSettingsJson(KeyValueStore& store, std::string_view json, std::string& error);

} // namespace Engine
