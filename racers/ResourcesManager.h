#pragma once
// The game's shared resources: the seven countries with their flags and first names, the
// skin catalogue, reward lists and the pictures questions may show.
#include "platform/render/Material.h"
#include "platform/runtime/Behaviour.h"

#include <optional>
#include <string>
#include <vector>

class SkinHandler;

class ResourcesManager : public Engine::Behaviour {
public:
    struct User {
        int m_id = 0;
        Engine::MaterialPtr m_flagMat; // main texture: the country's flag
        std::string m_icon;            // flag sprite for the HUD
    };

    // One reward: a dance, a skin, coins or cash (-1 when unset).
    struct SupplyBoxItem {
        int m_danceID = -1;
        int m_skinID = -1;
        int m_coins = -1;
        float m_pp = -1.0f;
        bool IsUnlocked() const;
        bool IsSame(const SupplyBoxItem& other) const {
            return m_skinID == other.m_skinID && m_danceID == other.m_danceID && m_coins == other.m_coins;
        }
    };

    static constexpr int COUNTRY_COUNT = 7;

    Engine::Ref<SkinHandler> m_skinHandler;
    std::vector<SupplyBoxItem> m_boxItems, m_luckyItems, m_progressItems;
    std::vector<std::string> m_triviaIcons;
    User m_us, m_france, m_japan, m_german, m_sweden, m_vietnam, m_switzerland;

    static const std::vector<std::string> _USNames, _FranceNames, _JapanNames, _GermanNames, _SwedenNames,
        _VietnameseNames, _SwissNames;

    static int GetRandomCountry();
    // Two-letter code of a country id ("US", "FR", ...); "" outside the seven.
    static const char* GetCountryCode(int id);
    const User& GetUser(int id) const;
    static const std::vector<std::string>& GetNames(int id);
    static std::string GetRandomName(int id, std::vector<std::string>& used);
    // The picture's name when it is in the icon list; empty otherwise.
    std::string GetTriviaIcon(const std::string& sprName) const;
    bool IsSkinLocked(int skinID) const;
    bool IsAnimLocked(int animID) const;

    // Reward selection. Each answers none once every item of its list is owned.
    // The supply box walks on from the stored index past owned items and stores where it
    // stopped; the lucky draw starts anywhere and stores nothing; the progress reward walks
    // on like the supply box and empties the stored fill for every item it skips.
    std::optional<SupplyBoxItem> GetSupplyBoxItem() const;
    std::optional<SupplyBoxItem> GetLuckyItem() const;
    std::optional<SupplyBoxItem> GetProgressItem() const;
    bool IsAllSupplyBoxItemUnlocked() const;
    bool IsAllLuckItemUnlocked() const;
    bool IsAllProgressItemUnlocked() const;
};
