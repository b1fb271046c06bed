/*
 * Supplies country data and random names for runners, and picks the next reward from three lists.
 * A country id from 0 to 6 selects the code, the flag record and the name list alike, so those
 * tables must keep the same order. Reward picks share one pattern: stop with none when the whole
 * list counts as unlocked, otherwise bring a start index into range and walk forward, wrapping at
 * the end, to the first item still locked. Ownership and the stored indexes live in UserData, so
 * the pickers can be const and still change saved progress.
 */
#include "racers/ResourcesManager.h"

#include "platform/runtime/Random.h"
#include "progress/UserData.h"

#include <algorithm>

// The US list holds Jacob and Ethan twice, which makes them twice as likely.
const std::vector<std::string> ResourcesManager::_USNames = {
    "James",  "John", "Robert", "Michael", "William",   "David",  "Richard", "Joseph", "Charles",
    "Thomas", "Noah", "Jacob",  "Ethan",   "Alexander", "Daniel", "Jacob",   "Ethan",  "Emma"};
const std::vector<std::string> ResourcesManager::_FranceNames = {
    "Lou",   "Manon", "Lola",    "Agathe", "Liam",  "Ethan",  "Paul",  "Nathan", "Gabin",
    "Sacha", "Tom",   "Mohamed", "Aaron",  "Sofia", "Olivia", "Clara", "Elena",  "Victoire"};
const std::vector<std::string> ResourcesManager::_JapanNames = {
    "Haruto", "Riku",   "Haru", "Hinata", "Kaito", "Asahi",  "Sora", "Reo", "Yuuto",
    "Touma",  "Itsuki", "Hana", "Himari", "Akari", "Ichika", "Yui",  "Aoi", "Niko"};
const std::vector<std::string> ResourcesManager::_GermanNames = {
    "Ben",   "Paul", "Jonas", "Elias", "Leon",   "Finn",  "Noah", "Louis",  "Luke",
    "Felix", "Luca", "Mia",   "Henri", "Hannah", "Sofia", "Leah", "Leonie", "Amelie"};
const std::vector<std::string> ResourcesManager::_SwedenNames = {
    "Oscar", "Lucas", "Jonas", "Hugo", "Alice",  "Ebba", "Lilly",  "Astrid", "Saga",
    "Freja", "Wilma", "Karl",  "Lars", "Anders", "Per",  "Mikael", "Olof",   "Jan"};
const std::vector<std::string> ResourcesManager::_VietnameseNames = {
    "An",  "Nguyen", "Phuong", "Hang", "Bau", "Duc",   "Nhan",  "Viet", "Hoa",
    "Hop", "Du",     "Binh",   "Nam",  "Tam", "Giang", "Quang", "Que",  "Quoc"};
const std::vector<std::string> ResourcesManager::_SwissNames = {
    "Julie",  "Michelle", "Gaelle",  "Marie",  "Delphine", "Jessica", "Selina", "Morgane", "Colin",
    "Patrik", "Jorim",    "Bastien", "Marwan", "Sako",     "Reto",    "Dennis", "Ashvin",  "Saiji"};

// A skin id takes precedence: when both ids are set, the dance is not looked at. A reward with
// neither counts as unlocked, so the pickers walk past it, and a list holding only such rewards
// yields none.
bool ResourcesManager::SupplyBoxItem::IsUnlocked() const {
    if (m_skinID != -1) return UserData::IsSkinOwned(m_skinID);
    if (m_danceID != -1) return UserData::IsWinAnimOwned(m_danceID);
    return true; // coins or cash only
}

// Relies on the upper bound being excluded, which gives ids 0 to 6.
int ResourcesManager::GetRandomCountry() { return Engine::Random::Range(0, COUNTRY_COUNT); }

// The order of the codes is the id order used by GetUser and GetNames; a new country needs an
// entry in each and a larger COUNTRY_COUNT.
const char* ResourcesManager::GetCountryCode(int id) {
    static const char* const codes[COUNTRY_COUNT] = {"US", "FR", "JP", "DE", "SE", "VN", "CH"};
    return id >= 0 && id < COUNTRY_COUNT ? codes[id] : "";
}

// Id 0 and any id outside 1 to 6 fall to the US record, whereas GetCountryCode answers an empty
// string for ids out of range.
const ResourcesManager::User& ResourcesManager::GetUser(int id) const {
    switch (id) {
    case 1: return m_france;
    case 2: return m_japan;
    case 3: return m_german;
    case 4: return m_sweden;
    case 5: return m_vietnam;
    case 6: return m_switzerland;
    default: return m_us;
    }
}

const std::vector<std::string>& ResourcesManager::GetNames(int id) {
    switch (id) {
    case 1: return _FranceNames;
    case 2: return _JapanNames;
    case 3: return _GermanNames;
    case 4: return _SwedenNames;
    case 5: return _VietnameseNames;
    case 6: return _SwissNames;
    default: return _USNames;
    }
}

