// The user data facade: defaults, clamping, caching, progression, the key marker,
// cash draws and the opponents' list.
#include "progress/UserData.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Engine::PlayerPrefs;

namespace {
// UserData is static and keeps values between calls, so tests would see one another's. A fresh
// in-memory store separates them, because the facade rereads its cached values once the store has
// been replaced.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory()); }
    void TearDown() override { PlayerPrefs::Close(); }
};
} // namespace

// Levels count from 1 and rounds from 0, so IsLastRound holds here: level 1 has the single round
// 0. An index of -1 stands for no selection yet, whereas dance 0 is owned and selected from the
// start.
TEST_F(UserDataTest, FirstStart) {
    EXPECT_EQ(UserData::GetLastLevel(), 1);
    EXPECT_EQ(UserData::GetLastRound(), 0);
    EXPECT_EQ(UserData::GetCoins(), 0);
    EXPECT_EQ(UserData::GetKeys(), 0);
    EXPECT_EQ(UserData::GetCurrentSkin(), -1);
    EXPECT_EQ(UserData::GetCurrentCol(), -1);
    EXPECT_EQ(UserData::GetOldShapeSkin(), -1);
    EXPECT_EQ(UserData::GetCurrentWinAnim(), 0);
    EXPECT_TRUE(UserData::IsWinAnimOwned(0));
    EXPECT_FALSE(UserData::IsWinAnimOwned(1));
    EXPECT_EQ(UserData::GetName(), "PLAYER");
    EXPECT_EQ(UserData::GetUSD(), 0.0f);
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 3);
    EXPECT_TRUE(UserData::IsLastRound());
    EXPECT_FALSE(UserData::IsBonusLevelActived());
    EXPECT_FALSE(UserData::IsKeyGot());
    EXPECT_FALSE(UserData::IsTUTShown());
    EXPECT_FALSE(UserData::IsReviewShown());
    EXPECT_EQ(UserData::GetLastDay(), "");
    EXPECT_FALSE(UserData::ShouldShowPaypal());
    // Reading defaults writes nothing.
    EXPECT_TRUE(PlayerPrefs::Store().Entries().empty());
}

TEST_F(UserDataTest, CoinsKeysAndFillAreClamped) {
    UserData::SetCoins(20);
    UserData::RemoveCoins(50);
    EXPECT_EQ(UserData::GetCoins(), 0);
    UserData::SetCoins(-4);
    // Reading the store directly shows that the clamped value was written, not just returned. The
    // default of 99 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::COIN_NUMBER, 99), 0);
    UserData::SetCoins(2147483000);
    UserData::AddCoins(5000); // saturates rather than wrapping round to a debt
    EXPECT_EQ(UserData::GetCoins(), 2147483647);

    UserData::SetKeys(2);
    EXPECT_FALSE(UserData::IsFullKey());
    UserData::AddKeys(5);
    EXPECT_EQ(UserData::GetKeys(), 3);
    EXPECT_TRUE(UserData::IsFullKey());
    UserData::RemoveKeys(9);
    EXPECT_EQ(UserData::GetKeys(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::KEYS_NUMBER, 99), 0);

    PlayerPrefs::SetFloat(UserData::PROGRESS_ITEM_PER, 0.5f);
    // The return value says whether the bar counts as full. It is already true at 0.99, so exactly
    // 1 is not required, while 0.5 further down gives false.
    EXPECT_TRUE(UserData::AddProgressItemPer(0.49f));
    EXPECT_EQ(UserData::GetProgressItemPer(), 0.99f);
    PlayerPrefs::SetFloat(UserData::PROGRESS_ITEM_PER, 0.9f);
    EXPECT_TRUE(UserData::AddProgressItemPer(0.3f));
    EXPECT_EQ(UserData::GetProgressItemPer(), 1.0f);
    UserData::ResetProgressItemPer();
    EXPECT_FALSE(UserData::AddProgressItemPer(0.5f));
    EXPECT_FALSE(UserData::AddProgressItemPer(-2.0f));
    EXPECT_EQ(UserData::GetProgressItemPer(), 0.0f);
    UserData::SetProgressItem(4);
    UserData::AddProgressItemPer(0.5f);
    UserData::NextProgressItem();
    EXPECT_EQ(UserData::GetProgressItem(), 5);
    EXPECT_EQ(UserData::GetProgressItemPer(), 0.0f);
}

