#include "progress/ShopPurchase.h"

#include "platform/runtime/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

bool ShopPurchase::Buy(Item item, int id, int price, int shapeAfterColour) {
    price = std::max(price, 0);
    const int coins = UserData::GetCoins();
    if (coins < price) return false;

    // Everything the purchase writes, in the store's own keys.
    std::map<std::string, Engine::SettingValue> writes;
    auto set = [&writes](std::string key, int value) {
        writes[std::move(key)] = Engine::SettingValue(value);
    };
    const std::string sid = std::to_string(id);
    set(UserData::COIN_NUMBER, coins - price);
    int skin = -1, col = -1, dance = -1;
    bool skinIsShape = false;
    switch (item) {
    case Item::Shape:
        set(UserData::SKIN_OWNED + sid, 1);
        skin = id;
        skinIsShape = true;
        break;
    case Item::Special:
        set(UserData::SKIN_OWNED + sid, 1);
        skin = id;
        break;
    case Item::Colour:
        // Colour ids and item ids share one numbering: the colour owns its item too.
        set(UserData::SKIN_COLOR_OWNED + sid, 1);
        set(UserData::SKIN_OWNED + sid, 1);
        col = id;
        if (shapeAfterColour >= 0) {
            skin = shapeAfterColour;
            skinIsShape = true;
        }
        break;
    case Item::Dance:
        set(UserData::WIN_ANIM_OWNED + sid, 1);
        dance = id;
        break;
    }
    if (skin >= 0) {
        set(UserData::CURRENT_SKIN_ID, skin);
        if (skinIsShape) set(UserData::OLD_SHAPE_SKIN_ID, skin);
    }
    if (col >= 0) set(UserData::CURRENT_COLOR_ID, col);
    if (dance >= 0) set(UserData::CURRENT_WIN_ANIM, dance);

    // The store replaces its content in one transaction: all of it lands, or none.
    Engine::KeyValueStore& store = Engine::PlayerPrefs::Store();
    std::vector<Engine::SettingEntry> entries = store.Entries();
    for (Engine::SettingEntry& e : entries)
        if (auto it = writes.find(e.key); it != writes.end()) {
            e.value = it->second;
            writes.erase(it);
        }
    for (auto& [key, value] : writes)
        entries.push_back({key, value});
    if (!store.ReplaceAll(entries)) {
        Engine::Debug::LogWarning("Shop: the purchase could not be saved; nothing was bought");
        return false;
    }
    // The same values once more through the progress, whose cache holds the wallet and the
    // selection; the store already has them.
    UserData::SetCoins(coins - price);
    if (skin >= 0) UserData::SetCurrentSkin(skin, skinIsShape);
    if (col >= 0) UserData::SetCurrentCol(col);
    if (dance >= 0) UserData::SetCurrentWinAnim(dance);
    _coinsSpent = _coinsSpent + price;
    return true;
}
