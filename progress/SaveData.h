#pragma once
// The stored game record (encrypted under "qv_savedata" + TAG): {"m_lastLevelPlayed":0}.
#include <optional>
#include <string>
#include <string_view>

struct LevelSaveData {
    int i = 0;
};

class SaveData {
public:
    static constexpr const char* TAG = "SaveData";

    int m_lastLevelPlayed = 0;

    // One flag for the record type, not per instance; nothing stores it.
    static inline bool IsDirty = false;

    // The constructor only sets the fields: were it to clear the type's dirty flag as
    // ResetMe does, merely reading a record somewhere would lose a pending save.
    SaveData() = default;
    void ResetMe() {
        m_lastLevelPlayed = 0;
        IsDirty = false;
    }
    int GetLastLevelPlayed() const { return m_lastLevelPlayed; }
    // For sorting: negative, zero or positive as l1.i is below, equal to or above l2.i.
    static int LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2) {
        return l1.i < l2.i ? -1 : (l1.i > l2.i ? 1 : 0);
    }

    std::string ToJson() const;
    static std::optional<SaveData> FromJson(std::string_view json);
};