// A damaged or hand-edited store: what is read back stays in the range the setters keep,
// and so does what is written from it.
TEST_F(UserDataTest, OutOfRangeStoredValuesReadClamped) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using UD = UserData;
    // Each row stores one raw value and names a call made on it; the comma operator runs a change
    // before the read. The rows with a change prove that the stored value is clamped before the
    // arithmetic: coins of -50 plus 30 give 30, where clamping just the result would give 0; 7
    // keys less 1 give 2, not 3; a bar of 4.0 less 0.5 counts as 0.5 and so is not full.
    const struct {
        const char* key;
        Engine::SettingValue stored;
        double (*read)();
        double expected;
    } cases[] = {
        {UD::COIN_NUMBER, -50, [] { return double(UD::GetCoins()); }, 0},
        {UD::COIN_NUMBER, std::numeric_limits<int32_t>::min(), [] { return double(UD::GetCoins()); }, 0},
        {UD::COIN_NUMBER, -50, [] { return UD::AddCoins(30), double(UD::GetCoins()); }, 30},
        {UD::KEYS_NUMBER, 7, [] { return double(UD::GetKeys()); }, 3},
        {UD::KEYS_NUMBER, 7, [] { return UD::RemoveKeys(1), double(UD::GetKeys()); }, 2},
        {UD::KEYS_NUMBER, -2, [] { return double(UD::GetKeys()); }, 0},
        {UD::KEYS_NUMBER, -2, [] { return double(UD::IsFullKey()); }, 0},
        {UD::KEYS_NUMBER, -2, [] { return UD::AddKeys(1), double(UD::GetKeys()); }, 1},
        {UD::KEYS_NUMBER, 2, [] { return double(UD::GetKeys()); }, 2},
        {UD::PROGRESS_ITEM_PER, 4.0f, [] { return double(UD::GetProgressItemPer()); }, 1},
        {UD::PROGRESS_ITEM_PER, kInf, [] { return double(UD::GetProgressItemPer()); }, 1},
        {UD::PROGRESS_ITEM_PER, -0.5f, [] { return double(UD::GetProgressItemPer()); }, 0},
        {UD::PROGRESS_ITEM_PER, 4.0f, [] { return double(UD::AddProgressItemPer(-0.5f)); }, 0},
        {UD::USD_NUMBER, -50.0f, [] { return double(UD::GetUSD()); }, 0},
        {UD::USD_NUMBER, kInf, [] { return double(UD::GetUSD()); }, double(UD::MAX_USD)},
        {UD::FREE_USD_COLLECT_NUMBER, -5, [] { return double(UD::GetFreeCollectNumber()); }, 0},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << row++ << ": " << c.key);
        auto store = Engine::SettingsStore::OpenInMemory();
        store->Set(c.key, c.stored);
        PlayerPrefs::SetStore(std::move(store)); // a new store: nothing is cached yet
        EXPECT_EQ(c.read(), c.expected);
    }
}

