#pragma once
// The one storage object: owns the two stored records and counts the app's starts.
// Creating it loads both records (a missing or unreadable one starts from defaults and
// is stored at once); starting it counts this run under "RunApp". In the window it tells the
// player when progress cannot be saved.
#include "progress/LineLinksData.h"
#include "progress/SaveData.h"
#include "qv/Singleton.h"

#include <array>
#include <string>

class UserStorage : public QV::Singleton<UserStorage> {
public:
    static constexpr const char* RUN_APP = "RunApp";

    enum LEADERBOARD {
        TOP_STAR = 0,
        LEADERBOARD2,
        LEADERBOARD3,
        LEADERBOARD4,
        LEADERBOARD5,
        LEADERBOARD6,
        LEADERBOARD7,
        LEADERBOARD8,
        LEADERBOARD9,
        LEADERBOARD10,
        COUNT
    };

    std::array<std::string, COUNT> m_leaderboardNames; // unset: a slot without a name is not stored
    std::array<int, COUNT> m_leaderboards{};
    int m_nRunApp = 0;
    SaveData m_data;
    LineLinksData m_lineLinksdata;

    // Set by the window: a save the game cannot keep is told to the player in a message box,
    // once a run. Headless runs say it on standard error and in their exit code.
    static inline bool s_showSaveProblems = false;
    bool m_bSaveProblemShown = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Stores each record whose type is marked dirty, then clears both marks.
    void Save();
    // The instance's records; null once the app has begun to quit.
    static SaveData* Data();
    static LineLinksData* LineLinks();
    SaveData& GetData() { return m_data; }
    // Resets the game record and deletes every setting of the store.
    void ResetData();

    int GetLeaderboard(int n) const;
    void SubmitLeaderboard(int n, int score);
};
