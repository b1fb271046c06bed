#pragma once
// The stored line-links record (encrypted under "qv_savedata" + TAG):
// {"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0}.
#include <optional>
#include <string>
#include <string_view>

class LineLinksData {
public:
    static constexpr const char* TAG = "LineLinksData";

    int m_saveLvl = -1;
    int m_percentage = 0;
    int m_timer = 0;
    int m_cancelCount = 0;

    static inline bool IsDirty = false;

    // As with SaveData, only ResetMe touches the type's dirty flag.
    LineLinksData() = default;
    void ResetMe() {
        m_saveLvl = -1;
        m_percentage = 0;
        m_timer = 0;
        m_cancelCount = 0;
        IsDirty = false;
    }

    std::string ToJson() const;
    static std::optional<LineLinksData> FromJson(std::string_view json);
};