// Cached values are read once; a new or emptied store is read again.
TEST_F(UserDataTest, Caching) {
    // SetCoins fills the cache as well as the store, so the 500 written directly afterwards goes
    // unseen.
    UserData::SetCoins(10);
    PlayerPrefs::SetInt(UserData::COIN_NUMBER, 500); // behind the facade's back
    EXPECT_EQ(UserData::GetCoins(), 10);
    PlayerPrefs::SetInt(UserData::LAST_ROUND, 2); // not cached
    EXPECT_EQ(UserData::GetLastRound(), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_EQ(UserData::GetCoins(), 0);
    auto store = Engine::SettingsStore::OpenInMemory();
    store->SetInt(UserData::LAST_LEVEL, 9);
    store->SetFloat(UserData::USD_NUMBER, 5.5f);
    PlayerPrefs::SetStore(std::move(store));
    EXPECT_EQ(UserData::GetLastLevel(), 9);
    EXPECT_EQ(UserData::GetUSD(), 5.5f);
}

TEST_F(UserDataTest, LevelAndRoundProgression) {
    // NextRound returns the round it moved to, here 0 -> 1. It does not stop at the level's last
    // round; ending a level is left to NextLevel or WinRound.
    EXPECT_EQ(UserData::NextRound(), 1);
    // These four count within the current level. NextLevel adds them to the start indices and sets
    // them back to 0: easy goes from 10 to 10 + 3 = 13, the other three from 0 to 4, 5 and 6.
    UserData::SetEasyIndex(3);
    UserData::SetMediumIndex(4);
    UserData::SetHardIndex(5);
    UserData::SetFunIndex(6);
    UserData::SetEasyStartIndex(10);
    UserData::SetKeyGot();

    UserData::NextLevel(); // 1 -> 2
    EXPECT_EQ(UserData::GetLastLevel(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::LAST_LEVEL), 2);
    EXPECT_EQ(UserData::GetLastRound(), 0);
    EXPECT_FALSE(UserData::IsBonusLevelActived());
    EXPECT_FALSE(PlayerPrefs::HasKey(UserData::BONUS_LEVEL));
    EXPECT_EQ(UserData::GetEasyStartIndex(), 13);
    EXPECT_EQ(UserData::GetMediumStartIndex(), 4);
    EXPECT_EQ(UserData::GetHardStartIndex(), 5);
    EXPECT_EQ(UserData::GetFunStartIndex(), 6);
    EXPECT_EQ(UserData::GetEasyIndex() + UserData::GetMediumIndex() + UserData::GetHardIndex() +
                  UserData::GetFunIndex(),
              0);
    // NextLevel stores -1 as the cleared marker. The default of 0 would show if the key had merely
    // been deleted.
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::KEY_GOT, 0), -1);

    EXPECT_FALSE(UserData::IsLastRound()); // level 2 has two rounds
    UserData::NextRound();
    EXPECT_TRUE(UserData::IsLastRound());
    UserData::NextLevel(); // 2 -> 3
    EXPECT_TRUE(UserData::IsBonusLevelActived());
    UserData::SetBonusLevelActive(false);
    EXPECT_FALSE(UserData::IsBonusLevelActived());
    EXPECT_EQ(UserData::GetRoundNumberByRace(-1), 4);
}

TEST_F(UserDataTest, KeyMarker) {
    UserData::SetLastLevel(4);
    UserData::SetLastRound(2);
    UserData::SetKeyGot();
    // The marker packs level and round into one int, so level 4, round 2 is stored as 22. The key
    // counts as taken while the current level and round still give the stored number.
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::KEY_GOT), 22);
    EXPECT_TRUE(UserData::IsKeyGot());
    UserData::SetLastRound(1);
    EXPECT_FALSE(UserData::IsKeyGot());
    UserData::SetLastRound(2);
    // Leaving the level clears the marker. Otherwise coming back to level 4, round 2 would match
    // the old 22 and the key would look taken.
    UserData::NextLevel();
    UserData::SetLastLevel(4);
    UserData::SetLastRound(2);
    EXPECT_FALSE(UserData::IsKeyGot());
    UserData::SetKeyGot();
    UserData::ResetKeyGot();
    EXPECT_FALSE(UserData::IsKeyGot());
}

TEST_F(UserDataTest, Identifiers) {
    struct Case {
        int level, round;
        const char *ga, *round1, *id;
    };
    // Rounds are stored from 0 and shown from 1. Levels are padded to three digits and longer ones
    // are not cut, so 7 gives 007 and 1234 stays 1234; the FB id is the bare number.
    const Case cases[] = {
        {7, 0, "Level-007", "Round-1", "007-1"},
        {12, 2, "Level-012", "Round-3", "012-3"},
        {100, 4, "Level-100", "Round-5", "100-5"},
        {1234, 1, "Level-1234", "Round-2", "1234-2"},
    };
    for (const Case& c : cases) {
        UserData::SetLastLevel(c.level);
        UserData::SetLastRound(c.round);
        EXPECT_EQ(UserData::GetGALevelID(), c.ga);
        EXPECT_EQ(UserData::GetGARoundID(), c.round1);
        EXPECT_EQ(UserData::GetID(), c.id);
        EXPECT_EQ(UserData::GetFBLevelID(), std::to_string(c.level));
    }
    EXPECT_EQ(UserData::GetID(3, 0), "003-1");
    // The sign does not count towards the three digits: -5 becomes -005, where printf's %03d would
    // give -05.
    EXPECT_EQ(UserData::GetID(-5, 0), "-005-1");
}

