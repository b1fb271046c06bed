#pragma once
// The player's progress and wallet: level and round, coins, keys, question positions,
// skins, colours, dances, the tournament's opponents, reward counters, tutorial flags
// and the cash balance. A static facade over the settings store; every setter writes
// through at once and a few hot values are also cached in memory.
//
// Sections: keys, level and round, coins and keys, trivia positions, tutorial,
// skins/colours/dances, tournament opponents, reward counters, name, cash, misc.
#include "platform/storage/KeyValueStore.h"
#include "progress/TournamentUser.h"

#include <string>
#include <string_view>
#include <vector>

class UserData {
public:
    static constexpr const char* LAST_LEVEL = "LAST_LEVEL";
    static constexpr const char* LAST_ROUND = "LAST_ROUND";
    static constexpr const char* BONUS_LEVEL = "BONUS_LEVEL";
    static constexpr const char* KEY_GOT = "KEY_GOT";
    static constexpr const char* COIN_NUMBER = "COIN_NUMBER";
    static constexpr const char* KEYS_NUMBER = "KEYS_NUMBER";
    static constexpr const char* QUES_START_INDEX_EASY = "QUES_START_INDEX_EASY";
    static constexpr const char* QUES_START_INDEX_MEDIUM = "QUES_START_INDEX_MEDIUM";
    static constexpr const char* QUES_START_INDEX_HARD = "QUES_START_INDEX_HARD";
    static constexpr const char* QUES_START_INDEX_FUN = "QUES_START_INDEX_FUN";
    static constexpr const char* QUES_INDEX_EASY = "QUES_INDEX_EASY";
    static constexpr const char* QUES_INDEX_MEDIUM = "QUES_INDEX_MEDIUM";
    static constexpr const char* QUES_INDEX_HARD = "QUES_INDEX_HARD";
    static constexpr const char* QUES_INDEX_FUN = "QUES_INDEX_FUN";
    static constexpr const char* TUT_SHOWN = "TUT_SHOWN";
    static constexpr const char* TUT_HOLD_SHOWN = "TUT_HOLD_SHOWN";
    static constexpr const char* CURRENT_SKIN_ID = "CURRENT_SKIN_ID";
    static constexpr const char* OLD_SHAPE_SKIN_ID = "OLD_SHAPE_SKIN_ID";
    static constexpr const char* SKIN_OWNED = "SKIN_OWNED_"; // + id
    static constexpr const char* CURRENT_COLOR_ID = "CURRENT_COLOR_ID";
    static constexpr const char* SKIN_COLOR_OWNED = "SKIN_COLOR_OWNED_"; // + id
    static constexpr const char* CURRENT_WIN_ANIM = "CURRENT_WIN_ANIM";
    static constexpr const char* WIN_ANIM_OWNED = "WIN_ANIM_OWNED_"; // + id
    static constexpr const char* SAVE_USERS = "SAVE_USERS";
    static constexpr const char* SUPPLY_BOX_ITEM_ID = "SUPPLY_BOX_ITEM_ID";
    static constexpr const char* PROGRESS_ITEM_ID = "PROGRESS_ITEM_ID";
    static constexpr const char* PROGRESS_ITEM_PER = "PROGRESS_ITEM_PER";
    static constexpr const char* REVIEW_SHOWN = "REVIEW_SHOWN";
    static constexpr const char* PLAYER_NAME = "PLAYER_NAME";
    static constexpr const char* USD_NUMBER = "USD_NUMBER";
    static constexpr const char* FREE_USD_COLLECT_NUMBER = "FREE_USD_COLLECT_NUMBER";
    static constexpr const char* PLAY_GAMES = "PLAY_GAMES";
    static constexpr const char* CONSECUTIVE_DAYS = "CONSECUTIVE_DAYS";
    static constexpr const char* LAST_DAY = "LAST_DAY";
    static constexpr const char* BEST_SCORE = "BEST_SCORE";
    static constexpr const char* NOTI_SHOWN = "NOTI_SHOWN";

    static constexpr int MAX_KEYS = 3;
    static constexpr float MAX_USD = 99.9f;
    // Bounds of what the level formulas and the question dealer are given: a level past a
    // million is no player's, and with these bounds no sum or product of them overflows.
    static constexpr int MAX_LEVEL = 1000000;
    static constexpr int MAX_QUESTION_INDEX = 1 << 28;

    // Why `value` cannot be stored under `key`: a key of the progress with a value of another
    // type or outside its range ("must be from 0 to 3"). Empty when it can; keys the progress
    // does not know always can. Imports check every key with it.
    static std::string CheckStoredValue(std::string_view key, const Engine::SettingValue& value);

