/*
 * Keeps the two records in memory between the load in Awake and the writes in Save, which stores
 * only records marked dirty. The marks are static members of the record types, so a change made
 * without setting its mark is not written. The run count and named leaderboard scores go straight
 * to PlayerPrefs instead.
 */
#include "progress/UserStorage.h"

#include "platform/storage/PlayerPrefs.h"
#include "progress/QVSaver.h"
#include "ui/MB.h"
#include "ui/UIHandler.h"
#include "ui/UIQVMessageBox.h"

using Engine::PlayerPrefs;

void UserStorage::Awake() {
    std::optional<SaveData> data = QVSaver::Load<SaveData>(SaveData::TAG);
    std::optional<LineLinksData> links = QVSaver::Load<LineLinksData>(LineLinksData::TAG);
    // Both marks are cleared first, so only a record that failed to load is marked again and
    // written by the Save at the end.
    SaveData::IsDirty = false;
    LineLinksData::IsDirty = false;
    if (data) {
        m_data = *data;
    } else {
        m_data = SaveData();
        SaveData::IsDirty = true;
    }
    if (links) {
        m_lineLinksdata = *links;
    } else {
        m_lineLinksdata = LineLinksData();
        LineLinksData::IsDirty = true;
    }
    Save();
}

void UserStorage::Start() {
    m_nRunApp = PlayerPrefs::GetInt(RUN_APP, 0) + 1;
    PlayerPrefs::SetInt(RUN_APP, m_nRunApp);
}

void UserStorage::Update() {
    if (!s_showSaveProblems || m_bSaveProblemShown) return;
    const std::string problem = PlayerPrefs::SaveProblem();
    if (problem.empty()) return;
    // Over the first page the player meets: the scene loads before it close every page.
    UIHandler* ui = UIHandler::I.Get();
    UIQVMessageBox* box = UIQVMessageBox::instance.Get();
    // Returning before the shown flag is set makes the next Update try again, until the box and a
    // current menu exist.
    if (!ui || !box || !ui->GetCurrMenu()) return;
    box->ShowMessage("progress cannot be saved",
                     "The save: " + problem + ".\nThe game goes on, but what you win is not kept.", MB::OK,
                     MB::INVALID, MB::INVALID, nullptr, "SAVE_PROBLEM");
    m_bSaveProblemShown = true;
}

void UserStorage::Save() {
    if (SaveData::IsDirty) QVSaver::Save(m_data, SaveData::TAG);
    if (LineLinksData::IsDirty) QVSaver::Save(m_lineLinksdata, LineLinksData::TAG);
    SaveData::IsDirty = false;
    LineLinksData::IsDirty = false;
}

SaveData* UserStorage::Data() {
    UserStorage* storage = Instance();
    return storage ? &storage->m_data : nullptr;
}

LineLinksData* UserStorage::LineLinks() {
    UserStorage* storage = Instance();
    return storage ? &storage->m_lineLinksdata : nullptr;
}

void UserStorage::ResetData() {
    m_data.ResetMe();
    PlayerPrefs::DeleteAll();
    Save();
}

int UserStorage::GetLeaderboard(int n) const { return n >= 0 && n < COUNT ? m_leaderboards[n] : 0; }

void UserStorage::SubmitLeaderboard(int n, int score) {
    // Only a strictly higher score counts: with 50 in the slot, 50 is dropped and 51 kept. Slots
    // start at 0, so a negative first score is dropped too.
    if (n < 0 || n >= COUNT || score <= m_leaderboards[n]) return;
    m_leaderboards[n] = score;
    if (!m_leaderboardNames[n].empty()) PlayerPrefs::SetInt(m_leaderboardNames[n], score);
}