TEST_F(UserDataTest, SkinsColoursAndDances) {
    // With the second argument true the skin is also remembered as the old shape skin; the third
    // selects it. Skin 5 below passes false, so it becomes current while the old shape skin stays
    // 4.
    UserData::SetSkinOwned(4, true, true);
    EXPECT_TRUE(UserData::IsSkinOwned(4));
    EXPECT_TRUE(UserData::IsCurrentSkin(4));
    EXPECT_EQ(UserData::GetOldShapeSkin(), 4);
    UserData::SetSkinOwned(5, false, true);
    EXPECT_EQ(UserData::GetCurrentSkin(), 5);
    EXPECT_EQ(UserData::GetOldShapeSkin(), 4);
    UserData::SetCurrentSkin(9, false);
    UserData::SetSkinOwned(4, true, true); // owned already: the selection stays
    EXPECT_EQ(UserData::GetCurrentSkin(), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("SKIN_OWNED_4"), 1);

    UserData::SetColOwned(7, false);
    EXPECT_TRUE(UserData::IsColOwned(7));
    // Colours and skins share one set of ownership ids, so owning colour 7 also makes skin 7
    // owned.
    EXPECT_TRUE(UserData::IsSkinOwned(7));
    EXPECT_EQ(UserData::GetCurrentCol(), -1);
    UserData::SetColOwned(8, true);
    EXPECT_TRUE(UserData::IsCurrCol(8));
    // As with skins, a repeated grant selects nothing: 8 is owned by now, so colour 2 stays
    // selected.
    UserData::SetCurrentCol(2);
    UserData::SetColOwned(8, true);
    EXPECT_EQ(UserData::GetCurrentCol(), 2);

    UserData::SetWinAnimOwned(3, false);
    EXPECT_TRUE(UserData::IsWinAnimOwned(3));
    EXPECT_TRUE(UserData::IsCurrentWinAnim(0));
    UserData::SetWinAnimOwned(6, true);
    EXPECT_EQ(UserData::GetCurrentWinAnim(), 6);
    UserData::SetWinAnimOwned(0, true); // dance 0 is always owned
    EXPECT_EQ(UserData::GetCurrentWinAnim(), 6);
    EXPECT_FALSE(PlayerPrefs::HasKey("WIN_ANIM_OWNED_0"));
}

TEST_F(UserDataTest, CashBalance) {
    UserData::SetUSD(150.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(UserData::USD_NUMBER), 99.9f);
    UserData::SetUSD(-3.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat(UserData::USD_NUMBER, 1.0f), 0.0f);
    UserData::AddUSD(2.5f);
    UserData::RemoveUSD(1.0f);
    EXPECT_EQ(UserData::GetUSD(), 1.5f);

    // Stored out of range (an old or damaged save): read back clamped and put right.
    auto store = Engine::SettingsStore::OpenInMemory();
    store->SetFloat(UserData::USD_NUMBER, 120.0f);
    PlayerPrefs::SetStore(std::move(store));
    EXPECT_EQ(UserData::GetUSD(), 99.9f);
    // Unlike reading a default, this read writes: the getter stores the clamped balance as well as
    // returning it.
    EXPECT_EQ(PlayerPrefs::GetFloat(UserData::USD_NUMBER), 99.9f);
    EXPECT_FALSE(UserData::ShouldShowPaypal());
    // The answer needs both the flag and a balance short of the maximum: 50 without the flag gives
    // false, 50 with it true, and 99.9 with it false again.
    UserData::SetUSD(50.0f);
    EXPECT_FALSE(UserData::ShouldShowPaypal());
    UserData::SetShowPaypal(true);
    EXPECT_TRUE(UserData::ShouldShowPaypal());
    UserData::SetUSD(99.9f);
    EXPECT_FALSE(UserData::ShouldShowPaypal());
    UserData::SetShowPaypal(false);

    store = Engine::SettingsStore::OpenInMemory();
    store->SetFloat(UserData::USD_NUMBER, -7.0f);
    PlayerPrefs::SetStore(std::move(store));
    EXPECT_EQ(UserData::GetUSD(), 0.0f);
    // NaN compares false with every number, so a clamp built from plain < and > tests could let it
    // through. It has to end as 0.
    UserData::SetUSD(std::nanf(""));
    EXPECT_EQ(UserData::GetUSD(), 0.0f);

    for (int i = 0; i < 4; ++i)
        UserData::RemoveFreeCollectNumber();
    EXPECT_EQ(UserData::GetFreeCollectNumber(), 0);
}