    // Level and round
    static int GetLastLevel();
    static void SetLastLevel(int lvl);
    static int GetLastRound();
    static void SetLastRound(int round);
    static void NextLevel();
    static int NextRound();
    // The round won: the next round, or the next level once the rounds are used up, in one step on
    // disk. True when the level was completed.
    static bool WinRound();
    static bool IsLastRound();
    static int GetRoundNumberByRace(int race);
    static bool IsBonusLevelActived();
    static void SetBonusLevelActive(bool bActive);
    static std::string GetGALevelID();
    static std::string GetGARoundID();
    static std::string GetFBLevelID();
    static std::string GetID();
    static std::string GetID(int lvl, int round);

    // Coins, keys, key marker
    static int GetCoins();
    static void SetCoins(int coins);
    static void AddCoins(int add);
    static void RemoveCoins(int coinsRemove);
    static int GetKeys();
    static void SetKeys(int keys);
    static void AddKeys(int add);
    static void RemoveKeys(int remove);
    static bool IsFullKey();
    static void SetKeyGot();
    static bool IsKeyGot();
    static void ResetKeyGot();

    // Trivia positions
    static int GetEasyStartIndex();
    static int GetMediumStartIndex();
    static int GetHardStartIndex();
    static int GetFunStartIndex();
    static void SetEasyStartIndex(int v);
    static void SetMediumStartIndex(int v);
    static void SetHardStartIndex(int v);
    static void SetFunStartIndex(int v);
    static int GetEasyIndex();
    static int GetMediumIndex();
    static int GetHardIndex();
    static int GetFunIndex();
    static void SetEasyIndex(int v);
    static void SetMediumIndex(int v);
    static void SetHardIndex(int v);
    static void SetFunIndex(int v);
    static void UpdateStartIndex();

    // Tutorial
    static bool IsTUTShown();
    static void SetTUTShown();
    static void ResetTUTShown();
    static bool IsTUTHoldShown();
    static void SetTUTHoldShown();

    // Skins, colours, dances
    static int GetCurrentSkin();
    static void SetCurrentSkin(int current, bool isShapeSkin);
    static int GetOldShapeSkin();
    static bool IsCurrentSkin(int skin);
    static bool IsSkinOwned(int id);
    static void SetSkinOwned(int id, bool isShapeSkin, bool isSetCurrent);
    static int GetCurrentCol();
    static void SetCurrentCol(int currentCol);
    static bool IsCurrCol(int currCol);
    static bool IsColOwned(int id);
    static void SetColOwned(int id, bool isSetCurr);
    static int GetCurrentWinAnim();
    static void SetCurrentWinAnim(int currentAnim);
    static bool IsCurrentWinAnim(int id);
    static bool IsWinAnimOwned(int id);
    static void SetWinAnimOwned(int id, bool reset);

    // Tournament opponents
    static void Init();
    static TournamentUser& GetSaveUsers();
    // The cached list as it stands (no reload).
    static TournamentUser& Users();
    static void AddUsers(const std::vector<SaveUser>& characters);
    static void AddUser(const SaveUser& c);
    static void ClearUsers();
    static void SaveUsers();

    // Reward counters
    static int GetSupplyBoxItem();
    static void SetSupplyBoxItem(int index);
    static void IncreaseSupplyBoxItem();
    static int GetProgressItem();
    static void SetProgressItem(int index);
    static void NextProgressItem();
    static float GetProgressItemPer();
    static void ResetProgressItemPer();
    static bool AddProgressItemPer(float per);
    static bool IsReviewShown();
    static void SetReviewShown();

    // Name
    static std::string GetName();
    static void SetName(std::string_view name);

    // Cash balance
    static float GetUSD();
    static void SetUSD(float usd);
    static void AddUSD(float add);
    static void RemoveUSD(float usdRemove);
    static float GetBonusUSD();
    // Two decimals, halves to the even cent.
    static float RoundCents(float value);
    static bool ShouldShowPaypal();
    static void SetShowPaypal(bool show);
    static int GetFreeCollectNumber();
    static void RemoveFreeCollectNumber();

    // Misc counters
    static void IncreasePlayGame();
    static int GetPlayGamesTime();
    static void IncreaseConsecutiveDays();
    static int GetConsecutiveDays();
    static std::string GetLastDay();
    static void SetLastDay(std::string_view lastDay);
    static int GetBestScore();
    static bool SetBestScore(int score);
    static bool IsNotifiShown();
    static void SetNotifiShown();

    // Forgets every cached value and the cached opponent list (tests; a new store).
    static void ClearCache();
};
