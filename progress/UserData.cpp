/*
 * Keeps the player's progress, balances, owned items and counters in PlayerPrefs, clamping many of
 * them to a range. Values read often sit in one Cache reached through C(), which empties itself
 * when the store's generation changes; the others are read from the store at each call. WinRound
 * moves the round and, past the level's last one, runs NextLevel, which also moves the trivia
 * positions and clears the key marker. The opponents list is edited in the cache and written by
 * SaveUsers. CheckStoredValue tests imported values against a table of ranges.
 */
#include "progress/UserData.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "race/Randomizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using Engine::PlayerPrefs;

namespace {

// Hot values, -1 until read from the store. They belong to one store: when the store is
// replaced or emptied (PlayerPrefs::Generation changes) they are read again.
struct Cache {
    uint64_t generation = 0;
    int lastLevel = -1;
    int coins = -1;
    int keys = -1;
    int tutShown = -1;
    int tutHoldShown = -1;
    int currentSkin = -1;
    int currentCol = -1;
    int currentWinAnim = -1;
    float usd = -1.0f;
    TournamentUser users;
};

Cache& C() {
    static Cache cache;
    // The generation is set after the reset, since a new Cache holds 0; without that, later calls
    // could see a mismatch again and drop what was cached, opponents included. The object is
    // static, so references to its fields stay valid, though a reset changes what they hold.
    if (cache.generation != PlayerPrefs::Generation()) {
        cache = Cache();
        cache.generation = PlayerPrefs::Generation();
    }
    return cache;
}

int g_paypalShown = -1; // memory only: the server switch of the cash feature

// Stored values may be anything; sums of them must not overflow.
int SatAdd(int a, int b) {
    // The sum is taken in 64 bits and cut back to the int range: 2147483647 + 1 stays 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A damaged or hand-edited store may hold anything: values with a range are clamped on
// the way in as on the way out, so the game never sees what a setter could not store.
int Cached(int& field, const char* key, int defaultValue, int lo = std::numeric_limits<int>::min(),
           int hi = std::numeric_limits<int>::max()) {
    // A field whose real value is -1, such as the skin's default, is read again at each call with
    // the same result. The clamped value goes into the field and not back to the store: stored
    // coins of -20 read as 0 while the store keeps -20 until the next SetCoins.
    if (field == -1) field = std::clamp(PlayerPrefs::GetInt(key, defaultValue), lo, hi);
    return field;
}

void Store(int& field, const char* key, int value) {
    field = value;
    PlayerPrefs::SetInt(key, value);
}

std::string Owned(const char* prefix, int id) { return prefix + std::to_string(id); }

// At least three digits, the sign not counted: 7 -> 007, 1234 -> 1234, -5 -> -005.
std::string ThreeDigits(int n) {
    // Widened first, because the lowest int has no positive counterpart in 32 bits.
    const int64_t v = n;
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Level and round

// A stored level is 1 or more; level 0 builds the tutorial track when it is set on purpose.
int UserData::GetLastLevel() { return Cached(C().lastLevel, LAST_LEVEL, 1, 1, MAX_LEVEL); }
// 0 is accepted here and stays in the cache, but once it is read back from the store GetLastLevel
// turns it into 1.
void UserData::SetLastLevel(int lvl) { Store(C().lastLevel, LAST_LEVEL, std::clamp(lvl, 0, MAX_LEVEL)); }
// The round is MAX_ROUND only for a moment: the race controller moves past the last round and
// then on to the next level.
int UserData::GetLastRound() {
    return std::clamp(PlayerPrefs::GetInt(LAST_ROUND, 0), 0, Randomizer::MAX_ROUND);
}
void UserData::SetLastRound(int round) {
    PlayerPrefs::SetInt(LAST_ROUND, std::clamp(round, 0, Randomizer::MAX_ROUND));
}

void UserData::NextLevel() {
    PlayerPrefs::Batch batch; // the new level and its first round land together
    // At MAX_LEVEL the setter clamps the sum, so the level stays where it is while the round still
    // restarts at 0.
    const int level = SatAdd(GetLastLevel(), 1);
    SetLastLevel(level);
    SetLastRound(0);
    // The flag is raised from level 3 on: going from 2 to 3 gives 3 - 1 = 2, which is above 1,
    // while going from 1 to 2 gives just 1.
    if (std::max(level - 1, 0) > 1) SetBonusLevelActive(true);
    UpdateStartIndex();
    ResetKeyGot();
}

int UserData::NextRound() {
    SetLastRound(GetLastRound() + 1);
    return GetLastRound();
}

bool UserData::WinRound() {
    PlayerPrefs::Batch batch; // a killed game never keeps a round past the level's last
    const int round = NextRound();
    // Rounds count from 0, so after the step the number equals the rounds won. In a level of 3
    // rounds, 1 to 2 returns false; 2 to 3 is no longer below 3, so the next level starts at round
    // 0 and the result is true.
    if (round < Randomizer::GetRaceRoundNumber(GetLastLevel())) return false;
    NextLevel();
    return true;
}

// Looks at the stored round before it is moved on, so ask before calling WinRound: in a level of 3
// rounds it is true at stored round 2.
bool UserData::IsLastRound() { return GetRoundNumberByRace(-1) == SatAdd(GetLastRound(), 1); }
int UserData::GetRoundNumberByRace(int race) { return Randomizer::GetRaceRoundNumber(race); }
bool UserData::IsBonusLevelActived() { return PlayerPrefs::GetInt(BONUS_LEVEL, 0) != 0; }
void UserData::SetBonusLevelActive(bool bActive) { PlayerPrefs::SetInt(BONUS_LEVEL, bActive ? 1 : 0); }

std::string UserData::GetGALevelID() { return "Level-" + ThreeDigits(GetLastLevel()); }
std::string UserData::GetGARoundID() {
    return "Round-" + std::to_string(static_cast<int64_t>(GetLastRound()) + 1);
}
std::string UserData::GetFBLevelID() { return std::to_string(GetLastLevel()); }
std::string UserData::GetID() { return GetID(GetLastLevel(), GetLastRound()); }
// The stored round starts at 0 and the id shows it from 1: level 7, round 1 gives 007-2. The round
// is widened before 1 is added, so the highest int does not overflow.
std::string UserData::GetID(int lvl, int round) {
    return ThreeDigits(lvl) + "-" + std::to_string(static_cast<int64_t>(round) + 1);
}

// ---------------------------------------------------------------------------------------------
// Coins, keys, key marker

int UserData::GetCoins() { return Cached(C().coins, COIN_NUMBER, 0, 0); }
void UserData::SetCoins(int coins) { Store(C().coins, COIN_NUMBER, std::max(coins, 0)); }
void UserData::AddCoins(int add) { SetCoins(SatAdd(GetCoins(), add)); }
// The balance stops at 0 and nothing reports a shortfall: removing 50 from 30 leaves 0, so a
// caller that needs the full price must check it first. The lowest int cannot be negated and is
// taken as the highest amount.
void UserData::RemoveCoins(int coinsRemove) {
    SetCoins(SatAdd(GetCoins(), coinsRemove == std::numeric_limits<int>::min()
                                    ? std::numeric_limits<int>::max()
                                    : -coinsRemove));
}

int UserData::GetKeys() { return Cached(C().keys, KEYS_NUMBER, 0, 0, MAX_KEYS); }
void UserData::SetKeys(int keys) { Store(C().keys, KEYS_NUMBER, std::clamp(keys, 0, MAX_KEYS)); }
void UserData::AddKeys(int add) { SetKeys(SatAdd(GetKeys(), add)); }
void UserData::RemoveKeys(int remove) {
    SetKeys(SatAdd(GetKeys(),
                   remove == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -remove));
}
bool UserData::IsFullKey() { return GetKeys() > 2; }

// The marker is the value GetIndex gives at this moment, not a yes or no. IsKeyGot compares it
// with the value given later, so it stops matching once that changes, even without ResetKeyGot.
void UserData::SetKeyGot() { PlayerPrefs::SetInt(KEY_GOT, Randomizer::GetIndex(-1, -1)); }
bool UserData::IsKeyGot() { return PlayerPrefs::GetInt(KEY_GOT, -1) == Randomizer::GetIndex(-1, -1); }
void UserData::ResetKeyGot() { PlayerPrefs::SetInt(KEY_GOT, -1); }

// ---------------------------------------------------------------------------------------------
// Trivia positions

namespace {
// Positions in the bank's lists: never negative, and small enough that a start plus the
// questions used plus a level's gates cannot overflow.
int Position(const char* key) {
    return std::clamp(PlayerPrefs::GetInt(key, 0), 0, UserData::MAX_QUESTION_INDEX);
}
void SetPosition(const char* key, int v) {
    PlayerPrefs::SetInt(key, std::clamp(v, 0, UserData::MAX_QUESTION_INDEX));
}
} // namespace

// Each list has two numbers: where the level starts in it, and how many questions have been used
// since. UpdateStartIndex folds the second into the first.
int UserData::GetEasyStartIndex() { return Position(QUES_START_INDEX_EASY); }
int UserData::GetMediumStartIndex() { return Position(QUES_START_INDEX_MEDIUM); }
int UserData::GetHardStartIndex() { return Position(QUES_START_INDEX_HARD); }
int UserData::GetFunStartIndex() { return Position(QUES_START_INDEX_FUN); }
void UserData::SetEasyStartIndex(int v) { SetPosition(QUES_START_INDEX_EASY, v); }
void UserData::SetMediumStartIndex(int v) { SetPosition(QUES_START_INDEX_MEDIUM, v); }
void UserData::SetHardStartIndex(int v) { SetPosition(QUES_START_INDEX_HARD, v); }
void UserData::SetFunStartIndex(int v) { SetPosition(QUES_START_INDEX_FUN, v); }
int UserData::GetEasyIndex() { return Position(QUES_INDEX_EASY); }
int UserData::GetMediumIndex() { return Position(QUES_INDEX_MEDIUM); }
int UserData::GetHardIndex() { return Position(QUES_INDEX_HARD); }
int UserData::GetFunIndex() { return Position(QUES_INDEX_FUN); }
void UserData::SetEasyIndex(int v) { SetPosition(QUES_INDEX_EASY, v); }
void UserData::SetMediumIndex(int v) { SetPosition(QUES_INDEX_MEDIUM, v); }
void UserData::SetHardIndex(int v) { SetPosition(QUES_INDEX_HARD, v); }
void UserData::SetFunIndex(int v) { SetPosition(QUES_INDEX_FUN, v); }

void UserData::UpdateStartIndex() {
    // The starts are moved before the counters are cleared, because they add them: a start of 12
    // with 5 used becomes 17 with 0 used. A second call in a row then changes nothing, and a start
    // at MAX_QUESTION_INDEX stays there.
    SetEasyStartIndex(SatAdd(GetEasyStartIndex(), GetEasyIndex()));
    SetMediumStartIndex(SatAdd(GetMediumStartIndex(), GetMediumIndex()));
    SetHardStartIndex(SatAdd(GetHardStartIndex(), GetHardIndex()));
    SetFunStartIndex(SatAdd(GetFunStartIndex(), GetFunIndex()));
    SetEasyIndex(0);
    SetMediumIndex(0);
    SetHardIndex(0);
    SetFunIndex(0);
}

// ---------------------------------------------------------------------------------------------
// Tutorial

bool UserData::IsTUTShown() { return Cached(C().tutShown, TUT_SHOWN, 0) == 1; }
void UserData::SetTUTShown() { Store(C().tutShown, TUT_SHOWN, 1); }
void UserData::ResetTUTShown() { Store(C().tutShown, TUT_SHOWN, 0); }
bool UserData::IsTUTHoldShown() { return Cached(C().tutHoldShown, TUT_HOLD_SHOWN, 0) == 1; }
void UserData::SetTUTHoldShown() { Store(C().tutHoldShown, TUT_HOLD_SHOWN, 1); }

// ---------------------------------------------------------------------------------------------
// Skins, colours, dances

int UserData::GetCurrentSkin() { return Cached(C().currentSkin, CURRENT_SKIN_ID, -1); }
void UserData::SetCurrentSkin(int current, bool isShapeSkin) {
    Store(C().currentSkin, CURRENT_SKIN_ID, current);
    // A shape skin is remembered apart from the current one: after shape skin 3 and then a skin 8
    // of another kind, the current skin is 8 and GetOldShapeSkin still gives 3.
    if (isShapeSkin) PlayerPrefs::SetInt(OLD_SHAPE_SKIN_ID, current);
}
int UserData::GetOldShapeSkin() { return PlayerPrefs::GetInt(OLD_SHAPE_SKIN_ID, -1); }
bool UserData::IsCurrentSkin(int skin) { return GetCurrentSkin() == skin; }
bool UserData::IsSkinOwned(int id) { return PlayerPrefs::GetInt(Owned(SKIN_OWNED, id), 0) == 1; }

void UserData::SetSkinOwned(int id, bool isShapeSkin, bool isSetCurrent) {
    // A skin already owned ends the call here and is not made current either; selecting an owned
    // skin goes through SetCurrentSkin.
    if (IsSkinOwned(id)) return;
    PlayerPrefs::SetInt(Owned(SKIN_OWNED, id), 1);
    if (isSetCurrent) SetCurrentSkin(id, isShapeSkin);
}

int UserData::GetCurrentCol() { return Cached(C().currentCol, CURRENT_COLOR_ID, -1); }
void UserData::SetCurrentCol(int currentCol) { Store(C().currentCol, CURRENT_COLOR_ID, currentCol); }
bool UserData::IsCurrCol(int currCol) { return GetCurrentCol() == currCol; }
bool UserData::IsColOwned(int id) { return PlayerPrefs::GetInt(Owned(SKIN_COLOR_OWNED, id), 0) == 1; }

// Colour ids and item ids share one numbering, so a colour owns its item too.
void UserData::SetColOwned(int id, bool isSetCurr) {
    if (IsColOwned(id)) return;
    PlayerPrefs::SetInt(Owned(SKIN_COLOR_OWNED, id), 1);
    PlayerPrefs::SetInt(Owned(SKIN_OWNED, id), 1);
    if (isSetCurr) SetCurrentCol(id);
}

int UserData::GetCurrentWinAnim() { return Cached(C().currentWinAnim, CURRENT_WIN_ANIM, 0); }
void UserData::SetCurrentWinAnim(int currentAnim) {
    Store(C().currentWinAnim, CURRENT_WIN_ANIM, currentAnim);
}
bool UserData::IsCurrentWinAnim(int id) { return GetCurrentWinAnim() == id; }
bool UserData::IsWinAnimOwned(int id) {
    // Dance 0 is owned without a stored flag. It is also the default of GetCurrentWinAnim, so a
    // fresh store starts with an owned dance selected.
    return id == 0 || PlayerPrefs::GetInt(Owned(WIN_ANIM_OWNED, id), 0) == 1;
}

void UserData::SetWinAnimOwned(int id, bool reset) {
    if (IsWinAnimOwned(id)) return;
    PlayerPrefs::SetInt(Owned(WIN_ANIM_OWNED, id), 1);
    // Here reset means that the new dance is selected at once; it clears no ownership.
    if (reset) SetCurrentWinAnim(id);
}

// ---------------------------------------------------------------------------------------------
// Tournament opponents

void UserData::Init() { GetSaveUsers(); }

TournamentUser& UserData::GetSaveUsers() {
    Cache& c = C();
    // The store is parsed again at each call and replaces the cached list, so users added with
    // AddUser and not yet saved are lost here. Users hands out the cached list without reading the
    // store, so after a cache reset it is empty until something loads or fills it.
    const std::string text = PlayerPrefs::GetString(SAVE_USERS, "");
    std::optional<TournamentUser> stored = text.empty() ? std::nullopt : TournamentUser::FromJson(text);
    if (stored) {
        c.users = std::move(*stored);
    } else {
        // The game only writes valid lists; a damaged one starts the tournament's opponents afresh.
        if (!text.empty())
            Engine::Debug::LogWarning("UserData: the stored opponents were unreadable; starting anew");
        // The fresh list is written back at once, so the unreadable text does not stay in the
        // store.
        c.users = TournamentUser();
        SaveUsers();
    }
    return c.users;
}

TournamentUser& UserData::Users() { return C().users; }

void UserData::AddUsers(const std::vector<SaveUser>& characters) {
    TournamentUser& users = C().users;
    // The given list replaces the old one instead of being added to it.
    users.m_list = characters;
    SaveUsers();
}

// Changes the cached list alone, so several users can be added before one SaveUsers writes them.
void UserData::AddUser(const SaveUser& c) { C().users.m_list.push_back(c); }

void UserData::ClearUsers() {
    C().users.m_list.clear();
    SaveUsers();
}

void UserData::SaveUsers() { PlayerPrefs::SetString(SAVE_USERS, C().users.ToJson()); }

// ---------------------------------------------------------------------------------------------
// Reward counters

int UserData::GetSupplyBoxItem() { return PlayerPrefs::GetInt(SUPPLY_BOX_ITEM_ID, 0); }
void UserData::SetSupplyBoxItem(int index) { PlayerPrefs::SetInt(SUPPLY_BOX_ITEM_ID, index); }
void UserData::IncreaseSupplyBoxItem() { SetSupplyBoxItem(SatAdd(GetSupplyBoxItem(), 1)); }
int UserData::GetProgressItem() { return PlayerPrefs::GetInt(PROGRESS_ITEM_ID, 0); }
void UserData::SetProgressItem(int index) { PlayerPrefs::SetInt(PROGRESS_ITEM_ID, index); }

void UserData::NextProgressItem() {
    SetProgressItem(SatAdd(GetProgressItem(), 1));
    // Without this the next item would begin with the old one's fill and could count as full at
    // once.
    ResetProgressItemPer();
}

float UserData::GetProgressItemPer() {
    return std::clamp(PlayerPrefs::GetFloat(PROGRESS_ITEM_PER, 0.0f), 0.0f, 1.0f);
}
void UserData::ResetProgressItemPer() { PlayerPrefs::SetFloat(PROGRESS_ITEM_PER, 0.0f); }

bool UserData::AddProgressItemPer(float per) {
    float fill = GetProgressItemPer() + per;
    // NaN is tested first because clamp would let it through; it empties the fill, whether it came
    // from the argument or the store. Otherwise the sum is cut to the range: 0.6 plus 0.5 is
    // stored as 1.
    fill = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(PROGRESS_ITEM_PER, fill);
    // Just under 1 counts as full, which absorbs float error from many small additions. The fill
    // is not cleared here: that takes NextProgressItem or ResetProgressItemPer.
    return fill >= 0.99f;
}

bool UserData::IsReviewShown() { return PlayerPrefs::GetInt(REVIEW_SHOWN, 0) != 0; }
void UserData::SetReviewShown() { PlayerPrefs::SetInt(REVIEW_SHOWN, 1); }

// ---------------------------------------------------------------------------------------------
// Name

std::string UserData::GetName() { return PlayerPrefs::GetString(PLAYER_NAME, "PLAYER"); }
void UserData::SetName(std::string_view name) { PlayerPrefs::SetString(PLAYER_NAME, name); }

// ---------------------------------------------------------------------------------------------
// Cash balance

float UserData::GetUSD() {
    Cache& c = C();
    if (c.usd <= -1.0f) {
        c.usd = PlayerPrefs::GetFloat(USD_NUMBER, 0.0f);
        // A balance outside 0..99.9 can only come from a damaged store; put it right once.
        if (c.usd < 0.0f) SetUSD(0.0f);
    }
    // A balance above the limit goes through SetUSD, so the store is corrected along with the
    // cache.
    if (c.usd > MAX_USD) SetUSD(MAX_USD);
    return c.usd;
}

void UserData::SetUSD(float usd) {
    // NaN is dropped and the old balance kept; any other value is held between 0 and MAX_USD.
    if (std::isnan(usd)) return;
    Cache& c = C();
    c.usd = std::max(usd, 0.0f);
    if (c.usd > MAX_USD) c.usd = MAX_USD;
    PlayerPrefs::SetFloat(USD_NUMBER, c.usd);
}

void UserData::AddUSD(float add) { SetUSD(GetUSD() + add); }
void UserData::RemoveUSD(float usdRemove) { SetUSD(GetUSD() - usdRemove); }

float UserData::RoundCents(float value) {
    // Through double, as the amounts were always rounded; nearbyint keeps halves even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

float UserData::GetBonusUSD() {
    const float balance = GetUSD();
    if (balance >= MAX_USD) return 0.0f;
    // Rows are ordered by rising limit and the first limit above the balance decides, so their
    // order matters: a balance of 25 fails 20, matches 30 and draws between 1 and 2.
    static constexpr struct {
        float below, from, to;
    } kDraws[] = {
        {20.0f, 2.0f, 3.0f},   {30.0f, 1.0f, 2.0f},   {50.0f, 1.0f, 1.5f},
        {60.0f, 0.01f, 1.0f},  {70.0f, 0.01f, 0.5f},  {80.0f, 0.01f, 0.1f},
        {90.0f, 0.01f, 0.05f}, {92.0f, 0.01f, 0.02f}, {99.0f, 0.0f, 0.01f},
    };
    // The amount is returned and not added, so the caller passes it to AddUSD. In the last row a
    // draw below half a cent rounds to 0.
    for (const auto& row : kDraws)
        if (balance < row.below) return RoundCents(Engine::Random::Range(row.from, row.to));
    // From 99 up to MAX_USD no row matches, so there is no bonus.
    return 0.0f;
}

// Needs both the switch and a balance below MAX_USD. The switch is off at each launch until
// SetShowPaypal(true) is called.
bool UserData::ShouldShowPaypal() { return g_paypalShown != -1 && GetUSD() < MAX_USD; }
void UserData::SetShowPaypal(bool show) { g_paypalShown = show ? 1 : -1; }
int UserData::GetFreeCollectNumber() { return std::max(PlayerPrefs::GetInt(FREE_USD_COLLECT_NUMBER, 3), 0); }

void UserData::RemoveFreeCollectNumber() {
    const int left = GetFreeCollectNumber();
    if (left > 0) PlayerPrefs::SetInt(FREE_USD_COLLECT_NUMBER, left - 1);
}

// ---------------------------------------------------------------------------------------------
// Misc counters

void UserData::IncreasePlayGame() { PlayerPrefs::SetInt(PLAY_GAMES, SatAdd(GetPlayGamesTime(), 1)); }
int UserData::GetPlayGamesTime() { return PlayerPrefs::GetInt(PLAY_GAMES, 0); }

void UserData::IncreaseConsecutiveDays() {
    const int days = SatAdd(GetConsecutiveDays(), 1);
    // Counts from 1 to 9 and then starts over: 9 + 1 = 10 becomes 1. The date is not looked at
    // here, so the caller decides when a day counts.
    PlayerPrefs::SetInt(CONSECUTIVE_DAYS, days > 9 ? 1 : days);
}

int UserData::GetConsecutiveDays() { return PlayerPrefs::GetInt(CONSECUTIVE_DAYS, 0); }
std::string UserData::GetLastDay() { return PlayerPrefs::GetString(LAST_DAY, ""); }
void UserData::SetLastDay(std::string_view lastDay) { PlayerPrefs::SetString(LAST_DAY, lastDay); }
int UserData::GetBestScore() { return PlayerPrefs::GetInt(BEST_SCORE, 0); }

bool UserData::SetBestScore(int score) {
    // An equal score is not a new best: nothing is written and the result is false.
    if (score <= GetBestScore()) return false;
    PlayerPrefs::SetInt(BEST_SCORE, score);
    return true;
}

bool UserData::IsNotifiShown() { return PlayerPrefs::GetInt(NOTI_SHOWN, 0) == 1; }
void UserData::SetNotifiShown() { PlayerPrefs::SetInt(NOTI_SHOWN, 1); }

// ---------------------------------------------------------------------------------------------
// Checking values from outside (imports)

std::string UserData::CheckStoredValue(std::string_view key, const Engine::SettingValue& value) {
    using Engine::SettingType;
    // The result is empty when the value is acceptable, and otherwise the end of a sentence saying
    // what it must be. A key without a rule also gives an empty result, so this does not tell
    // whether a key is known.
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    struct Rule {
        const char* key;
        SettingType type;
        double lo, hi; // inclusive; strings have none
    };
    // A key added to the store needs a row here, or its values pass unchecked. The level starts at
    // 1 although SetLastLevel takes 0, which matches how GetLastLevel reads the store.
    static constexpr Rule kRules[] = {
        {LAST_LEVEL, SettingType::Int, 1, MAX_LEVEL},
        {LAST_ROUND, SettingType::Int, 0, Randomizer::MAX_ROUND},
        {BONUS_LEVEL, SettingType::Int, 0, 1},
        {KEY_GOT, SettingType::Int, -1, kMaxInt},
        {COIN_NUMBER, SettingType::Int, 0, kMaxInt},
        {KEYS_NUMBER, SettingType::Int, 0, MAX_KEYS},
        {QUES_START_INDEX_EASY, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_START_INDEX_MEDIUM, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_START_INDEX_HARD, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_START_INDEX_FUN, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_INDEX_EASY, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_INDEX_MEDIUM, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_INDEX_HARD, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {QUES_INDEX_FUN, SettingType::Int, 0, MAX_QUESTION_INDEX},
        {TUT_SHOWN, SettingType::Int, 0, 1},
        {TUT_HOLD_SHOWN, SettingType::Int, 0, 1},
        {CURRENT_SKIN_ID, SettingType::Int, -1, kMaxInt},
        {OLD_SHAPE_SKIN_ID, SettingType::Int, -1, kMaxInt},
        {CURRENT_COLOR_ID, SettingType::Int, -1, kMaxInt},
        {CURRENT_WIN_ANIM, SettingType::Int, 0, kMaxInt},
        {SAVE_USERS, SettingType::String, 0, 0},
        {SUPPLY_BOX_ITEM_ID, SettingType::Int, 0, kMaxInt},
        {PROGRESS_ITEM_ID, SettingType::Int, 0, kMaxInt},
        {PROGRESS_ITEM_PER, SettingType::Float, 0, 1},
        {REVIEW_SHOWN, SettingType::Int, 0, 1},
        {PLAYER_NAME, SettingType::String, 0, 0},
        {USD_NUMBER, SettingType::Float, 0, MAX_USD},
        {FREE_USD_COLLECT_NUMBER, SettingType::Int, 0, kMaxInt},
        {PLAY_GAMES, SettingType::Int, 0, kMaxInt},
        {CONSECUTIVE_DAYS, SettingType::Int, 0, 9},
        {LAST_DAY, SettingType::String, 0, 0},
        {BEST_SCORE, SettingType::Int, 0, kMaxInt},
        {NOTI_SHOWN, SettingType::Int, 0, 1},
    };
    // The owned flags of every item, colour and dance: "SKIN_OWNED_7" and so on.
    const Rule* rule = nullptr;
    static constexpr Rule kOwned = {"", SettingType::Int, 0, 1};
    for (const Rule& r : kRules)
        if (key == r.key) rule = &r;
    for (const char* prefix : {SKIN_OWNED, SKIN_COLOR_OWNED, WIN_ANIM_OWNED}) {
        const std::string_view p(prefix);
        // An id has to follow the prefix, in digits or with a minus sign as Owned writes it; the
        // bare prefix does not match.
        if (key.size() > p.size() && key.substr(0, p.size()) == p &&
            key.substr(p.size()).find_first_not_of("-0123456789") == std::string_view::npos)
            rule = &kOwned;
    }
    if (!rule) return {};

    // Tested before std::get below, which throws when the variant holds another type.
    if (Engine::TypeOf(value) != rule->type)
        return std::string("must be ") + (rule->type == SettingType::Int ? "an " : "a ") +
               Engine::SettingTypeName(rule->type);
    if (rule->type == SettingType::String) {
        const std::string& text = std::get<std::string>(value);
        // An empty text passes, since GetSaveUsers takes it as no list yet.
        if (key == SAVE_USERS && !text.empty() && !TournamentUser::FromJson(text))
            return "must be the game's list of opponents";
        return {};
    }
    const double v = rule->type == SettingType::Int ? static_cast<double>(std::get<int32_t>(value))
                                                    : static_cast<double>(std::get<float>(value));
    // NaN fails both comparisons and so gets the message instead of passing.
    if (v >= rule->lo && v <= rule->hi) return {};
    const auto number = [&](double d) {
        if (rule->type == SettingType::Int) return std::to_string(static_cast<int64_t>(d));
        std::string text = std::to_string(d);
        // to_string gives six decimals, so 1.000000 is cut to "1." and then, without the point, to
        // "1".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    // The highest int stands for no upper limit, so the message names the lower one alone.
    if (rule->hi == kMaxInt) return "must be " + number(rule->lo) + " or more";
    return "must be from " + number(rule->lo) + " to " + number(rule->hi);
}

void UserData::ClearCache() {
    // Sends the next reads back to the store. Opponents added but not saved are dropped too, while
    // g_paypalShown lies outside the cache and keeps its value.
    Cache& c = C();
    c = Cache();
    c.generation = PlayerPrefs::Generation();
}
