// The static settings facade and the switching of its current store.
#include "platform/storage/PlayerPrefs.h"

#include "platform/storage/SettingsStore.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

using Engine::PlayerPrefs;

TEST(PlayerPrefs, FacadeOverTheCurrentStore) {
    PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("USD_NUMBER", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME", "PLAYER"), "PLAYER");
    PlayerPrefs::SetInt("LAST_LEVEL", 4);
    PlayerPrefs::SetFloat("USD_NUMBER", 1.25f);
    PlayerPrefs::SetString("PLAYER_NAME", "Jacob");
    EXPECT_EQ(PlayerPrefs::GetInt("LAST_LEVEL", 1), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("USD_NUMBER"), 1.25f);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYER_NAME"), "Jacob");
    EXPECT_TRUE(PlayerPrefs::HasKey("LAST_LEVEL"));
    PlayerPrefs::DeleteKey("LAST_LEVEL");
    EXPECT_FALSE(PlayerPrefs::HasKey("LAST_LEVEL"));

    const uint64_t generation = PlayerPrefs::Generation();
    PlayerPrefs::DeleteAll();
    EXPECT_NE(PlayerPrefs::Generation(), generation);
    EXPECT_FALSE(PlayerPrefs::HasKey("PLAYER_NAME"));
}

TEST(PlayerPrefs, SwitchingStores) {
    TempDir dir;
    PlayerPrefs::OpenFolder(dir.path());
    PlayerPrefs::SetInt("COIN_NUMBER", 70);
    const uint64_t generation = PlayerPrefs::Generation();
    auto previous = PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
    EXPECT_NE(PlayerPrefs::Generation(), generation);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->GetInt("COIN_NUMBER"), 70);
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN_NUMBER"));
    previous.reset();

    PlayerPrefs::Close(); // a fresh in-memory store stands in
    EXPECT_FALSE(PlayerPrefs::HasKey("COIN_NUMBER"));
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);

    PlayerPrefs::OpenFolder(dir.path());
    EXPECT_EQ(PlayerPrefs::GetInt("COIN_NUMBER"), 70);
    PlayerPrefs::Close();
}
