#pragma once
// The cross-promotion list: a tag text whose root lines
//
//   APP "app name" "bundle id" version
//
// name the maker's other games. Lines that are not APP lines, or whose three arguments do
// not all read, are skipped. Kept apart from the handler so it can be read on its own.
#include "qv/TagText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AppURLInfo {
    std::string appName;
    int32_t version = 0;
    std::string bundleID;
};

inline std::vector<AppURLInfo> ParseAppList(std::string_view text) {
    std::vector<AppURLInfo> apps;
    QV::TagFile file;
    if (file.LoadFromData(text) != 0) return apps;
    const QV::TagDir* root = file.GetDir();
    if (!root) return apps;
    for (const auto& line : root->m_lines) {
        if (!line || line->m_name != "APP") continue;
        AppURLInfo info;
        if (!line->GetArgString(0, info.appName) || !line->GetArgString(1, info.bundleID) ||
            !line->GetArgInt(2, info.version))
            continue;
        apps.push_back(std::move(info));
    }
    return apps;
}
