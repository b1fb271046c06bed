#pragma once
// One item of the shop: a body, a colour, a special skin or a dance. It shows whether the
// item is worn ("IN USE"), owned ("USE"), only won as a reward (a lock) or its price; the
// shop tells its buttons apart by their component, their object names all hold "SkinButton".
//
// Sections: UISkinButton | UISkinButtonList
#include "platform/runtime/Behaviour.h"
#include "ui/UITab.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
} // namespace Engine
class CharacterSkin;
class QVText;
class ResourcesManager;
class SkinDesc;
class SkinHandler;

// ---- UISkinButton ----

class UISkinButton : public Engine::Behaviour {
public:
    static constexpr const char* IN_USE_TEXT = "MENU_IN_USE";
    static constexpr const char* USE_TEXT = "MENU_USE";
    static constexpr const char* PRICE_PREFIX = "<color=#F8F68C>{0}<sprite=0></color>";
    static constexpr const char* PLUS_COIN_PREFIX = "<color=#F8F68C>+{0}<sprite=0></color>";
    static constexpr const char* MINUS_COIN_PREFIX = "<color=#F8F68C>-{0}<sprite=0></color>";

    enum class Status { Price, InUse, Use, Locked };

    int m_index = -1;
    int m_id = -1;   // the item id: a skin's or a dance's
    int m_price = 0; // dances: set with the button; skins: the catalogue's
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::GameObject> m_selectFrame;
    Engine::Ref<QVText> m_statusText;
    Engine::Ref<Engine::GameObject> m_lockedIcon;
    Engine::Ref<CharacterSkin> m_owned;   // the model it stands for; none on the dance tab
    Engine::Ref<SkinHandler> m_catalogue; // where m_owned comes from
    UITab::Tab m_tab = UITab::Tab::Invalid;
    bool m_isInUse = false;
    Status m_status = Status::Price;

    // The coin texts of the game: the plain number and the coin icon ("1500", no grouping).
    static std::string GetPriceText(int price);
    static std::string GetPlusCoinText(int price);
    static std::string GetMinusCoinText(int price);

    // Takes its tab and, on the skin tabs, its model and price from the catalogue.
    void SetUp(UITab::Tab tab, SkinHandler* catalogue);
    // Shows the store's state of its item; `rsManager` knows the reward lists (none: no locks).
    void UpdateStatus(const ResourcesManager* rsManager);
    bool IsOwned() const;
    bool IsLocked() const { return m_status == Status::Locked; }
    // The catalogue entry of a skin button; null on the dance tab.
    const SkinDesc* Desc() const;
    bool IsColorSkin() const;
    void SetSelected(bool selected);
};

// ---- UISkinButtonList ----

// The items of one tab.
class UISkinButtonList : public UITab {
public:
    std::vector<Engine::Ref<UISkinButton>> m_buttons; // found among its children when empty

    void Awake() override;
    void SetUp(SkinHandler* catalogue);
    void UpdateStatus(const ResourcesManager* rsManager);
    // The button of the worn item, or null.
    UISkinButton* GetInUseButton() const;
    UISkinButton* GetButton(int id) const;
};