TEST_F(UserDataTest, BonusCashDraws) {
    Engine::Random::InitState(12345);
    struct Band {
        float balance, lo, hi;
    };
    // The draw shrinks as the balance nears the top: 2 to 3 below 20, 1 to 2 from 20, at most 0.01
    // just below 99 and nothing from 99 up. Even the highest draw at 98.99 leads no further than
    // 99.
    const Band bands[] = {{0, 2, 3},          {19.99f, 2, 3},     {20, 1, 2},        {29, 1, 2},
                          {30, 1, 1.5f},      {55, 0.01f, 1},     {65, 0.01f, 0.5f}, {75, 0.01f, 0.1f},
                          {85, 0.01f, 0.05f}, {91, 0.01f, 0.02f}, {95, 0, 0.01f},    {98.99f, 0, 0.01f},
                          {99, 0, 0},         {99.5f, 0, 0},      {99.9f, 0, 0}};
    for (const Band& band : bands) {
        SCOPED_TRACE(band.balance);
        UserData::SetUSD(band.balance);
        for (int i = 0; i < 300; ++i) {
            // The draw does not credit the balance. If it did, 300 draws of at least 2 would carry
            // the balance out of the first band, and later draws would fall below its lower bound.
            const float bonus = UserData::GetBonusUSD();
            ASSERT_GE(bonus, band.lo);
            ASSERT_LE(bonus, band.hi);
            ASSERT_EQ(bonus, UserData::RoundCents(bonus)) << "not whole cents: " << bonus;
        }
    }
}

