#pragma once
// The opponents of the running tournament, stored as compact JSON:
//   {"m_list":[{"name":"Jacob","id":0,"prefabID":1,"colID":-1}]}
#include "progress/SaveUser.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TournamentUser {
public:
    std::vector<SaveUser> m_list;

    std::string ToJson() const;
    // nullopt when the text is not such a list. Missing fields keep a record's reset values.
    static std::optional<TournamentUser> FromJson(std::string_view json);
};
