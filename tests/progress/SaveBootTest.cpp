// The real game booted headless on a data folder, started again and again: what the save
// storage leaves in the settings file.
#include "content/GameBoot.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "progress/LineLinksData.h"
#include "progress/QVSaver.h"
#include "progress/SaveData.h"
#include "progress/UserStorage.h"
#include "race/LevelManager.h"

#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SaveBootTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::PlayerPrefs::Close(); }

    // One run of the game up to its first race, then quits; false when no race came.
    bool StartGame() {
        bool raced = false;
        {
            Engine::Runtime rt;
            Content::BootGame(rt, m_dir);
            rt.Flush();
            for (int frame = 0; frame < 600 && !raced; ++frame) {
                rt.Tick(1.0f / 60.0f);
                raced = LevelManager::I.Get() != nullptr;
            }
        }
        Engine::PlayerPrefs::Close(); // lets go of the file, as quitting does
        return raced;
    }

    std::unique_ptr<Engine::SettingsStore> Saved() const {
        return Engine::SettingsStore::OpenInFolder(m_dir);
    }

    TempDir m_tmp;
    const std::filesystem::path& m_dir = m_tmp.path();
};

std::string Decrypted(const Engine::SettingsStore& store, const char* tag) {
    std::string json;
    EXPECT_TRUE(QVSaver::TryDecrypt(store.GetString(QVSaver::Key(tag)), json)) << tag;
    return json;
}

} // namespace

TEST_F(SaveBootTest, FirstStartStoresBothRecordsAndEveryStartIsCounted) {
    ASSERT_TRUE(StartGame());
    std::string data, links;
    {
        auto store = Saved();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt(UserStorage::RUN_APP), 1);
        EXPECT_EQ(Decrypted(*store, SaveData::TAG), R"({"m_lastLevelPlayed":0})");
        EXPECT_EQ(Decrypted(*store, LineLinksData::TAG),
                  R"({"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0})");
        data = store->GetString(QVSaver::Key(SaveData::TAG));
        links = store->GetString(QVSaver::Key(LineLinksData::TAG));
    }
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(StartGame());
        auto store = Saved();
        EXPECT_EQ(store->GetInt(UserStorage::RUN_APP), start);
        // Later starts load the records and leave them as they were (a fresh IV would show).
        EXPECT_EQ(store->GetString(QVSaver::Key(SaveData::TAG)), data);
        EXPECT_EQ(store->GetString(QVSaver::Key(LineLinksData::TAG)), links);
    }
}
