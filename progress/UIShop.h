#pragma once
// The shop: three tabs of items (colours and special skins, dances, bodies) over a preview
// of the runner. Choosing an item previews it, and wears it at once when it is owned; a
// bought item is paid and owned in one step. Coins short of a price are offered by a
// rewarded video instead of the buy button.
//
// Buttons: "SkinTabButton", "WinAnimTabButton", "SkinShapeTabButton" (the tabs), the items
// (names holding "SkinButton"), "BuyButton", "GetCoinsButton" and "BigGetCoinsButton" (the
// video, small and big), "ExitButton".
#include "ui/UIPage.h"
#include "ui/UITab.h"

#include <vector>

namespace Engine {
class GameObject;
}
class BuyButtonBehavior;
class QVText;
class ResourcesManager;
class SkinHandler;
class UIGiveCoinHandler;
class UIPlayer;
class UISkinButton;
class UISkinButtonList;
class UITabButton;

class UIShop : public UIPage {
public:
    static constexpr int VIDEO_REWARED_COINS = 200;
    static constexpr const char* GET_FREE_COINS_TEXT = "MENU_SHOP_GET_FREE_COINS";

    std::vector<Engine::Ref<UITabButton>> m_tabButtons;
    std::vector<Engine::Ref<UISkinButtonList>> m_buttonLists;
    UITab::Tab m_currTab = UITab::Tab::Invalid;
    Engine::Ref<SkinHandler> m_skinHandler; // the catalogue the buttons stand for
    Engine::Ref<ResourcesManager> m_rsManager;
    std::vector<Engine::Ref<Engine::GameObject>> m_animIcons;
    Engine::Ref<Engine::GameObject> m_buyButtonObj;
    Engine::Ref<QVText> m_priceText;
    Engine::Ref<QVText> m_smallCoinText;
    Engine::Ref<QVText> m_bigCoinText;
    Engine::Ref<UIPlayer> m_player;
    Engine::Ref<UISkinButton> m_currSkinButton;
    Engine::Ref<BuyButtonBehavior> m_coinBehavior;
    Engine::Ref<BuyButtonBehavior> m_getCoinBehavior;
    Engine::Ref<BuyButtonBehavior> m_getCoinBigBehavior;
    Engine::Ref<UIGiveCoinHandler> m_coinHanlder;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Enable(bool bEnable) override;
    void OnButtonClicked(Engine::Button* button) override;
    // Esc leaves as "ExitButton" does.
    void OnBackButtonDown() override;

    void SetTab(UITab::Tab tab);
    UISkinButtonList* GetList(UITab::Tab tab) const;
    UISkinButtonList* CurrentList() const { return GetList(m_currTab); }
    // The buttons of the current tab that a wallet of `coins` could buy now.
    std::vector<UISkinButton*> AffordableButtons(int coins) const;

private:
    ResourcesManager* Resources();
    void ShowTab();
    void RefreshButtons();
    void SelectButton(UISkinButton* button);
    void Buy();
    void GetFreeCoins();
    void ShowBuy(bool show);
    void ShowPreview(bool show);
    void PreviewCurrentTab();
    void Leave();
};