// Adds the chosen name to used, so passing the same list for each runner of a race keeps their
// names apart. The check compares text, so a name drawn from one country also blocks the same name
// in another: Ethan taken from the US list is not free in the French one.
std::string ResourcesManager::GetRandomName(int id, std::vector<std::string>& used) {
    const auto& names = GetNames(id);
    // Draw until a name is free; with at most five rivals per race one always is. A list
    // fully used up (never in a race) falls back to a repeat rather than looping forever.
    const bool anyFree = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return std::find(used.begin(), used.end(), n) == used.end();
    });
    for (;;) {
        const std::string& n =
            names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
        // With no free name the first draw is accepted at once; otherwise a taken name simply
        // leads to another draw.
        if (!anyFree || std::find(used.begin(), used.end(), n) == used.end()) {
            used.push_back(n);
            return n;
        }
    }
}

std::string ResourcesManager::GetTriviaIcon(const std::string& sprName) const {
    if (sprName.empty()) return {};
    return std::find(m_triviaIcons.begin(), m_triviaIcons.end(), sprName) != m_triviaIcons.end()
               ? sprName
               : std::string();
}

// Locked here means that the skin is offered as a reward in one of the three lists; whether the
// player already owns it is not checked. Pass a real id, since -1 equals the unset value and
// matches any reward without a skin.
bool ResourcesManager::IsSkinLocked(int skinID) const {
    for (const auto* list : {&m_boxItems, &m_progressItems, &m_luckyItems})
        for (const SupplyBoxItem& i : *list)
            if (i.m_skinID == skinID) return true;
    return false;
}

bool ResourcesManager::IsAnimLocked(int animID) const {
    for (const auto* list : {&m_boxItems, &m_progressItems, &m_luckyItems})
        for (const SupplyBoxItem& i : *list)
            if (i.m_danceID == animID) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reward selection

namespace {

// True for an empty list as well, which lets the pickers leave before they wrap an index by a size
// of zero.
bool AllUnlocked(const std::vector<ResourcesManager::SupplyBoxItem>& items) {
    return std::all_of(items.begin(), items.end(),
                       [](const ResourcesManager::SupplyBoxItem& i) { return i.IsUnlocked(); });
}

// A stored index of any value (an edited save may hold a negative one) as a list position.
size_t Wrap(long long index, size_t size) {
    // The remainder of a negative number is negative or zero in C++, so the size is added and the
    // remainder taken again. With size 5, index -1 gives -1, then 4, and stays 4; index 7 gives 2,
    // then 7, and ends at 2. The size must not be zero.
    const long long n = static_cast<long long>(size);
    return static_cast<size_t>(((index % n) + n) % n);
}

} // namespace

bool ResourcesManager::IsAllSupplyBoxItemUnlocked() const { return AllUnlocked(m_boxItems); }
bool ResourcesManager::IsAllLuckItemUnlocked() const { return AllUnlocked(m_luckyItems); }
bool ResourcesManager::IsAllProgressItemUnlocked() const { return AllUnlocked(m_progressItems); }

std::optional<ResourcesManager::SupplyBoxItem> ResourcesManager::GetSupplyBoxItem() const {
    // This check also guarantees that the loop below ends, because at least one item is still
    // locked.
    if (IsAllSupplyBoxItemUnlocked()) return std::nullopt;
    size_t at = Wrap(UserData::GetSupplyBoxItem(), m_boxItems.size());
    while (m_boxItems[at].IsUnlocked())
        at = (at + 1) % m_boxItems.size();
    // Stores the position of the item handed out, not the one after it, so repeated calls give the
    // same item until it is owned. With four items, a stored 1 and items 1 and 2 owned, the walk
    // stops at 3 and stores 3.
    UserData::SetSupplyBoxItem(static_cast<int>(at));
    return m_boxItems[at];
}

std::optional<ResourcesManager::SupplyBoxItem> ResourcesManager::GetLuckyItem() const {
    if (IsAllLuckItemUnlocked()) return std::nullopt;
    // Only the start is random; the walk then favours an item that follows owned ones. With four
    // items of which 1 and 2 are owned, starts 1, 2 and 3 all end at 3, while only start 0 gives
    // item 0.
    size_t at = Wrap(Engine::Random::Range(0, 1000000), m_luckyItems.size());
    while (m_luckyItems[at].IsUnlocked())
        at = (at + 1) % m_luckyItems.size();
    return m_luckyItems[at];
}

std::optional<ResourcesManager::SupplyBoxItem> ResourcesManager::GetProgressItem() const {
    if (IsAllProgressItemUnlocked()) return std::nullopt;
    size_t at = Wrap(UserData::GetProgressItem(), m_progressItems.size());
    // When the stored item is still locked the loop does not run, so its fill is kept from call to
    // call.
    while (m_progressItems[at].IsUnlocked()) {
        // The fill belonged to an item the player has meanwhile got another way.
        UserData::ResetProgressItemPer();
        at = (at + 1) % m_progressItems.size();
    }
    UserData::SetProgressItem(static_cast<int>(at));
    return m_progressItems[at];
}