TEST(UserDataRounding, CentsHalvesToEven) {
    struct Case {
        float in, out;
    };
    // Halves go to the even cent: 212.5 becomes 212, 237.5 becomes 238. The 0.025f row needs a
    // wider type than float: times 100 in double it is about 2.50000004 and rounds to 3, while a
    // float product would come out as 2.5 and round to 2.
    const Case cases[] = {
        {2.125f, 2.12f}, {2.375f, 2.38f}, {0.625f, 0.62f}, {1.875f, 1.88f}, // exact halves
        {2.126f, 2.13f}, {0.005f, 0.0f},  {0.025f, 0.03f}, // as floats: just below, just above the half
        {2.999f, 3.0f},  {1.0f, 1.0f},    {0.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserData::RoundCents(c.in), c.out) << c.in;
}

TEST_F(UserDataTest, CountersAndFlags) {
    // The day count runs up to 9 and then starts over at 1, so 8 goes to 9 and the next call gives
    // 1.
    PlayerPrefs::SetInt(UserData::CONSECUTIVE_DAYS, 8);
    UserData::IncreaseConsecutiveDays();
    EXPECT_EQ(UserData::GetConsecutiveDays(), 9);
    UserData::IncreaseConsecutiveDays();
    EXPECT_EQ(UserData::GetConsecutiveDays(), 1);
    EXPECT_TRUE(UserData::SetBestScore(10));
    EXPECT_FALSE(UserData::SetBestScore(10));
    EXPECT_FALSE(UserData::SetBestScore(3));
    EXPECT_EQ(UserData::GetBestScore(), 10);
    UserData::IncreasePlayGame();
    UserData::IncreasePlayGame();
    EXPECT_EQ(UserData::GetPlayGamesTime(), 2);
    UserData::IncreaseSupplyBoxItem();
    EXPECT_EQ(UserData::GetSupplyBoxItem(), 1);
    UserData::SetTUTShown();
    UserData::SetTUTHoldShown();
    UserData::SetNotifiShown();
    UserData::SetReviewShown();
    EXPECT_TRUE(UserData::IsTUTShown() && UserData::IsTUTHoldShown() && UserData::IsNotifiShown() &&
                UserData::IsReviewShown());
    UserData::ResetTUTShown();
    EXPECT_FALSE(UserData::IsTUTShown());
    UserData::SetName("Jacob");
    UserData::SetLastDay("2026-12-22");
    EXPECT_EQ(UserData::GetName(), "Jacob");
    EXPECT_EQ(UserData::GetLastDay(), "2026-12-22");
}

TEST_F(UserDataTest, OpponentsList) {
    UserData::Init(); // first start: an empty list, saved at once
    EXPECT_TRUE(UserData::Users().m_list.empty());
    EXPECT_EQ(PlayerPrefs::GetString(UserData::SAVE_USERS), R"({"m_list":[]})");

    SaveUser jacob;
    jacob.name = "Jacob";
    jacob.id = 0;
    jacob.prefabID = 1;
    SaveUser unnamed;
    unnamed.id = 4;
    // AddUsers saves at once, so the stored text can be checked directly. Field order is fixed,
    // and fields left alone are written with their reset values, such as colID -1.
    UserData::AddUsers({jacob, unnamed});
    EXPECT_EQ(PlayerPrefs::GetString(UserData::SAVE_USERS),
              R"({"m_list":[{"name":"Jacob","id":0,"prefabID":1,"colID":-1},)"
              R"({"name":"","id":4,"prefabID":-1,"colID":-1}]})");

    // Without this the list could come from memory; now it has to be parsed back from the stored
    // text.
    UserData::ClearCache();
    const TournamentUser& loaded = UserData::GetSaveUsers();
    ASSERT_EQ(loaded.m_list.size(), 2u);
    EXPECT_EQ(loaded.m_list[0], jacob);
    EXPECT_EQ(loaded.m_list[1], unnamed);
    EXPECT_FALSE(loaded.m_list[1].IsDefault());

    SaveUser extra;
    UserData::AddUser(extra); // not saved until asked
    EXPECT_EQ(TournamentUser::FromJson(PlayerPrefs::GetString(UserData::SAVE_USERS))->m_list.size(), 2u);
    UserData::SaveUsers();
    EXPECT_EQ(TournamentUser::FromJson(PlayerPrefs::GetString(UserData::SAVE_USERS))->m_list.size(), 3u);
    UserData::ClearUsers();
    EXPECT_EQ(PlayerPrefs::GetString(UserData::SAVE_USERS), R"({"m_list":[]})");
}

TEST_F(UserDataTest, DamagedOpponentsListStartsEmpty) {
    // The damage is cut-off JSON, a wrong type at the top, for the list, an element or a field, an
    // id beyond int32, and bytes that are not UTF-8. One bad field discards the whole list.
    for (const char* damaged :
         {"{", "null", "[]", "{\"m_list\":5}", "{\"m_list\":[1]}", "{\"m_list\":[{\"id\":\"x\"}]}",
          "{\"m_list\":[{\"id\":99999999999}]}", "{\"m_list\":[{\"name\":3}]}", "\xff\xfe"}) {
        SCOPED_TRACE(damaged);
        // No ClearCache is needed between rows, as GetSaveUsers parses the stored text again on
        // each call.
        PlayerPrefs::SetString(UserData::SAVE_USERS, damaged);
        Engine::ScopedLogCapture log;
        EXPECT_TRUE(UserData::GetSaveUsers().m_list.empty());
        EXPECT_TRUE(log.Contains("unreadable"));
        EXPECT_EQ(PlayerPrefs::GetString(UserData::SAVE_USERS), R"({"m_list":[]})");
    }
    // Missing fields keep the reset values; unknown ones are ignored.
    PlayerPrefs::SetString(UserData::SAVE_USERS, R"({"m_list":[{"id":2,"extra":true},{"name":null}]})");
    // A null name counts as missing, unlike the number 3 above, which discards the list.
    const auto& users = UserData::GetSaveUsers().m_list;
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].id, 2);
    EXPECT_EQ(users[0].prefabID, -1);
    EXPECT_TRUE(users[1].IsDefault());
}

// A won round moves the round on, and the last round the level, in one batch of writes.
TEST_F(UserDataTest, WinningARoundMovesRoundOrLevelInOneStep) {
    struct Case {
        int level, round;
        bool completes;
        int levelAfter, roundAfter;
    };
    // Level 2 has rounds 0 and 1, level 3 rounds 0 to 3. Winning 2/0 leads to 2/1; winning 2/1,
    // the level's last, returns true and leads to 3/0.
    for (const Case c :
         {Case{2, 0, false, 2, 1}, Case{2, 1, true, 3, 0}, Case{3, 2, false, 3, 3}, Case{3, 3, true, 4, 0}}) {
        UserData::SetLastLevel(c.level);
        UserData::SetLastRound(c.round);
        EXPECT_EQ(UserData::WinRound(), c.completes) << c.level << "/" << c.round;
        EXPECT_EQ(UserData::GetLastLevel(), c.levelAfter);
        EXPECT_EQ(UserData::GetLastRound(), c.roundAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(UserData::LAST_ROUND), c.roundAfter)
            << "on the store, not only in memory";
    }
}
